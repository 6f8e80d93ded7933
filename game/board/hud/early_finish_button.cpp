/*
 * Runs a press-and-hold control: pointer events lead to press() and release(), update() advances
 * the hold, and draw() paints the icon and ring from plain fields. `_available` lets a hold start,
 * `_holding` lets update() count, and `_waiting` keeps a new hold from starting until
 * set_waiting_for_settlement(false) or reset_state() clears it. Animations run on four separate
 * tween handles, and starting one first kills whatever still runs on the same handle. Their
 * callbacks find the widget again by id and do nothing once it is gone.
 */
#include "game/board/hud/early_finish_button.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/clock.h"
#include "engine/core/input_event.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/scene/tween.h"
#include "engine/time/tween_track.h"
#include "engine/ui/label.h"

namespace game {

namespace {

const eng::Color RING_BACKGROUND(0.78, 0.26, 0.16, 0.2);
const eng::Color RING_PROGRESS_START(0.9, 0.24, 0.13, 1.0);
const eng::Color RING_PROGRESS_END(0.24, 0.76, 0.31, 1.0);
const eng::Vector2 HOLD_POPUP_OFFSET(38.0, -70.0);
constexpr double TAU = 6.283185307179586;
const eng::Vector2 HINT_SIZE(280.0, 40.0);
const eng::Vector2 COACHMARK_SIZE(380.0, 164.0);

// Takes the handle by reference so that it is null afterwards; a null handle is accepted, so
// callers needn't know whether an animation was ever started.
void kill(std::shared_ptr<eng::Tween>& tween) {
    if (tween != nullptr) {
        tween->kill();
        tween.reset();
    }
}

// Builds a tween callback that writes one double of the button and asks for a redraw. It captures
// the id instead of a pointer, since a tween may fire after the button is destroyed. The member
// pointers are formed inside the class's own methods, which is why private fields can be passed
// in.
std::function<void(double)> field_setter(eng::ObjectId id, double EarlyFinishButton::*field) {
    return [id, field](double value) {
        if (auto* button = eng::object_cast<EarlyFinishButton>(id)) {
            button->*field = value;
            button->request_redraw();
        }
    };
}

std::function<void(double)> alpha_setter(eng::ObjectId id) {
    return [id](double alpha) {
        if (auto* widget = eng::object_cast<eng::Widget>(id)) {
            // Reads the current tint first so that only the alpha changes and the colour channels
            // survive the fade.
            eng::Color color = widget->get_tint();
            color.a = alpha;
            widget->set_tint(color);
        }
    };
}

std::function<void(double)> scale_setter(eng::ObjectId id) {
    return [id](double value) {
        if (auto* widget = eng::object_cast<eng::Widget>(id)) {
            widget->set_scale({value, value});
        }
    };
}

// Flat rounded-looking panel behind the hint and the coachmark.
class HintPanel : public eng::Widget {
public:
    HintPanel(std::string name, eng::Color fill) : eng::Widget(std::move(name)), _fill(fill) {}
    void draw(eng::DrawList& list) override {
        // The fill goes first so that the border drawn next stays visible on top of it.
        list.draw_rect(eng::Rect(eng::Vector2(), get_size()), _fill);
        list.draw_rect(eng::Rect(eng::Vector2(), get_size()), eng::Color(0.96, 0.78, 0.36, 0.9), false, 2.0);
    }

private:
    eng::Color _fill;
};

eng::Label* make_label(eng::Widget& parent, const char* name, int size, eng::Color color) {
    auto* label = parent.make_child<eng::Label>(name);
    label->set_font_size(size);
    label->set_font_color(color);
    label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    label->set_pointer_filter(eng::PointerFilter::IGNORE);
    return label;
}

}  // namespace

// Builds the hint and the coachmark hidden, with their pointer filters set to IGNORE so that they
// don't compete with the button for touches. Positions relative to the button and the texts come
// later, in on_ready(). The seed 1 is only a start value that on_ready() replaces.
EarlyFinishButton::EarlyFinishButton() : eng::Widget("EarlyFinishButton"), _rng(1) {
    _hint = make_child<HintPanel>("HoldHint", eng::Color(0.1, 0.04, 0.02, 0.86));
    _hint->set_size(HINT_SIZE);
    _hint->set_pointer_filter(eng::PointerFilter::IGNORE);
    _hint->hide();
    _hint_text = make_label(*_hint, "Text", 20, eng::Color(1.0, 0.95, 0.86, 1.0));
    _hint_text->set_position({0.0, 6.0});
    _hint_text->set_size({HINT_SIZE.x, 30.0});

    _coachmark = make_child<eng::Widget>("Coachmark");
    _coachmark->set_size(COACHMARK_SIZE);
    _coachmark->set_pointer_filter(eng::PointerFilter::IGNORE);
    _coachmark->hide();
    auto* panel = _coachmark->make_child<HintPanel>("Panel", eng::Color(0.13, 0.15, 0.22, 0.96));
    panel->set_size(COACHMARK_SIZE);
    panel->set_pointer_filter(eng::PointerFilter::IGNORE);
    auto* text = panel->make_child<eng::Widget>("Text");
    text->set_size(COACHMARK_SIZE);
    text->set_pointer_filter(eng::PointerFilter::IGNORE);
    _coach_title = make_label(*text, "Title", 26, eng::Color(1.0, 0.86, 0.32, 1.0));
    _coach_title->set_position({0.0, 12.0});
    _coach_title->set_size({COACHMARK_SIZE.x, 36.0});
    _coach_action = make_label(*text, "Action", 22, eng::Color(0.98, 0.96, 0.9, 1.0));
    _coach_action->set_position({0.0, 56.0});
    _coach_action->set_size({COACHMARK_SIZE.x, 32.0});
    _coach_detail = make_label(*text, "Detail", 18, eng::Color(0.75, 0.77, 0.84, 1.0));
    _coach_detail->set_position({14.0, 94.0});
    // The width takes off the 14 px left inset twice, giving 352 px centred in the 380 px panel.
    _coach_detail->set_size({COACHMARK_SIZE.x - 28.0, 60.0});
    _coach_detail->set_autowrap_mode(eng::WrapMode::WORD);
}

void EarlyFinishButton::on_ready() {
    // The hint's shake is cosmetic and must never draw from the run's content streams.
    _rng.seed(static_cast<uint64_t>(eng::Clock::monotonic_usec()));
    _retranslate();
    eng::Translation::instance().locale_changed.connect(id(), [this](const std::string&) { _retranslate(); });
    _layout_children();
}

void EarlyFinishButton::on_resized() {
    _layout_children();
}

void EarlyFinishButton::_layout_children() {
    // The hint sits beside the ring, the coachmark above the button, both clear of the bar.
    _hint_home = HOLD_POPUP_OFFSET + eng::Vector2(HOLD_POPUP_RADIUS + 14.0, -HINT_SIZE.y * 0.5);
    _hint->set_position(_hint_home);
    _coachmark->set_position({-10.0, -COACHMARK_SIZE.y - 120.0});
    // Scaling happens about the centre, so the coachmark grows in place instead of from its
    // top-left corner.
    _coachmark->set_pivot_offset(COACHMARK_SIZE * 0.5);
}

void EarlyFinishButton::_retranslate() {
    const auto& tr = eng::Translation::instance();
    _hint_text->set_text(tr.tr("HOLD_TO_SKIP_CONTINUE"));
    _coach_title->set_text(tr.tr("EARLY_FINISH_HINT_TITLE"));
    _coach_action->set_text(tr.tr("EARLY_FINISH_HINT_ACTION"));
    _coach_detail->set_text(tr.tr("EARLY_FINISH_HINT_DETAIL"));
}

// The exponent keeps the shake small early and lets it rise steeply near the end. Progress 0 gives
// 0.5 px, 0.5 gives about 1.58 px and 1 gives 4 px; values outside 0..1 are clamped first.
double EarlyFinishButton::hint_jitter(double progress) {
    const double p = std::clamp(progress, 0.0, 1.0);
    return HOLD_HINT_MIN_JITTER + (HOLD_HINT_MAX_JITTER - HOLD_HINT_MIN_JITTER) * std::pow(p, 1.7);
}

bool EarlyFinishButton::is_coachmark_visible() const {
    return _coachmark->is_visible();
}

bool EarlyFinishButton::is_hint_visible() const {
    return _hint->is_visible();
}

// Must run after each change to `_feedback_visible` or `_waiting`, because the hint's visibility
// is derived from them only here. While a hold is active the position is left to update(), which
// is shaking it.
void EarlyFinishButton::_refresh_hint() {
    _hint->set_visible(_feedback_visible && !_waiting);
    if (!_holding) {
        _hint->set_position(_hint_home);
    }
}

// Killing the old fade comes first even for an instant change, or it would go on overwriting the
// new value. An animated change starts from the current mix, so reversing halfway through a fade
// doesn't jump.
void EarlyFinishButton::_set_disabled_mix(double to, bool animate) {
    kill(_state_tween);
    if (!animate || !is_in_stage()) {
        _disabled_mix = to;
        request_redraw();
        return;
    }
    _state_tween = create_tween();
    _state_tween->tween_method(field_setter(id(), &EarlyFinishButton::_disabled_mix), _disabled_mix, to, 0.18)
        .set_curve(eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::OUT);
}

// Starts from the current scale, for example 0.96 at the end of a hold, reaches the peak in 0.1 s
// and then settles to 1. The BACK curve overshoots its target slightly on both legs. Off the stage
// no tween is made and the scale goes straight to 1.
void EarlyFinishButton::_bounce_icon(double peak, double down_duration) {
    kill(_icon_tween);
    if (!is_in_stage()) {
        _icon_scale = 1.0;
        return;
    }
    _icon_tween = create_tween();
    const auto setter = field_setter(id(), &EarlyFinishButton::_icon_scale);
    _icon_tween->tween_method(setter, _icon_scale, peak, 0.1)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    _icon_tween->tween_method(setter, peak, 1.0, down_duration)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
}

void EarlyFinishButton::_clear_feedback() {
    kill(_feedback_tween);
    _feedback_visible = false;
    _displayed_progress = 0.0;
    _refresh_hint();
    request_redraw();
}

// Compares the effective value, so passing true while waiting changes nothing. `_available` is
// updated before the hold is cancelled, so a hold_cancelled handler already sees the button as
// unavailable, and a nested set_available(false) returns at once.
void EarlyFinishButton::set_available(bool value, bool animate) {
    const bool effective = value && !_waiting;
    if (effective == _available) {
        return;
    }
    _available = effective;
    if (!_available) {
        _cancel_hold(_holding || _progress > 0.0, false);
        _clear_feedback();
        hide_coachmark();
    }
    _set_disabled_mix(_available ? 0.0 : 1.0, animate);
    if (_available && animate) {
        _bounce_icon(1.12, 0.18);
    }
    request_redraw();
}

// When update() has completed a hold, `_waiting` is already true, so a following call with true
// returns early and leaves the running bounce alone. Passing false leaves the button grey and
// unavailable: set_available(true) has to follow before it can be pressed again.
void EarlyFinishButton::set_waiting_for_settlement(bool value) {
    if (value == _waiting) {
        return;
    }
    _waiting = value;
    _available = false;
    _holding = false;
    _progress = value ? 1.0 : 0.0;
    _displayed_progress = _progress;
    kill(_feedback_tween);
    _feedback_visible = false;
    _refresh_hint();
    kill(_icon_tween);
    // Resets the scale before the bounce below, which starts from whatever scale it finds.
    _icon_scale = 1.0;
    _set_disabled_mix(value ? 0.0 : 1.0, false);
    if (value) {
        hide_coachmark();
        _bounce_icon(1.16, 0.22);
    }
    request_redraw();
}

void EarlyFinishButton::reset_state() {
    // Remembered before the flags are cleared, so that hold_cancelled goes out only if a hold was
    // really cut short, and only after the state has been reset.
    const bool was_holding = _holding;
    _available = false;
    _waiting = false;
    _holding = false;
    _progress = 0.0;
    _clear_feedback();
    hide_coachmark();
    kill(_icon_tween);
    _icon_scale = 1.0;
    _set_disabled_mix(1.0, false);
    if (was_holding) {
        hold_cancelled.emit();
    }
    request_redraw();
}

// A repeated call restarts the sequence. On the stage it takes about 5.96 s: 0.24 s for the longer
// entry animation, 5.5 s of waiting and 0.22 s of fading. Off the stage the coachmark just appears
// and stays until hide_coachmark() is called.
void EarlyFinishButton::show_coachmark() {
    if (!_available || _waiting) {
        return;
    }
    kill(_coachmark_tween);
    _coachmark->show();
    if (!is_in_stage()) {
        return;
    }
    const eng::ObjectId mark = _coachmark->id();
    _coachmark->set_tint(eng::Color(1.0, 1.0, 1.0, 0.0));
    _coachmark->set_scale({0.94, 0.94});
    _coachmark_tween = create_tween();
    _coachmark_tween->tween_method(alpha_setter(mark), 0.0, 1.0, 0.18)
        .set_curve(eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::OUT);
    // Runs the scale step alongside the fade before it; the wait that follows comes after both.
    _coachmark_tween->parallel();
    _coachmark_tween->tween_method(scale_setter(mark), 0.94, 1.0, 0.24)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    _coachmark_tween->tween_wait(COACHMARK_DURATION);
    _coachmark_tween->tween_method(alpha_setter(mark), 1.0, 0.0, 0.22)
        .set_curve(eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::IN);
    _coachmark_tween->tween_call([mark] {
        if (auto* widget = eng::object_cast<eng::Widget>(mark)) {
            widget->hide();
            widget->set_tint(eng::Color(1.0, 1.0, 1.0, 1.0));
            widget->set_scale({1.0, 1.0});
        }
    });
}

void EarlyFinishButton::hide_coachmark() {
    kill(_coachmark_tween);
    _coachmark->hide();
    // Undoes what a killed tween may have left half done, so the next show doesn't begin faded or
    // shrunken.
    _coachmark->set_tint(eng::Color(1.0, 1.0, 1.0, 1.0));
    _coachmark->set_scale({1.0, 1.0});
}

void EarlyFinishButton::press() {
    if (!_available || _waiting || _holding) {
        return;
    }
    hide_coachmark();
    // Stops a ring still running back from an earlier cancel, whose final callback would otherwise
    // hide the feedback in the middle of this hold.
    _clear_feedback();
    _holding = true;
    _progress = 0.0;
    _displayed_progress = 0.0;
    _feedback_visible = true;
    _refresh_hint();
    kill(_icon_tween);
    _icon_scale = ICON_HOLD_SCALE;
    request_redraw();
    hold_started.emit();
}

void EarlyFinishButton::release() {
    if (_holding) {
        _cancel_hold(true, true);
    }
}

// Ends the hold, and emits last so that handlers see the cleared state. The real progress drops to
// 0 at once, while the displayed progress may linger for the ring's return: 0.28 s of delay plus
// 0.24 s of easing. If nothing was shown yet, as when press and release come with no update()
// between them, the feedback is cleared immediately.
void EarlyFinishButton::_cancel_hold(bool emit, bool run_back) {
    _holding = false;
    _progress = 0.0;
    _icon_scale = 1.0;
    _hint->set_position(_hint_home);
    if (run_back && is_in_stage() && _displayed_progress > 0.0) {
        // The ring stays a moment at the progress reached, then runs back to empty.
        kill(_feedback_tween);
        const eng::ObjectId self = id();
        _feedback_tween = create_tween();
        _feedback_tween->tween_wait(HOLD_FEEDBACK_DELAY);
        _feedback_tween
            ->tween_method(field_setter(self, &EarlyFinishButton::_displayed_progress), _displayed_progress,
                           0.0, HOLD_FEEDBACK_RETURN_DURATION)
            .set_curve(eng::EaseCurve::SINE)
            .set_ease_direction(eng::EaseDirection::IN);
        _feedback_tween->tween_call([self] {
            if (auto* button = eng::object_cast<EarlyFinishButton>(self)) {
                button->_feedback_visible = false;
                button->_displayed_progress = 0.0;
                button->_refresh_hint();
                button->request_redraw();
            }
        });
    } else {
        _clear_feedback();
    }
    request_redraw();
    if (emit) {
        hold_cancelled.emit();
    }
}

void EarlyFinishButton::update(double delta) {
    if (!_holding) {
        return;
    }
    // The floor of 0.2 s prevents division by zero or a negative duration. At the default 0.8 s, a
    // 0.016 s step adds 0.02, so a full hold takes about 50 such steps; min() caps a long step at
    // 1.
    _progress = std::min(1.0, _progress + delta / std::max(0.2, hold_duration));
    _displayed_progress = _progress;
    const double jitter = hint_jitter(_progress);
    // Rounding keeps the hint on whole-pixel offsets. At the starting amplitude of 0.5 px it
    // practically stands still, and near the end it moves by up to 4 px on each axis.
    _hint->set_position(_hint_home + eng::Vector2(std::round(_rng.randf_range(-jitter, jitter)),
                                                  std::round(_rng.randf_range(-jitter, jitter))));
    request_redraw();
    if (_progress >= 1.0) {
        // All flags change before hold_completed is emitted, so a handler finds the button already
        // waiting. Clearing `_holding` also makes a later release() do nothing, so a completed
        // hold is not reported as cancelled too.
        _holding = false;
        _available = false;
        _waiting = true;
        _feedback_visible = false;
        _refresh_hint();
        _hint->set_position(_hint_home);
        _bounce_icon(1.16, 0.22);
        hold_completed.emit();
    }
}

void EarlyFinishButton::handle_pointer_input(const eng::InputEvent& event) {
    if (event.is_pointer_press()) {
        press();
    } else if (event.is_pointer_release()) {
        release();
    } else if (event.is_pointer_motion() && _holding &&
               !eng::Rect(eng::Vector2(), get_size()).has_point(event.position)) {
        release();  // the finger slid off the button
    }
}

void EarlyFinishButton::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    const eng::Vector2 center = size * 0.5;
    const double radius = std::min(size.x, size.y) * 0.42 * _icon_scale;
    const eng::Color icon =
        eng::Color(0.95, 0.72, 0.25, 1.0).lerp(eng::Color(0.5, 0.5, 0.52, 1.0), _disabled_mix);
    const eng::Color ink =
        eng::Color(0.15, 0.1, 0.08, 1.0).lerp(eng::Color(0.3, 0.3, 0.32, 1.0), _disabled_mix);
    list.draw_circle(center, radius, icon);
    // A fast-forward mark: two chevrons pointing right.
    const double s = radius / 33.6;
    for (const double dx : {-10.0, 6.0}) {
        list.draw_line(center + eng::Vector2(dx - 6.0, -12.0) * s, center + eng::Vector2(dx + 6.0, 0.0) * s,
                       ink, 6.0 * s, true);
        list.draw_line(center + eng::Vector2(dx + 6.0, 0.0) * s, center + eng::Vector2(dx - 6.0, 12.0) * s,
                       ink, 6.0 * s, true);
    }
    if (!_feedback_visible) {
        return;
    }
    const eng::Vector2 ring = HOLD_POPUP_OFFSET;
    list.draw_circle(ring, HOLD_POPUP_RADIUS + RING_WIDTH, eng::Color(0.1, 0.04, 0.02, 0.86));
    list.draw_arc(ring, HOLD_POPUP_RADIUS, -TAU / 4.0, TAU * 0.75, 64, RING_BACKGROUND, RING_WIDTH, true);
    if (_displayed_progress > 0.0) {
        // Starts a quarter turn before angle zero, as the background ring does. At progress 0.25
        // the arc ends at angle 0, at 1 it closes the circle, and its colour shifts from red
        // towards green with the same value.
        list.draw_arc(ring, HOLD_POPUP_RADIUS, -TAU / 4.0, -TAU / 4.0 + TAU * _displayed_progress, 64,
                      RING_PROGRESS_START.lerp(RING_PROGRESS_END, _displayed_progress), RING_WIDTH, true);
    }
}

}  // namespace game
