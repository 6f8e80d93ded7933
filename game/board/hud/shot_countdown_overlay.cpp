/*
 * Runs a small state machine fed with the remaining time: idle, then an intro, then one pop per
 * second shown. An update resets to idle, starts the intro, stores the second to show after it, or
 * shows a new second. The intro's tween ends by calling finish_intro, which hands over to
 * _show_second; both phases share one animation slot, so each stops the previous tween before
 * making its own. Text and colour also live in fields, so they can be set and read before the
 * label exists.
 */
#include "game/board/hud/shot_countdown_overlay.h"

#include <functional>

#include <algorithm>
#include <cmath>

#include "engine/core/translation.h"
#include "engine/scene/tween.h"
#include "engine/ui/label.h"
#include "game/board/runtime/shot_budget.h"

namespace game {

namespace {

// Labels are widgets: their scale is the widget's own (about its pivot), so it is tweened through
// the widget, never through the bare node transform.
std::function<void(double)> widget_scale_setter(eng::ObjectId id) {
    // Holds the id rather than a pointer: each step looks the widget up again and does nothing
    // once it is gone.
    return [id](double value) {
        if (auto* widget = eng::object_cast<eng::Widget>(id)) {
            widget->set_scale({value, value});
        }
    };
}

}  // namespace

const eng::Color ShotCountdownOverlay::NORMAL_COLOR(1.0, 0.86, 0.22, 1.0);
const eng::Color ShotCountdownOverlay::URGENT_COLOR(1.0, 0.3, 0.2, 1.0);

ShotCountdownOverlay::ShotCountdownOverlay() : eng::Widget("ShotCountdownOverlay") {
    set_pointer_filter(eng::PointerFilter::IGNORE);
    hide();
}

void ShotCountdownOverlay::on_ready() {
    _label = make_child<eng::Label>("CountdownLabel");
    _label->set_font_size(FONT_SIZE);
    _label->set_bold(true);
    _label->set_outline_size(OUTLINE_SIZE);
    _label->set_outline_color(eng::Color(0.08, 0.05, 0.04, 0.85));
    _label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    _label->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    _label->set_pointer_filter(eng::PointerFilter::IGNORE);
    _label->set_min_font_size(MIN_FONT_SIZE);
    _layout_label();
    _label->set_text(_text);
    _label->set_font_color(_text_color);
}

void ShotCountdownOverlay::on_resized() {
    _layout_label();
}

void ShotCountdownOverlay::_layout_label() {
    if (_label == nullptr) {
        return;
    }
    // Narrower than the overlay by the pop and the outline, centred, so that the words keep on
    // the screen at the top of their pop; the overlay gets its width only after it joined it.
    const double width =
        std::max(0.0, (get_size().x - 2.0 * SIDE_MARGIN) / INTRO_PEAK_SCALE - 2.0 * OUTLINE_SIZE);
    // At an overlay width of 1280 the label gets 1232 / 1.14 - 16, about 1064.7; scaled by 1.14
    // with its outline it spans 1232 again, leaving 24 on either side. The pivot is the
    // rectangle's middle, so the label grows evenly.
    _label->set_rect(eng::Rect((get_size().x - width) * 0.5, 0.0, width, 140.0));
    _label->set_pivot_offset({width * 0.5, 70.0});
}

std::string ShotCountdownOverlay::second_text(int second) {
    return std::to_string(second) + "s";
}

eng::Color ShotCountdownOverlay::second_color(int second) {
    return second <= URGENT_SECONDS ? URGENT_COLOR : NORMAL_COLOR;
}

std::string ShotCountdownOverlay::get_text() const {
    return _text;
}

eng::Color ShotCountdownOverlay::get_text_color() const {
    return _text_color;
}

void ShotCountdownOverlay::update_from_budget(const ShotBudget* budget, bool enabled) {
    if (budget == nullptr) {
        reset_countdown();
        return;
    }
    update_from_remaining(budget->active, budget->is_forcing_settle(), budget->max_duration_seconds,
                          budget->get_remaining_seconds(), enabled);
}

void ShotCountdownOverlay::update_from_remaining(bool active, bool forcing, double max_seconds,
                                                 double remaining, bool enabled) {
    if (!enabled || !active || forcing) {
        reset_countdown();
        return;
    }
    // A limit shorter than the warning lowers the threshold: with a limit of 20 the countdown
    // starts at 20 or below. Time rising above the threshold resets it, so the intro plays again
    // next time.
    const double threshold = std::min(static_cast<double>(WARNING_SECONDS), max_seconds);
    if (remaining > threshold) {
        reset_countdown();
        return;
    }
    // Rounded up, so 10.2 seconds left reads 11 and is still amber, while 10.0 reads 10 and is
    // red; zero or less is held at 1.
    const int second = std::clamp(static_cast<int>(std::ceil(remaining)), 1, WARNING_SECONDS);
    if (!_countdown_started) {
        _start_intro(second);
        return;
    }
    if (_intro_playing) {
        // Only the latest second is kept: an intro begun with 29.5 left stores 30 and, 0.74
        // seconds later at 28.76, goes on with 29.
        _pending_second = second;
        return;
    }
    if (second != _last_second) {
        _show_second(second);
    }
}

void ShotCountdownOverlay::_stop_animation() {
    if (_animation != nullptr) {
        _animation->kill();
        _animation.reset();
    }
}

void ShotCountdownOverlay::_start_intro(int second) {
    _stop_animation();
    _countdown_started = true;
    _intro_playing = true;
    _pending_second = second;
    _text = eng::Translation::instance().tr("shot.countdown.final");
    _text_color = URGENT_COLOR;
    show();
    set_tint(eng::Color(1.0, 1.0, 1.0, 0.0));
    if (_label != nullptr) {
        _label->set_text(_text);
        _label->set_font_color(_text_color);
        _label->set_scale({0.68, 0.68});
    }
    // Without a stage or a label no tween is made, so the intro lasts until finish_intro or a
    // reset ends it.
    if (!is_in_stage() || _label == nullptr) {
        return;
    }
    // The fade-in runs beside the first scaling, so the steps last 0.2 + 0.12 + 0.28 + 0.14 = 0.74
    // seconds, the value of INTRO_SECONDS; a change to one needs a change to the other.
    _animation = create_tween();
    _animation->tween_tint_alpha(this, 1.0, 0.12)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::OUT);
    _animation->parallel();
    _animation->tween_method(widget_scale_setter(_label->id()), 0.68, INTRO_PEAK_SCALE, 0.2)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    _animation->chain();
    _animation->tween_method(widget_scale_setter(_label->id()), INTRO_PEAK_SCALE, 1.0, 0.12)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::OUT);
    _animation->tween_wait(0.28);
    _animation->tween_tint_alpha(this, 0.0, 0.14)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::IN);
    const eng::ObjectId self = id();
    _animation->tween_call([self] {
        if (auto* overlay = eng::object_cast<ShotCountdownOverlay>(self)) {
            overlay->finish_intro();
        }
    });
}

void ShotCountdownOverlay::finish_intro() {
    // After a reset or an earlier call the intro is already over, and going on would bring a
    // hidden countdown back.
    if (!_intro_playing) {
        return;
    }
    _intro_playing = false;
    _show_second(_pending_second);
}

void ShotCountdownOverlay::_show_second(int second) {
    _stop_animation();
    // Recorded so that later updates within the same second leave the pop running instead of
    // restarting it.
    _last_second = second;
    _text = second_text(second);
    _text_color = second_color(second);
    show();
    // The intro's last fade leaves the alpha at 0.
    set_tint(eng::Color(1.0, 1.0, 1.0, 1.0));
    if (_label == nullptr) {
        return;
    }
    _label->set_text(_text);
    _label->set_font_color(_text_color);
    _label->set_scale({0.82, 0.82});
    if (!is_in_stage()) {
        return;
    }
    _animation = create_tween();
    _animation->tween_method(widget_scale_setter(_label->id()), 0.82, 1.12, 0.1)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    _animation->tween_method(widget_scale_setter(_label->id()), 1.12, 1.0, 0.16)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::OUT);
}

void ShotCountdownOverlay::reset_countdown() {
    // Updates outside the countdown come here each time; when it is idle and hidden there is
    // nothing to undo.
    if (!_countdown_started && !is_visible()) {
        return;
    }
    _countdown_started = false;
    _intro_playing = false;
    _pending_second = 0;
    _last_second = 0;
    // Stopped before tint and scale are restored, since a live tween would go on changing them.
    // The text keeps its last value.
    _stop_animation();
    hide();
    set_tint(eng::Color(1.0, 1.0, 1.0, 1.0));
    if (_label != nullptr) {
        _label->set_scale({1.0, 1.0});
    }
}

}  // namespace game
