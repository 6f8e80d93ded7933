#include "game/board/hud/bottom_actions.h"

#include "engine/platform/input_event.h"
#include "engine/render/draw_list.h"
#include "game/board/hud/early_finish_button.h"

namespace game {

namespace {

const eng::Color BAG_ENABLED_MODULATE(1.0, 1.0, 1.0, 1.0);
const eng::Color BAG_DISABLED_MODULATE(1.0, 1.0, 1.0, 0.4);

}  // namespace

BottomActions::BottomActions() : eng::Widget("BottomActions") {
    auto* holder = make_child<eng::Widget>("DropAllButton");
    holder->set_pointer_filter(eng::PointerFilter::IGNORE);
    _early_finish = holder->make_child<EarlyFinishButton>();
    _early_finish->hide();
    _early_finish->hold_started.connect([this] { early_finish_hold_started.emit(); });
    _early_finish->hold_cancelled.connect([this] { early_finish_hold_cancelled.emit(); });
    _early_finish->hold_completed.connect([this] { early_finish_hold_completed.emit(); });
}

void BottomActions::on_ready() {
    const eng::Rect2 bag = _bag_rect();
    _early_finish->set_position(bag.position);
    _early_finish->set_size(bag.size);
}

eng::Rect2 BottomActions::_drop_rect() const {
    const eng::Vector2 size = get_size();
    return eng::Rect2(size.x * 0.5 - 52.0, size.y - 120.0, 104.0, 104.0);
}

eng::Rect2 BottomActions::_bag_rect() const {
    const eng::Vector2 size = get_size();
    return eng::Rect2(48.0, size.y - 100.0, 80.0, 80.0);
}

eng::Rect2 BottomActions::_settings_rect() const {
    const eng::Vector2 size = get_size();
    return eng::Rect2(size.x - 128.0, size.y - 100.0, 80.0, 80.0);
}

void BottomActions::set_drop_enabled(bool enabled) {
    _drop_enabled = enabled;
    if (!enabled) {
        _bag_enabled = false;
    }
    queue_redraw();
}

void BottomActions::set_bag_enabled(bool enabled) {
    _bag_enabled = enabled;
    queue_redraw();
}

void BottomActions::set_early_finish_mode(bool active, bool animate) {
    (void)animate;
    if (active == _early_finish_mode) {
        return;
    }
    _early_finish_mode = active;
    _early_finish->reset_state();
    _early_finish->set_visible(active);
    queue_redraw();
}

void BottomActions::set_early_finish_available(bool available) {
    _early_finish->set_available(_early_finish_mode && available);
}

void BottomActions::set_early_finish_waiting(bool waiting) {
    _early_finish->set_waiting_for_settlement(waiting);
}

void BottomActions::show_early_finish_coachmark() {
    _early_finish->show_coachmark();
}

void BottomActions::pulse_bag_icon() {
    ++_bag_pulses;
}

eng::Vector2 BottomActions::get_bag_button_center() const {
    const eng::Rect2 bag = _bag_rect();
    return get_global_transform().xform(bag.position + bag.size * 0.5);
}

eng::Vector2 BottomActions::get_drop_button_center() const {
    const eng::Rect2 drop = _drop_rect();
    return get_global_transform().xform(drop.position + drop.size * 0.5);
}

void BottomActions::press_drop() {
    drop_tapped.emit();
    if (_drop_enabled) {
        drop_all_pressed.emit();
    }
}

void BottomActions::press_bag() {
    if (is_bag_button_enabled()) {
        edit_requested.emit();
    }
}

void BottomActions::press_settings() {
    settings_requested.emit();
}

void BottomActions::gui_input(const eng::InputEvent& event) {
    if (!event.is_pointer_press()) {
        return;
    }
    if (_drop_rect().has_point(event.position)) {
        press_drop();
    } else if (_settings_rect().has_point(event.position)) {
        press_settings();
    } else if (!_early_finish_mode && _bag_rect().has_point(event.position)) {
        press_bag();
    }
}

void BottomActions::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    // Only a strip under the buttons: the bucket row shows through the bar's upper part.
    list.draw_rect(eng::Rect2(0.0, size.y - 112.0, size.x, 112.0), eng::Color(0.09, 0.10, 0.15, 0.92));
    const eng::Rect2 drop = _drop_rect();
    const eng::Vector2 center = drop.position + drop.size * 0.5;
    // The horns flank the drop button.
    for (const double side : {-1.0, 1.0}) {
        const eng::Vector2 horn = center + eng::Vector2(side * 84.0, 6.0);
        list.draw_circle(horn, 18.0, eng::Color(0.78, 0.58, 0.24, 1.0));
    }
    list.draw_circle(center, 52.0, eng::Color(0.30, 0.12, 0.06, 1.0));
    list.draw_circle(center, 46.0,
                     _drop_enabled ? eng::Color(0.95, 0.45, 0.18, 1.0) : eng::Color(0.48, 0.42, 0.40, 1.0));
    // A downward chevron: the ball goes in at the top.
    const eng::Color mark(1.0, 0.95, 0.85, 0.95);
    list.draw_line(center + eng::Vector2(-16.0, -6.0), center + eng::Vector2(0.0, 10.0), mark, 7.0, true);
    list.draw_line(center + eng::Vector2(16.0, -6.0), center + eng::Vector2(0.0, 10.0), mark, 7.0, true);
    if (!_early_finish_mode) {
        const eng::Rect2 bag = _bag_rect();
        const eng::Color tint = _bag_enabled ? BAG_ENABLED_MODULATE : BAG_DISABLED_MODULATE;
        const eng::Vector2 bag_center = bag.position + bag.size * 0.5;
        list.draw_circle(bag_center, 38.0, eng::Color(0.36, 0.55, 0.78, 1.0) * tint);
        list.draw_rect(eng::Rect2(bag_center - eng::Vector2(16.0, 8.0), {32.0, 24.0}),
                       eng::Color(0.93, 0.88, 0.74, 1.0) * tint);
        list.draw_rect(eng::Rect2(bag_center - eng::Vector2(8.0, 16.0), {16.0, 8.0}),
                       eng::Color(0.93, 0.88, 0.74, 1.0) * tint);
    }
    const eng::Rect2 settings = _settings_rect();
    list.draw_circle(settings.position + settings.size * 0.5, 40.0, eng::Color(0.55, 0.58, 0.66, 1.0));
    list.draw_circle(settings.position + settings.size * 0.5, 16.0, eng::Color(0.20, 0.22, 0.28, 1.0));
}

}  // namespace game
