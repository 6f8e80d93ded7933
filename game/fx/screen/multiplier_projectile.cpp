/*
 * Carries one term of a score expression from its source to the score number: the label pops up,
 * collapses to a spark, flies along a curve, lands and fades. init sets the path and clears what
 * an earlier use left behind, update moves through the phases, and draw paints the current one.
 * All coordinates are in the display's space. On landing the projectile hands its value to the
 * display with the play token it was given, and after the fade it asks the display to recycle it.
 * The trail comes from a shader visual when there is one, otherwise from a ring of recent
 * positions.
 */
#include "game/fx/screen/multiplier_projectile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/project_settings.h"
#include "engine/core/rng.h"
#include "engine/render/curve.h"
#include "engine/render/draw_list.h"
#include "engine/render/gradient.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/score_expression_float.h"
#include "game/fx/screen/score_projectile_shader_visual.h"

namespace game {

namespace {

constexpr double PI = 3.14159265358979323846;

double back_out(double x) {
    const double u = x - 1.0;
    return 1.0 + 2.70158 * u * u * u + 1.70158 * u * u;
}

// Slow at both ends: a quarter of the time covers about 6% of the path, three quarters about 94%.
double cubic_in_out(double t) {
    return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(2.0 - 2.0 * t, 3.0) / 2.0;
}

// Positive infinity on both axes is the marker for a term without a source position.
bool is_no_position(eng::Vector2 p) {
    return std::isinf(p.x) && std::isinf(p.y) && p.x > 0 && p.y > 0;
}

}  // namespace

MultiplierProjectile::MultiplierProjectile() : eng::Node("MultiplierProjectile") {
    // The lower limits here and on the fade keep both durations above zero whatever the settings
    // say, because update divides by them.
    _flight_duration = std::max(
        0.1, eng::ProjectSettings::get_float("brimwold/performance/score_projectile_flight_seconds", 0.65));
    _impact_fade = std::max(0.01, eng::ProjectSettings::get_float(
                                      "brimwold/performance/score_projectile_impact_fade_seconds", 0.1));
    _wants_shader =
        eng::ProjectSettings::get_string("brimwold/performance/vfx_backend", "legacy") == "shader";
    hide();
    set_update_enabled(false);
}

// Null when no visual was kept, which draw takes as the cue to paint the trail itself.
ScoreProjectileShaderVisual* MultiplierProjectile::shader_visual() const {
    return eng::object_cast<ScoreProjectileShaderVisual>(_visual_id);
}

// A negative term takes its colour before the style is looked at, and an unknown style falls
// through to the last colour. The glow, core and burst colours below follow the same order, so a
// new style needs a case in all four.
eng::Color MultiplierProjectile::label_color(const std::string& style, bool negative) {
    if (negative)
        return {0.74f, 0.38f, 1.0f};
    if (style == "base")
        return {0.38f, 0.72f, 1.0f};
    if (style == "crit")
        return {1.0f, 0.25f, 0.25f};
    return {0.96f, 0.38f, 0.38f};
}

eng::Color MultiplierProjectile::glow_color(const std::string& style, bool negative) {
    if (negative)
        return {0.55f, 0.2f, 0.85f, 0.4f};
    if (style == "base")
        return {0.18f, 0.56f, 1.0f, 0.38f};
    if (style == "crit")
        return {0.9f, 0.05f, 0.05f, 0.4f};
    return {0.96f, 0.38f, 0.38f, 0.35f};
}

eng::Color MultiplierProjectile::core_color(const std::string& style, bool negative) {
    if (negative)
        return {0.9f, 0.75f, 1.0f, 0.95f};
    if (style == "base")
        return {0.86f, 0.96f, 1.0f, 0.95f};
    if (style == "crit")
        return {1.0f, 0.25f, 0.25f, 0.95f};
    return {1.0f, 0.88f, 0.88f, 0.95f};
}

eng::Color MultiplierProjectile::burst_tint(const std::string& style, bool negative) {
    if (negative)
        return {0.68f, 0.28f, 0.96f, 1.0f};
    if (style == "base")
        return {0.26f, 0.63f, 1.0f, 0.92f};
    if (style == "crit")
        return {1.0f, 0.25f, 0.25f, 1.0f};
    return {0.96f, 0.38f, 0.38f, 0.92f};
}

void MultiplierProjectile::init(const eng::Dictionary& term, ScoreExpressionFloat& display, int index,
                                uint64_t play_token) {
    _fading = false;
    _fade_elapsed = 0.0;
    _display = &display;
    _display_id = display.id();
    _play_token = play_token;
    _index = index;
    _kind = term.get("kind", eng::Variant("multiplier")).as_string();
    _value = term.get("value", eng::Variant(1.0)).as_float();
    _label = term.get("label", eng::Variant("x3")).as_string();
    _style = term.get("style", eng::Variant("normal")).as_string();
    // The flag keeps a target amount of 0 distinct from a missing or null one.
    _has_target_amount = term.has("target_amount") && !term.get("target_amount").is_null();
    _target_amount = _has_target_amount ? term.get("target_amount").as_float() : 0.0;
    // Read once, so a speed change on the display during the flight doesn't reach this projectile.
    _speed = display.playback_speed();
    _negative = _value < 0.0 || display.is_negative();

    const eng::Variant source_value = term.get("source_position");
    eng::Vector2 source;
    if (!source_value.is_null()) {
        const eng::Vector2 given = source_value.as_vector2();
        // A missing, marked or non-finite position leaves the source at the display's origin.
        // Otherwise it is made relative: (300, 200) with the display at (250, 120) becomes (50,
        // 80).
        if (!is_no_position(given) && std::isfinite(given.x) && std::isfinite(given.y)) {
            source = given - display.get_position();
        }
    }
    if (index > 0) {
        // Spreads terms that share a source around a flattened ring, while index 0 stays put.
        // Index 1 moves by about (-35, 15).
        source = source + eng::Vector2(std::cos(2.4 * index), 0.45 * std::sin(2.4 * index)) * 48.0;
    }
    _source = source;
    _target = display.get_score_attachment_position(index);

    eng::Rng& rng = eng::Rng::global();
    const eng::Vector2 d = _target - _source;
    const double length = d.length();
    // A source lying exactly on the target has no direction, so straight up stands in and the
    // division by zero is avoided.
    const eng::Vector2 unit = length > 0.0 ? d / length : eng::Vector2(0.0, -1.0);
    const eng::Vector2 perpendicular(-unit.y, unit.x);
    const double side = rng.randf() < 0.5 ? -1.0 : 1.0;
    // The bend grows with distance between two limits: 300 px gives 84, so the curve bows 57 to 84
    // px to a random side. Below 150 px the limit stays at 42, above 400 px at 112.
    const double limit = std::clamp(0.28 * length, 42.0, 112.0);
    const double bend = rng.randf_range(0.68 * limit, limit) * side;
    _control_a = _source + d * 0.28 + perpendicular * bend - eng::Vector2(0.0, rng.randf_range(28.0, 58.0));
    _control_b =
        _source + d * 0.74 + perpendicular * (0.3 * bend) - eng::Vector2(0.0, rng.randf_range(8.0, 24.0));
    // The flight shifts the path from these first values every frame; adding to the current ones
    // would pile up the offsets.
    _first_target = _target;
    _first_a = _control_a;
    _first_b = _control_b;
    _position = _source;
    _phase = Phase::POP;
    _elapsed = 0.0;
    _trail_head = 0;
    _trail_count = 0;
    _label_scale = 0.0;
    // The node itself stays at the display's origin and _position carries the movement, so older
    // trail points don't move along with the head.
    set_position(eng::Vector2());
    set_tint(eng::Color(1, 1, 1, 1));
    // The visual is made on first use and kept for later plays. If it has no program it is dropped
    // and no id is stored, so the next init tries again.
    if (_wants_shader && shader_visual() == nullptr) {
        // A child of the display, not of the projectile, so the trail stays where it was drawn.
        auto* visual = display.make_child<ScoreProjectileShaderVisual>();
        if (visual->has_program()) {
            _visual_id = visual->id();
        } else {
            visual->free_later();
        }
    }
    if (ScoreProjectileShaderVisual* visual = shader_visual()) {
        // The lifted start is where the pop ends and where _bezier begins; all three must use the
        // same POP_LIFT or the trail starts away from the label.
        visual->configure(_source + eng::Vector2(0.0, -POP_LIFT), _control_a, _control_b, _target,
                          glow_color(_style, _negative), core_color(_style, _negative));
    }
    show();
    set_update_enabled(true);
    request_redraw();
}

void MultiplierProjectile::prepare_for_pool() {
    _fading = false;
    _phase = Phase::POOLED;
    _trail_count = 0;
    _trail_head = 0;
    _display = nullptr;
    if (ScoreProjectileShaderVisual* visual = shader_visual()) {
        // The visual is the display's child, so hiding this node doesn't hide it and it has to be
        // put away separately.
        visual->prepare_for_pool();
    }
    set_tint(eng::Color(1, 1, 1, 1));
    hide();
    set_update_enabled(false);
}

eng::Vector2 MultiplierProjectile::_bezier(double t) const {
    const eng::Vector2 p0 = _source + eng::Vector2(0.0, -POP_LIFT);
    const double u = 1.0 - t;
    return p0 * (u * u * u) + _control_a * (3.0 * u * u * t) + _control_b * (3.0 * u * t * t) +
           _target * (t * t * t);
}

void MultiplierProjectile::update(double delta) {
    auto* display = eng::object_cast<ScoreExpressionFloat>(_display_id);
    // The display is looked up by id on every update instead of through the stored pointer, and
    // the projectile stops updating when the lookup fails.
    if (display == nullptr || _phase == Phase::POOLED) {
        set_update_enabled(false);
        return;
    }
    const double step = delta * _speed;
    // Tested before the phases, so a landed projectile just fades and can't land twice.
    if (_fading) {
        _fade_elapsed += step;
        const eng::Color faded(1, 1, 1,
                               static_cast<float>(std::max(0.0, 1.0 - _fade_elapsed / _impact_fade)));
        set_tint(faded);
        if (ScoreProjectileShaderVisual* visual = shader_visual()) {
            // Tinting this node doesn't reach the visual, which hangs under the display, so it
            // gets the same fade here.
            visual->set_tint(faded);
        }
        if (_fade_elapsed >= _impact_fade) {
            // This node is used again just below, so recycling must not destroy it on the spot.
            display->recycle_projectile(*this);
        }
        request_redraw();
        return;
    }
    _elapsed += step;
    switch (_phase) {
        case Phase::POP: {
            const double t = std::clamp(_elapsed / POP_DURATION, 0.0, 1.0);
            _label_scale = 1.3 * back_out(t);
            _position = _source + eng::Vector2(0.0, -POP_LIFT * (1.0 - std::pow(1.0 - t, 3.0)));
            if (t >= 1.0) {
                _phase = Phase::COLLAPSE;
                // Time left over at the end of a phase is dropped, and the next phase starts from
                // zero on the following update.
                _elapsed = 0.0;
            }
            break;
        }
        case Phase::COLLAPSE: {
            const double t = std::clamp(_elapsed / COLLAPSE_DURATION, 0.0, 1.0);
            _label_scale = 1.3 * (1.0 - t);
            if (t >= 1.0) {
                _phase = Phase::FLIGHT;
                _elapsed = 0.0;
            }
            break;
        }
        case Phase::FLIGHT: {
            const double t = std::clamp(_elapsed / _flight_duration, 0.0, 1.0);
            const double e = cubic_in_out(t);
            // The number drifts and shakes; the path bends after it, the far end most.
            _target = display->get_score_attachment_position(_index);
            const eng::Vector2 moved = _target - _first_target;
            // If the number moves 50 px to the right, the near control point follows by 17 and the
            // far one by 42. The start stays fixed, so the curve stretches smoothly.
            _control_a = _first_a + moved * 0.34;
            _control_b = _first_b + moved * 0.84;
            _position = _bezier(e);
            if (ScoreProjectileShaderVisual* visual = shader_visual()) {
                visual->update_path(_control_a, _control_b, _target);
                visual->set_flight_progress(e);
            }
            // Overwrites the oldest point once the ring is full; the head is the slot to write
            // next.
            _trail[static_cast<size_t>(_trail_head)] = _position;
            _trail_head = (_trail_head + 1) % TRAIL_POINT_CAPACITY;
            _trail_count = std::min(_trail_count + 1, TRAIL_POINT_CAPACITY);
            if (t >= 1.0) {
                _phase = Phase::DONE;
                // A cubic curve arrives along the line from its last control point to its end, so
                // this is the direction of impact. Straight down stands in when the two points
                // coincide.
                const eng::Vector2 entry = (_target - _control_b).length_squared() > 0.0
                                               ? (_target - _control_b).normalized()
                                               : eng::Vector2(0.0, 1.0);
                // The fade state is set before the display is called, so if landing leads to
                // pooling or reuse, nothing here overwrites the new state.
                _fading = true;
                _fade_elapsed = 0.0;
                // Copied so that the count drops for the play this projectile flew for, even if
                // landing gives it a new token. The value is handed over before the count goes
                // down.
                const uint64_t token = _play_token;
                display->land_projectile(token, _value, _style, entry, _kind, _has_target_amount,
                                         _target_amount, _target);
                display->decrement_pending_projectiles(token);
            }
            break;
        }
        default:
            break;
    }
    request_redraw();
}

void MultiplierProjectile::draw(eng::DrawList& list) {
    const eng::Color glow = glow_color(_style, _negative);
    const eng::Color core = core_color(_style, _negative);
    if (_phase == Phase::POP) {
        const double t = std::clamp(_elapsed / POP_DURATION, 0.0, 1.0);
        // The half sine starts and ends at zero, so the halo swells and vanishes within the pop.
        // For the base style its alpha peaks at 0.19.
        list.draw_circle(_position, 32.0,
                         glow.with_alpha(static_cast<float>(glow.a * 0.5 * std::sin(PI * t))));
    }
    if (_phase == Phase::COLLAPSE) {
        const double t = std::clamp(_elapsed / COLLAPSE_DURATION, 0.0, 1.0);
        // The circles grow to radii 16 and 7, the same as in flight, so the change of phase
        // doesn't show.
        list.draw_circle(_position, 16.0 * t, glow);
        list.draw_circle(_position, 7.0 * t, core);
    }
    if ((_phase == Phase::POP || _phase == Phase::COLLAPSE) && _label_scale > 0.0) {
        eng::TextMetrics& metrics = eng::Theme::get_default().text_metrics();
        if (eng::Font* font = metrics.font(LABEL_FONT_SIZE, true)) {
            const eng::Vector2 size = FloatingTextLayer::measure_text(_label, LABEL_FONT_SIZE);
            const eng::Transform base = list.transform();
            list.set_transform(
                base * eng::Transform::from_parts(_position, 0.0, eng::Vector2(_label_scale, _label_scale)));
            list.draw_string(font, eng::Vector2(-size.x * 0.5, size.y), _label,
                             label_color(_style, _negative), LABEL_OUTLINE_SIZE, eng::Color(0, 0, 0, 0.85f));
            list.set_transform(base);
        }
    }
    if (shader_visual() != nullptr) {
        return;
    }
    // DONE is included so the trail stays visible under the fading tint after landing. A line
    // needs two points.
    if ((_phase == Phase::FLIGHT || _phase == Phase::DONE) && _trail_count >= 2) {
        std::vector<eng::Vector2> points;
        points.reserve(static_cast<size_t>(_trail_count));
        // Index of the oldest point. With a capacity of 8, say, head 3 and count 5 give 6, and the
        // points are read as 6, 7, 0, 1, 2. Adding the capacity keeps the remainder from going
        // negative.
        const int start = (_trail_head - _trail_count + TRAIL_POINT_CAPACITY) % TRAIL_POINT_CAPACITY;
        for (int i = 0; i < _trail_count; ++i) {
            points.push_back(_trail[static_cast<size_t>((start + i) % TRAIL_POINT_CAPACITY)]);
        }
        // Width runs from nothing at the oldest point to full at the head. It is static because it
        // is the same for all projectiles and the style just points to it.
        static const eng::Curve rising = [] {
            eng::Curve curve;
            curve.add_point(0.0, 0.0);
            curve.add_point(1.0, 1.0);
            return curve;
        }();
        const eng::Gradient glow_gradient{{0.0, glow.lerp(eng::Color(0, 0, 0, 0), 0.6f).with_alpha(0.0f)},
                                          {0.5, glow.with_alpha(0.5f)},
                                          {1.0, glow.lerp(eng::Color(1, 1, 1, 1), 0.6f).with_alpha(0.8f)}};
        const eng::Gradient core_gradient{{0.0, core.lerp(eng::Color(0, 0, 0, 1), 0.5f).with_alpha(0.0f)},
                                          {0.5, label_color(_style, _negative)},
                                          {1.0, eng::Color(1.0f, 0.98f, 0.96f, 1.0f)}};
        eng::LineStyle style;
        style.width_curve = &rising;
        style.round_caps = true;
        style.width = 24.0;
        style.gradient = &glow_gradient;
        // The wide glow goes down first and the narrow core over it, sharing one style whose width
        // and gradient change in between.
        list.draw_polyline(points, style);
        style.width = 7.0;
        style.gradient = &core_gradient;
        list.draw_polyline(points, style);
    }
    // The head is drawn in flight alone, so it disappears on landing while the trail fades.
    if (_phase == Phase::FLIGHT) {
        list.draw_circle(_position, 16.0, glow);
        list.draw_circle(_position, 7.0, core);
    }
}

}  // namespace game
