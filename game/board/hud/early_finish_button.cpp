#include "game/board/hud/early_finish_button.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/input_event.h"
#include "engine/render/draw_list.h"

namespace game {

namespace {

const eng::Color RING_BACKGROUND(0.78, 0.26, 0.16, 0.2);
const eng::Color RING_PROGRESS_START(0.9, 0.24, 0.13, 1.0);
const eng::Color RING_PROGRESS_END(0.24, 0.76, 0.31, 1.0);
constexpr double RING_WIDTH = 4.5;
constexpr double HOLD_POPUP_RADIUS = 23.0;
const eng::Vector2 HOLD_POPUP_OFFSET(38.0, -70.0);
constexpr double TAU = 6.283185307179586;

}  // namespace

EarlyFinishButton::EarlyFinishButton() : eng::Widget("EarlyFinishButton") {}

void EarlyFinishButton::set_available(bool value, bool animate) {
    (void)animate;
    const bool effective = value && !_waiting;
    if (effective == _available) {
        return;
    }
    _available = effective;
    if (!_available) {
        _cancel_hold(_holding || _progress > 0.0);
        hide_coachmark();
    }
    queue_redraw();
}

void EarlyFinishButton::set_waiting_for_settlement(bool value) {
    if (value == _waiting) {
        return;
    }
    _waiting = value;
    _available = false;
    _holding = false;
    _progress = value ? 1.0 : 0.0;
    if (value) {
        hide_coachmark();
    }
    queue_redraw();
}

void EarlyFinishButton::reset_state() {
    const bool was_holding = _holding;
    _available = false;
    _waiting = false;
    _holding = false;
    _progress = 0.0;
    _coachmark_visible = false;
    if (was_holding) {
        hold_cancelled.emit();
    }
    queue_redraw();
}

void EarlyFinishButton::show_coachmark() {
    if (_available && !_waiting) {
        _coachmark_visible = true;
        queue_redraw();
    }
}

void EarlyFinishButton::hide_coachmark() {
    _coachmark_visible = false;
}

void EarlyFinishButton::press() {
    if (!_available || _waiting || _holding) {
        return;
    }
    hide_coachmark();
    _holding = true;
    _progress = 0.0;
    hold_started.emit();
}

void EarlyFinishButton::release() {
    if (_holding) {
        _cancel_hold(true);
    }
}

void EarlyFinishButton::_cancel_hold(bool emit) {
    _holding = false;
    _progress = 0.0;
    if (emit) {
        hold_cancelled.emit();
    }
}

void EarlyFinishButton::update(double delta) {
    if (!_holding) {
        return;
    }
    _progress = std::min(1.0, _progress + delta / std::max(0.2, hold_duration));
    queue_redraw();
    if (_progress >= 1.0) {
        _holding = false;
        _available = false;
        _waiting = true;
        hold_completed.emit();
    }
}

void EarlyFinishButton::gui_input(const eng::InputEvent& event) {
    if (event.is_pointer_press()) {
        press();
    } else if (event.is_pointer_release()) {
        release();
    }
}

void EarlyFinishButton::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    const eng::Vector2 center = size * 0.5;
    const double mix = (_available || _waiting) ? 0.0 : 1.0;
    const eng::Color icon = eng::Color(0.95, 0.72, 0.25, 1.0).lerp(eng::Color(0.5, 0.5, 0.52, 1.0), mix);
    list.draw_circle(center, std::min(size.x, size.y) * 0.42, icon);
    list.draw_rect(eng::Rect2(center.x - 12.0, center.y - 14.0, 8.0, 28.0), eng::Color(0.15, 0.1, 0.08, 1.0));
    list.draw_rect(eng::Rect2(center.x + 4.0, center.y - 14.0, 8.0, 28.0), eng::Color(0.15, 0.1, 0.08, 1.0));
    if (_holding || (_progress > 0.0 && !_waiting)) {
        const eng::Vector2 ring = HOLD_POPUP_OFFSET;
        list.draw_circle(ring, HOLD_POPUP_RADIUS + RING_WIDTH, eng::Color(0.1, 0.04, 0.02, 0.86));
        list.draw_arc(ring, HOLD_POPUP_RADIUS, -TAU / 4.0, TAU * 0.75, 64, RING_BACKGROUND, RING_WIDTH, true);
        if (_progress > 0.0) {
            list.draw_arc(ring, HOLD_POPUP_RADIUS, -TAU / 4.0, -TAU / 4.0 + TAU * _progress, 64,
                          RING_PROGRESS_START.lerp(RING_PROGRESS_END, _progress), RING_WIDTH, true);
        }
    }
}

}  // namespace game
