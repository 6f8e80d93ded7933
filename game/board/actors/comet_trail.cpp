/*
 * Records a moving node's global positions in a ring and draws them as a tapering line with
 * particles around it. The newest point sits at `_head` and older ones follow at rising indexes,
 * wrapping at the capacity. Each update drops expired points, records a new one if the node has
 * moved far enough, advances the particles and rebuilds the local-space line only when the ring
 * changed; drawing then uses that cached line.
 */
#include "game/board/actors/comet_trail.h"

#include <algorithm>

#include "engine/render/draw_list.h"

namespace game {

CometTrail::CometTrail(std::string name) : eng::Node(std::move(name)), particles(0x7a11u) {
    width_curve = eng::Curve{{0.0, 1.0}, {0.3, 0.75}, {1.0, 0.0}};
    line_gradient = eng::Gradient{{0.0, eng::Color(1.0f, 1.0f, 1.0f, 1.0f)},
                                  {0.15, eng::Color(0.4f, 0.85f, 1.0f, 0.95f)},
                                  {0.55, eng::Color(0.2f, 0.6f, 0.95f, 0.6f)},
                                  {1.0, eng::Color(0.05f, 0.35f, 0.8f, 0.0f)}};
    auto& s = particles.settings();
    s.amount = 60;
    s.lifetime = 1.2;
    s.shape = eng::EmissionShape::DISC;
    s.emission_radius = 8.0;
    s.spread_degrees = 180.0;
    s.speed_min = 10.0;
    s.speed_max = 24.0;
    s.damping_min = 3.0;
    s.damping_max = 6.0;
    s.scale_min = 2.0;
    s.scale_max = 4.0;
    s.scale_curve = eng::Curve{{0.0, 1.0}, {1.0, 0.0}};
    s.color_ramp = eng::Gradient{{0.0, eng::Color(0.75f, 0.93f, 1.0f, 1.0f)},
                                 {0.5, eng::Color(0.35f, 0.68f, 1.0f, 0.6f)},
                                 {1.0, eng::Color(0.05f, 0.35f, 0.8f, 0.0f)}};
    s.quad_size = {1.0, 1.0};
    // A new trail begins stopped, with no particles emitted and no per-frame work until
    // `start_emit`.
    particles.set_emitting(false);
    set_update_enabled(false);
}

void CometTrail::start_emit() {
    const int wanted = std::max(1, max_points);
    // The ring is reallocated only when its capacity changes. Old entries may stay in it, since a
    // count of 0 puts them out of reach.
    if (static_cast<int>(_points.size()) != wanted) {
        _points.assign(static_cast<size_t>(wanted), TimedPoint{});
    }
    _head = 0;
    _count = 0;
    _elapsed = 0.0;
    _line.clear();
    _dirty = false;
    _emitting = true;
    _finishing = false;
    _finish_elapsed = 0.0;
    particles.restart();
    particles.set_emitting(true);
    set_update_enabled(true);
    request_redraw();
}

// Drops the line at once and does not emit `fade_finished`, unlike the end of a finishing trail.
void CometTrail::stop_emit() {
    particles.set_emitting(false);
    particles.restart();
    // Set again after the restart, so emission ends up off whatever the restart does to it.
    particles.set_emitting(false);
    _emitting = false;
    _finishing = false;
    _count = 0;
    _head = 0;
    _line.clear();
    _dirty = false;
    set_update_enabled(false);
    request_redraw();
}

// Keeps the recorded points, which age out in `update`; updates must therefore stay on until the
// fade ends.
void CometTrail::finish_emit() {
    _emitting = false;
    _finishing = true;
    _finish_elapsed = 0.0;
    particles.set_emitting(false);
    set_update_enabled(true);
}

std::vector<eng::Vector2> CometTrail::recorded_points() const {
    std::vector<eng::Vector2> out;
    const int cap = capacity();
    for (int i = 0; i < _count; ++i) {
        out.push_back(_points[static_cast<size_t>((_head + i) % cap)].position);
    }
    return out;
}

void CometTrail::record_point(eng::Vector2 global_position) {
    if (_points.empty()) {
        _points.assign(static_cast<size_t>(std::max(1, max_points)), TimedPoint{});
    }
    const int cap = capacity();
    // Adding the capacity avoids a negative remainder: from head 0 in a ring of 72 the next head
    // is 71. In a full ring this slot holds the oldest point, which is overwritten.
    _head = (_head - 1 + cap) % cap;
    _points[static_cast<size_t>(_head)] = {global_position, _elapsed};
    _count = std::min(_count + 1, cap);
    _dirty = true;
}

void CometTrail::_expire() {
    const int cap = capacity();
    while (_count > 0) {
        const TimedPoint& oldest = _points[static_cast<size_t>((_head + _count - 1) % cap)];
        // Points are stored in time order, so the first one still young enough ends the search.
        if (_elapsed - oldest.time < lifetime) {
            break;
        }
        --_count;
        _dirty = true;
    }
}

void CometTrail::_rebuild_line() {
    _line.clear();
    if (_count > 0) {
        const eng::Transform to_local = get_global_transform().affine_inverse();
        // Straight from the ring, newest first as `recorded_points` gives them, without its copy.
        const int cap = capacity();
        _line.reserve(static_cast<size_t>(_count));
        for (int i = 0; i < _count; ++i) {
            _line.push_back(to_local.xform(_points[static_cast<size_t>((_head + i) % cap)].position));
        }
    }
    _dirty = false;
    request_redraw();
}

void CometTrail::update(double delta) {
    _elapsed += delta;
    _expire();
    if (_finishing) {
        _finish_elapsed += delta;
    }
    if (_emitting) {
        const eng::Vector2 here = get_global_position();
        // The count is tested first because `_head` refers to no live point while the ring is
        // empty.
        if (_count == 0 || here.distance_to(_points[static_cast<size_t>(_head)].position) >= min_distance) {
            record_point(here);
        }
    }
    particles.update(delta, get_global_transform());
    if (_dirty) {
        _rebuild_line();
    }
    // Both the line and the particles must be gone. With the default settings points last 0.85
    // seconds and particles 1.2, so the particles decide when the fade ends.
    if (_finishing && _count == 0 && _finish_elapsed >= particles.settings().lifetime) {
        // The state is settled before the signal goes out, so a handler can call `start_emit`
        // without having it undone here.
        _finishing = false;
        set_update_enabled(false);
        fade_finished.emit();
    }
}

void CometTrail::draw(eng::DrawList& list) {
    if (_line.size() >= 2) {
        eng::LineStyle style;
        style.width = line_width;
        style.width_curve = &width_curve;
        style.gradient = &line_gradient;
        style.round_caps = true;
        list.draw_polyline(_line, style);
    }
    if (particles.active_count() > 0) {
        // Particles live in world space: draw them untransformed by this node.
        const eng::Transform saved = list.transform();
        list.set_transform(saved * get_global_transform().affine_inverse());
        particles.draw(list, nullptr);
        list.set_transform(saved);
    }
}

}  // namespace game
