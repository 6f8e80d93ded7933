/*
 * Manages several timed plays inside one node and leaves their visuals to the hooks _claim,
 * _release, _after_frame and _clear_visuals. _start() adds a play, update() ages and retires
 * plays, and the node finishes when the list is empty. _release runs for every play, including one
 * whose _claim returned false, so it has to cope with both.
 */
#include "game/fx/world/effects/items/echo_refire_effect.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "game/fx/world/framework/vfx_params.h"

namespace game {

EchoRefireEffect::EchoRefireEffect(std::string name, std::string backend, double default_seconds)
    : MultiPlayVfx(std::move(name)), _backend(std::move(backend)) {
    // The floors keep a bad project setting from producing a zero-length play or a capacity below
    // one.
    _animation_seconds = std::max(0.05, eng::ProjectSettings::get_float(DURATION_SETTING, default_seconds));
    _capacity = static_cast<int>(std::max<int64_t>(1, eng::ProjectSettings::get_int(CAPACITY_SETTING, 16)));
    set_update_enabled(false);
}

// For a roll spread evenly over 0 to 1, the shares are 30 % gold, 35 % cyan, 20 % blue and 15 %
// the base colour. The limits are exclusive, so exactly 0.7 gives cyan.
eng::Color EchoRefireEffect::palette(double roll, eng::Color base) {
    if (roll > 0.7) {
        return eng::Color(1.0f, 0.82f, 0.36f, 1.0f);  // warm gold
    }
    if (roll > 0.35) {
        return eng::Color(0.6f, 0.92f, 1.0f, 1.0f);  // light cyan
    }
    if (roll > 0.15) {
        return eng::Color(0.18f, 0.42f, 1.0f, 1.0f);  // deep blue
    }
    return base;
}

void EchoRefireEffect::_restart() {
    for (Play& play : _plays) {
        _release(play);
    }
    _plays.clear();
    set_global_position(eng::Vector2());
}

void EchoRefireEffect::_start(eng::Vector2 canvas_position, const eng::Dictionary& params,
                              Completion completion) {
    Play play;
    play.origin = canvas_position;
    play.target = VfxParams::point(params, "target_position", canvas_position + eng::Vector2(0.0, -300.0));
    play.color = params.has("color") ? params.get("color").as_color() : eng::Color(0.3f, 0.7f, 1.0f, 1.0f);
    play.duration = _animation_seconds;
    play.completion = std::move(completion);
    // A failed claim does not reject the play: it is counted as simplified, and still runs its
    // full time and completes.
    if (_claim(play)) {
        _counters.count_full();
    } else {
        _counters.count_simplified();
    }
    _plays.push_back(std::move(play));
    // The peak is raised after the play joins the list, so that the live count includes it.
    _counters.raise_peak(live_play_count());
    set_update_enabled(true);
    _after_frame(0.0);
    request_redraw();
}

void EchoRefireEffect::update(double delta) {
    std::vector<Completion> done;
    // Walking backwards lets erase() remove an entry without shifting those still to be visited.
    for (size_t i = _plays.size(); i-- > 0;) {
        _plays[i].elapsed += delta;
        if (_plays[i].elapsed >= _plays[i].duration) {
            _release(_plays[i]);
            if (_plays[i].completion) {
                done.push_back(std::move(_plays[i].completion));
            }
            _plays.erase(_plays.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Newest first, as the list was walked.
    for (Completion& completion : done) {
        completion();
    }
    if (_plays.empty()) {
        _clear_visuals();
        request_redraw();
        finish();
        return;
    }
    _after_frame(delta);
    request_redraw();
}

eng::Dictionary EchoRefireEffect::debug_metrics() const {
    eng::Dictionary metrics = _counters.metrics(_backend, _capacity, "active_play_count", live_play_count(),
                                                "peak_active_play_count");
    _add_debug_metrics(metrics);
    return metrics;
}

void EchoRefireEffect::reset_debug_metrics() {
    _counters.reset(live_play_count());
}

}  // namespace game
