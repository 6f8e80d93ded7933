/*
 * Draws the row of drop, bag and settings buttons, turns presses on them into signals, and swaps
 * the bag for the early-finish button. The drawn looks live in plain scale, offset and alpha
 * fields: press and release methods, pulses and the mode switch change them, directly or through
 * tweens, and draw() reads them back. The early-finish button is a real child widget, so the
 * switch moves it through its own transform while the bag fades through fields of the bar. Each
 * tween slot is killed before it is reused, so that two tweens from one slot never write the same
 * value.
 */
#include "game/board/hud/bottom_actions.h"

#include "engine/core/input_event.h"
#include "engine/render/draw_list.h"
#include "engine/scene/tween.h"
#include "engine/time/tween_track.h"
#include "game/board/hud/early_finish_button.h"
#include "game/board/hud/gear_icon.h"

namespace game {

namespace {

const eng::Color BAG_ENABLED_MODULATE(1.0, 1.0, 1.0, 1.0);
const eng::Color BAG_DISABLED_MODULATE(1.0, 1.0, 1.0, 0.4);
// The home screen's button colours: the same gear in the same ink on the same cream.
const eng::Color SETTINGS_FACE(0.92f, 0.87f, 0.76f, 1.0f);
const eng::Color SETTINGS_INK(0.12f, 0.09f, 0.07f, 1.0f);
constexpr double BAG_PULSE_SCALE = 1.18;
constexpr double BAG_PULSE_UP_DURATION = 0.1;
constexpr double BAG_PULSE_HOLD = 0.1;
constexpr double BAG_PULSE_DOWN_DURATION = 0.22;

// A tween setter that finds its widget again by id, so a tween never writes into a freed node.
template <typename Owner, typename T>
std::function<void(T)> field_setter(eng::ObjectId id, T Owner::*field) {
    // The bar's fields have an effect only when draw() reads them, so each write also asks for a
    // redraw.
    return [id, field](T value) {
        if (auto* owner = eng::object_cast<Owner>(id)) {
            owner->*field = value;
            owner->request_redraw();
        }
    };
}

std::function<void(double)> widget_scale_setter(eng::ObjectId id) {
    return [id](double value) {
        if (auto* widget = eng::object_cast<eng::Widget>(id)) {
            widget->set_scale({value, value});
        }
    };
}

std::function<void(eng::Vector2)> widget_position_setter(eng::ObjectId id) {
    return [id](eng::Vector2 value) {
        if (auto* widget = eng::object_cast<eng::Widget>(id)) {
            widget->set_position(value);
        }
    };
}

std::function<void(double)> widget_alpha_setter(eng::ObjectId id) {
    return [id](double alpha) {
        if (auto* widget = eng::object_cast<eng::Widget>(id)) {
            // Starts from the present tint so that only the alpha changes and the colour stays.
            eng::Color color = widget->get_tint();
            color.a = alpha;
            widget->set_tint(color);
        }
    };
}

// Takes the slot by reference and empties it, so a killed tween is not mistaken for a current one
// later.
void kill(std::shared_ptr<eng::Tween>& tween) {
    if (tween != nullptr) {
        tween->kill();
        tween.reset();
    }
}

}  // namespace

BottomActions::BottomActions() : eng::Widget("BottomActions") {
    auto* holder = make_child<eng::Widget>("DropAllButton");
    holder->set_pointer_filter(eng::PointerFilter::IGNORE);
    _early_finish = holder->make_child<EarlyFinishButton>();
    _early_finish->hide();
}

void BottomActions::on_ready() {
    _place_early_finish_home();
    _apply_bag_state();
}

void BottomActions::on_resized() {
    // While the switch runs, its tween writes the button's position, and placing the button here
    // would compete with it.
    if (!is_switch_animating()) {
        _place_early_finish_home();
    }
}

void BottomActions::_place_early_finish_home() {
    const eng::Rect bag = _bag_rect();
    _early_finish_home = bag.position;
    _early_finish->set_position(bag.position);
    _early_finish->set_size(bag.size);
    // With the pivot in the middle, scaling leaves the button's centre where it is; the default
    // corner would make it slide as it grows.
    _early_finish->set_pivot_offset(bag.size * 0.5);
}

eng::Rect BottomActions::_drop_rect() const {
    const eng::Vector2 size = get_size();
    // Centred horizontally and tied to the bottom edge: a bar of 720 by 200 gives a square at
    // (308, 80) with its centre at (360, 132). draw() uses the same rectangle as the hit test, so
    // picture and touch area move together.
    return eng::Rect(size.x * 0.5 - 52.0, size.y - 120.0, 104.0, 104.0);
}

eng::Rect BottomActions::_bag_rect() const {
    const eng::Vector2 size = get_size();
    return eng::Rect(48.0, size.y - 100.0, 80.0, 80.0);
}

eng::Rect BottomActions::_settings_rect() const {
    const eng::Vector2 size = get_size();
    return eng::Rect(size.x - 128.0, size.y - 100.0, 80.0, 80.0);
}

bool BottomActions::is_switch_animating() const {
    // The slot keeps its tween after the run has ended, so a non-null pointer alone does not mean
    // that something is moving.
    return _switch_tween != nullptr && _switch_tween->is_valid();
}

// Enabling does not bring the bag back: after a disable, set_bag_enabled(true) has to be called
// separately, and after this call rather than before it.
void BottomActions::set_drop_enabled(bool enabled) {
    _drop_enabled = enabled;
    if (!enabled) {
        _bag_enabled = false;
        _drop_press_offset = 0.0;
        _drop_press_scale = 1.0;
    }
    _apply_bag_state();
}

void BottomActions::set_bag_enabled(bool enabled) {
    _bag_enabled = enabled;
    _apply_bag_state();
}

void BottomActions::_apply_bag_state() {
    // The tint follows `bag_enabled` in draw; presses are refused in early-finish mode.
    request_redraw();
}

void BottomActions::set_early_finish_mode(bool active, bool animate) {
    if (active == _early_finish_mode) {
        return;
    }
    // Must come before the states below are written, or a running switch would go on overwriting
    // them and later hide the bag from its last step.
    kill(_switch_tween);
    _early_finish_mode = active;
    // Leaving the mode is immediate whatever `animate` says. The switch may have been stopped
    // halfway, so the values it writes on both the button and the bag are put back to rest here.
    if (!active) {
        _early_finish->reset_state();
        _early_finish->hide();
        _early_finish->set_scale({1.0, 1.0});
        _early_finish->set_position(_early_finish_home);
        _early_finish->set_tint(eng::Color(1.0, 1.0, 1.0, 1.0));
        _bag_visible = true;
        _bag_switch_scale = 1.0;
        _bag_switch_alpha = 1.0;
        _bag_icon_scale = 1.0;
        _apply_bag_state();
        return;
    }
    _early_finish->reset_state();
    _early_finish->show();
    if (!animate || !is_in_stage()) {
        _bag_visible = false;
        _early_finish->set_scale({1.0, 1.0});
        _early_finish->set_position(_early_finish_home);
        _early_finish->set_tint(eng::Color(1.0, 1.0, 1.0, 1.0));
        request_redraw();
        return;
    }
    const eng::ObjectId self = id();
    const eng::ObjectId button = _early_finish->id();
    _early_finish->set_pivot_offset(_early_finish->get_size() * 0.5);
    // The entrance tweens wait 0.08 s, so their starting values are set by hand; otherwise the
    // button would stand there full-size and opaque until they began.
    _early_finish->set_scale({ACTION_SWITCH_START_SCALE, ACTION_SWITCH_START_SCALE});
    _early_finish->set_position(_early_finish_home + eng::Vector2(0.0, ACTION_SWITCH_OFFSET_Y));
    _early_finish->set_tint(eng::Color(1.0, 1.0, 1.0, 0.0));
    _switch_tween = create_tween();
    // The tweens below share one time line: the bag leaves from 0 to 0.12 s and the button enters
    // from 0.08 to 0.26 s, so they overlap for 0.04 s. The button's fade takes three quarters of
    // the entrance and is done at 0.215 s.
    _switch_tween->set_parallel(true);
    _switch_tween
        ->tween_method(field_setter(self, &BottomActions::_bag_switch_scale), 1.0, ACTION_SWITCH_START_SCALE,
                       ACTION_SWITCH_EXIT_DURATION)
        .set_curve(eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::IN);
    _switch_tween
        ->tween_method(field_setter(self, &BottomActions::_bag_switch_alpha), 1.0, 0.0,
                       ACTION_SWITCH_EXIT_DURATION)
        .set_curve(eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::IN);
    // The BACK curve easing out shoots slightly past 1.0 before settling, which gives the button a
    // small pop.
    _switch_tween
        ->tween_method(widget_scale_setter(button), ACTION_SWITCH_START_SCALE, 1.0,
                       ACTION_SWITCH_ENTER_DURATION)
        .set_delay(ACTION_SWITCH_ENTER_DELAY)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    _switch_tween
        ->tween_method(widget_position_setter(button),
                       _early_finish_home + eng::Vector2(0.0, ACTION_SWITCH_OFFSET_Y), _early_finish_home,
                       ACTION_SWITCH_ENTER_DURATION)
        .set_delay(ACTION_SWITCH_ENTER_DELAY)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::OUT);
    _switch_tween->tween_method(widget_alpha_setter(button), 0.0, 1.0, ACTION_SWITCH_ENTER_DURATION * 0.75)
        .set_delay(ACTION_SWITCH_ENTER_DELAY)
        .set_curve(eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::OUT);
    // Makes the next step wait for the whole parallel group, so the bag is hidden only after the
    // slowest tween ends, at 0.26 s.
    _switch_tween->chain();
    _switch_tween->tween_call([self] {
        auto* bar = eng::object_cast<BottomActions>(self);
        if (bar != nullptr && bar->_early_finish_mode) {
            bar->_bag_visible = false;
            // Once the bag is hidden, its scale and alpha can return to rest unseen, ready for the
            // next time it is shown.
            bar->_bag_switch_scale = 1.0;
            bar->_bag_switch_alpha = 1.0;
            bar->_bag_icon_scale = 1.0;
            bar->request_redraw();
        }
    });
}

void BottomActions::set_early_finish_available(bool available) {
    // Availability counts only inside the mode: a call made before set_early_finish_mode(true)
    // passes false on and is not remembered, so the mode has to be set first.
    _early_finish->set_available(_early_finish_mode && available);
}

void BottomActions::set_early_finish_waiting(bool waiting) {
    _early_finish->set_waiting_for_settlement(waiting);
}

void BottomActions::show_early_finish_coachmark() {
    _early_finish->show_coachmark();
}

void BottomActions::_tween_icon(double BottomActions::*field, std::shared_ptr<eng::Tween>& slot, double to,
                                double duration, bool back_curve) {
    kill(slot);
    // Without a stage there is nothing to run a tween, so the field jumps straight to its end
    // value.
    if (!is_in_stage()) {
        this->*field = to;
        request_redraw();
        return;
    }
    slot = create_tween();
    // Starts from the field's present value, not a fixed one, so a release that comes in the
    // middle of a press carries on without a jump.
    slot->tween_method(field_setter(id(), field), this->*field, to, duration)
        .set_curve(back_curve ? eng::EaseCurve::BACK : eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::OUT);
}

void BottomActions::pulse_bag_icon() {
    // Counted before the stage check, so a pulse requested outside the tree still shows in
    // bag_pulse_count().
    ++_bag_pulses;
    kill(_bag_tween);
    if (!is_in_stage()) {
        return;
    }
    // This tween is not set parallel, so its steps follow one another: 0.1 s up, 0.1 s held, 0.22
    // s down, 0.42 s in all. It shares its slot with the bag's press and release, and whichever
    // comes last takes over the icon's scale.
    _bag_tween = create_tween();
    const auto setter = field_setter(id(), &BottomActions::_bag_icon_scale);
    _bag_tween->tween_method(setter, _bag_icon_scale, BAG_PULSE_SCALE, BAG_PULSE_UP_DURATION)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    _bag_tween->tween_wait(BAG_PULSE_HOLD);
    _bag_tween->tween_method(setter, BAG_PULSE_SCALE, 1.0, BAG_PULSE_DOWN_DURATION)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
}

void BottomActions::_pulse_horns() {
    kill(_horn_tween);
    // Unlike the bag icon, the horns start again from rest on every press, so quick taps give
    // equal pulses of 0.32 s instead of growing from where the last one stopped.
    _horn_scale = 1.0;
    if (!is_in_stage()) {
        return;
    }
    _horn_tween = create_tween();
    const auto setter = field_setter(id(), &BottomActions::_horn_scale);
    _horn_tween->tween_method(setter, 1.0, HORN_PRESS_SCALE, HORN_PRESS_DURATION)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    _horn_tween->tween_method(setter, HORN_PRESS_SCALE, 1.0, HORN_RELEASE_DURATION)
        .set_curve(eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::IN_OUT);
}

eng::Vector2 BottomActions::get_bag_button_center() const {
    if (_early_finish_mode) {
        // Goes through the button's own transform, so during a switch the point includes the
        // button's current offset, up to 6 units below its home.
        return _early_finish->get_global_transform().xform(_early_finish->get_size() * 0.5);
    }
    const eng::Rect bag = _bag_rect();
    return get_global_transform().xform(bag.position + bag.size * 0.5);
}

eng::Vector2 BottomActions::get_drop_button_center() const {
    const eng::Rect drop = _drop_rect();
    return get_global_transform().xform(drop.position + drop.size * 0.5);
}

void BottomActions::press_drop() {
    _drop_press_offset = DROP_BUTTON_PRESSED_OFFSET;
    _drop_press_scale = DROP_BUTTON_PRESSED_SCALE;
    request_redraw();
    _pulse_horns();
    // `drop_tapped` goes out even when the button is disabled. `_drop_enabled` is read after it,
    // so a handler that disables the drop also holds back `drop_all_pressed` for this press.
    drop_tapped.emit();
    if (_drop_enabled) {
        drop_all_pressed.emit();
    }
}

void BottomActions::release_drop() {
    _drop_press_offset = 0.0;
    _drop_press_scale = 1.0;
    request_redraw();
}

void BottomActions::press_bag() {
    // The icon shrinks even when the bag is disabled; only the signal depends on the state.
    _tween_icon(&BottomActions::_bag_icon_scale, _bag_tween, ICON_PRESS_SCALE, ICON_PRESS_DURATION, false);
    if (is_bag_button_enabled()) {
        edit_requested.emit();
    }
}

void BottomActions::release_bag() {
    _tween_icon(&BottomActions::_bag_icon_scale, _bag_tween, 1.0, ICON_RELEASE_DURATION, true);
}

void BottomActions::press_settings() {
    _tween_icon(&BottomActions::_settings_icon_scale, _settings_tween, ICON_PRESS_SCALE, ICON_PRESS_DURATION,
                false);
    settings_requested.emit();
}

void BottomActions::release_settings() {
    _tween_icon(&BottomActions::_settings_icon_scale, _settings_tween, 1.0, ICON_RELEASE_DURATION, true);
}

void BottomActions::handle_pointer_input(const eng::InputEvent& event) {
    if (event.is_pointer_press()) {
        if (_drop_rect().has_point(event.position)) {
            _pressed = Pressed::DROP;
            press_drop();
        } else if (_settings_rect().has_point(event.position)) {
            _pressed = Pressed::SETTINGS;
            press_settings();
        } else if (!_early_finish_mode && _bag_rect().has_point(event.position)) {
            _pressed = Pressed::BAG;
            press_bag();
        }
        return;
    }
    if (!event.is_pointer_release()) {
        return;
    }
    // The release goes to the button that took the press, wherever the pointer is now, so dragging
    // off a button does not leave it stuck in its pressed look.
    switch (_pressed) {
        case Pressed::DROP:
            release_drop();
            break;
        case Pressed::BAG:
            release_bag();
            break;
        case Pressed::SETTINGS:
            release_settings();
            break;
        case Pressed::NONE:
            break;
    }
    _pressed = Pressed::NONE;
}

void BottomActions::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    // Only a strip under the buttons: the bucket row shows through the bar's upper part.
    list.draw_rect(eng::Rect(0.0, size.y - 112.0, size.x, 112.0), eng::Color(0.09, 0.10, 0.15, 0.92));
    const eng::Rect drop = _drop_rect();
    const eng::Vector2 center = drop.position + drop.size * 0.5;
    // The horns flank the drop button and pulse on every press.
    for (const double side : {-1.0, 1.0}) {
        // With the centre at x = 360 the horns sit at 276 and 444. The highlight below is shifted
        // by `side * -4.0`, towards the drop button on both sides.
        const eng::Vector2 horn = center + eng::Vector2(side * 84.0, 6.0);
        list.draw_circle(horn, 18.0 * _horn_scale, eng::Color(0.78, 0.58, 0.24, 1.0));
        list.draw_circle(horn + eng::Vector2(side * -4.0, -4.0), 7.0 * _horn_scale,
                         eng::Color(0.96, 0.82, 0.48, 1.0));
    }
    // The picture sinks a little while pressed.
    const eng::Vector2 face = center + eng::Vector2(0.0, _drop_press_offset);
    // The shadow is placed from `center`, not `face`, so it stays still while the pressed face
    // sinks 4 units onto it.
    list.draw_circle(center + eng::Vector2(0.0, 5.0), 52.0, eng::Color(0.05, 0.04, 0.06, 0.6));
    list.draw_circle(face, 52.0 * _drop_press_scale, eng::Color(0.30, 0.12, 0.06, 1.0));
    list.draw_circle(face, 46.0 * _drop_press_scale,
                     _drop_enabled ? eng::Color(0.95, 0.45, 0.18, 1.0) : eng::Color(0.48, 0.42, 0.40, 1.0));
    // A downward chevron: the ball goes in at the top.
    const eng::Color mark(1.0, 0.95, 0.85, 0.95);
    list.draw_line(face + eng::Vector2(-16.0, -6.0), face + eng::Vector2(0.0, 10.0), mark, 7.0, true);
    list.draw_line(face + eng::Vector2(16.0, -6.0), face + eng::Vector2(0.0, 10.0), mark, 7.0, true);
    if (_bag_visible) {
        const eng::Rect bag = _bag_rect();
        // The mode counts as disabled here, so an animated switch starts its fade from 0.4 rather
        // than 1.0; with the switch alpha at 0.5 the bag is drawn at 0.2.
        eng::Color tint = _bag_enabled && !_early_finish_mode ? BAG_ENABLED_MODULATE : BAG_DISABLED_MODULATE;
        tint.a *= _bag_switch_alpha;
        // Press or pulse and the mode switch have separate fields, so their tweens can run
        // together without overwriting each other. An icon held at 0.85 while the switch reaches
        // 0.65 is drawn at about 0.55.
        const double s = _bag_icon_scale * _bag_switch_scale;
        const eng::Vector2 bag_center = bag.position + bag.size * 0.5;
        list.draw_circle(bag_center, 38.0 * s, eng::Color(0.36, 0.55, 0.78, 1.0) * tint);
        // Offsets and sizes are both multiplied by `s`, so the parts shrink towards the bag's
        // centre and keep their places relative to each other.
        list.draw_rect(eng::Rect(bag_center + eng::Vector2(-16.0, -8.0) * s, eng::Vector2(32.0, 24.0) * s),
                       eng::Color(0.93, 0.88, 0.74, 1.0) * tint);
        list.draw_rect(eng::Rect(bag_center + eng::Vector2(-8.0, -16.0) * s, eng::Vector2(16.0, 8.0) * s),
                       eng::Color(0.93, 0.88, 0.74, 1.0) * tint);
    }
    const eng::Rect settings = _settings_rect();
    const eng::Vector2 gear = settings.position + settings.size * 0.5;
    // The home screen's settings button: the ink gear on a cream face.
    list.draw_circle(gear, 38.0 * _settings_icon_scale, SETTINGS_FACE);
    // The gear's square shrinks with its face, to 37.4 units at the pressed scale of 0.85, and is
    // laid out around the centre so it does not drift.
    const double side = 44.0 * _settings_icon_scale;
    list.draw_texture_rect(GearIcon::texture(),
                           eng::Rect(gear - eng::Vector2(side, side) * 0.5, {side, side}), SETTINGS_INK);
}

}  // namespace game
