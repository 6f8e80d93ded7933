/*
 * Keeps one bool and redraws the whole button from it. A press goes through set_on, which stops
 * when the value is unchanged; otherwise set_on_no_signal stores the value and redraws, and
 * `toggled` goes out last. Listeners therefore find the new state and look already in place.
 */
#include "game/screens/settings_panel_toggle.h"

#include "engine/core/translation.h"
#include "engine/ui/box_style.h"
#include "engine/ui/panel.h"

namespace game {

namespace {

const eng::Color TRACK_ON(0.96, 0.68, 0.14, 1.0);
const eng::Color TRACK_OFF(0.55, 0.50, 0.44, 1.0);
const eng::Color TEXT_DARK(0.12, 0.09, 0.07, 1.0);

eng::BoxStyle track_style(eng::Color color) {
    eng::BoxStyle style = eng::BoxStyle::filled(color, 26.0);
    style.border_color = eng::Color(0.12, 0.09, 0.07, 1.0);
    style.set_border_width_all(3.0);
    style.set_content_margins(16.0, 0.0, 16.0, 0.0);
    return style;
}

}  // namespace

SettingsPanelToggle::SettingsPanelToggle(std::string name) : eng::Button(std::move(name)) {
    _knob = make_child<eng::Panel>("Knob");
    eng::BoxStyle knob = eng::BoxStyle::filled(eng::Color(0.99, 0.97, 0.92, 1.0), 18.0);
    knob.border_color = TEXT_DARK;
    knob.set_border_width_all(3.0);
    _knob->set_style(knob);
    _knob->set_pointer_filter(eng::PointerFilter::IGNORE);
    label().set_font_size(24);
    label().set_bold(true);
    pressed.connect(id(), [this] { set_on(!_on); });
    // Comes after the knob is made, since refresh_look places it. Without this call the button
    // would stay without text and track until the first change.
    refresh_look();
}

void SettingsPanelToggle::set_on_no_signal(bool on) {
    _on = on;
    refresh_look();
}

void SettingsPanelToggle::set_on(bool on) {
    // A repeated value ends here, so a listener that hands the value it was just given back to
    // set_on does not start a loop.
    if (on == _on) {
        return;
    }
    set_on_no_signal(on);
    toggled.emit(_on);
}

void SettingsPanelToggle::refresh_look() {
    set_text(eng::Translation::instance().tr(_on ? "ON" : "OFF"));
    label().set_horizontal_alignment(_on ? eng::HorizontalAlignment::LEFT : eng::HorizontalAlignment::RIGHT);
    const eng::Color track = _on ? TRACK_ON : TRACK_OFF;
    for (auto state : {State::NORMAL, State::HOVER, State::PRESSED}) {
        set_style(state, track_style(track));
        set_font_color(state, _on ? TEXT_DARK : eng::Color(0.98, 0.96, 0.90, 1.0));
    }
    // Knob: right end when on (offsets -42..-6), left end when off (6..42).
    const double anchor = _on ? 1.0 : 0.0;
    // Both side anchors sit on the same end, so the offsets alone set the width: -6 - (-42) = 36
    // and 42 - 6 = 36. On a track 120 wide the knob spans 78 to 114 when on and 6 to 42 when off.
    _knob->set_anchor(eng::Side::LEFT, anchor);
    _knob->set_anchor(eng::Side::RIGHT, anchor);
    _knob->set_anchor(eng::Side::TOP, 0.5);
    _knob->set_anchor(eng::Side::BOTTOM, 0.5);
    _knob->set_offset(eng::Side::LEFT, _on ? -42.0 : 6.0);
    _knob->set_offset(eng::Side::RIGHT, _on ? -6.0 : 42.0);
    _knob->set_offset(eng::Side::TOP, -18.0);
    _knob->set_offset(eng::Side::BOTTOM, 18.0);
}

}  // namespace game
