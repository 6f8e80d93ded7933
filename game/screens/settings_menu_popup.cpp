/*
 * Builds the pause menu once in the constructor and wires it in on_ready; showing and hiding then
 * reuse the same widgets. Mouse and keyboard share one path: input turns Enter or Space into the
 * focused button's pressed signal, whose handler hides the menu and passes the choice on. The
 * popup does not resume the game by itself: pause_and_show saves the earlier pause state and the
 * host calls restore_pause to bring it back.
 */
#include "game/screens/settings_menu_popup.h"

#include "engine/core/input_event.h"
#include "engine/core/translation.h"
#include "engine/scene/stage.h"
#include "engine/ui/box_style.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/screens/button_press_feedback.h"
#include "game/screens/widgets/screen_style.h"

namespace game {

namespace {

constexpr eng::Color INK = ScreenStyle::INK;

eng::Button* menu_button(eng::Widget& parent, const char* name, double y, eng::Color fill, eng::Color text) {
    return ScreenStyle::make_button(parent, name, eng::Rect(48.0, y, 424.0, 88.0), fill, text, 34);
}

}  // namespace

SettingsMenuPopup::SettingsMenuPopup() : eng::Widget("SettingsMenuPopup") {
    place_at_preset(eng::AnchorPreset::FILL_PARENT);

    // The dimmed backdrop is itself a button: a press beside the menu dismisses it.
    _dismiss = make_child<eng::Button>("DismissButton");
    _dismiss->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    const eng::BoxStyle dim = eng::BoxStyle::filled(ScreenStyle::BACKDROP);
    for (auto state : {eng::Button::State::NORMAL, eng::Button::State::HOVER, eng::Button::State::PRESSED}) {
        _dismiss->set_style(state, dim);
    }

    // A panel lays out its children, so the sheet is a sibling drawn behind the buttons.
    auto* window = make_child<eng::Widget>("Window");
    window->set_anchor_preset(eng::AnchorPreset::CENTER);
    // These offsets from the centre give a window of 520 by 660. Child positions count from its
    // top left corner, so buttons 424 wide at x 48 leave 48 on the right too.
    window->set_offset(eng::Side::LEFT, -260.0);
    window->set_offset(eng::Side::RIGHT, 260.0);
    window->set_offset(eng::Side::TOP, -330.0);
    window->set_offset(eng::Side::BOTTOM, 330.0);
    auto* sheet_panel = window->make_child<eng::Panel>("Sheet");
    sheet_panel->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    sheet_panel->set_style(ScreenStyle::sheet());

    _title = window->make_child<eng::Label>("Title");
    _title->set_rect(eng::Rect(0.0, 36.0, 520.0, 64.0));
    _title->set_font_size(46);
    _title->set_bold(true);
    _title->set_font_color(INK);
    _title->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);

    _return_game = menu_button(*window, "ReturnGameButton", 136.0, ScreenStyle::AMBER, INK);
    _settings = menu_button(*window, "SettingsButton", 248.0, ScreenStyle::CREAM, INK);
    _collection = menu_button(*window, "CollectionButton", 360.0, ScreenStyle::CREAM, INK);
    // The gap above this button is 508 - (360 + 88) = 60, against 24 between the others, which
    // sets leaving the round apart.
    _return_home = menu_button(*window, "ReturnHomeButton", 508.0, ScreenStyle::BRICK, ScreenStyle::WHITE);
    hide();
}

void SettingsMenuPopup::on_ready() {
    set_pause_behavior(eng::PauseBehavior::ALWAYS);
    auto hide_then = [this](eng::Signal<>& signal) {
        // Hiding comes before the signal, so a handler that shows the popup again is not undone.
        // The captured reference reaches the member signal itself, not the lambda's parameter, so
        // it stays valid as long as the popup.
        return [this, &signal] {
            hide_popup();
            signal.emit();
        };
    };
    _dismiss->pressed.connect(id(), hide_then(close_requested));
    _return_game->pressed.connect(id(), hide_then(close_requested));
    _settings->pressed.connect(id(), hide_then(settings_selected));
    _collection->pressed.connect(id(), hide_then(collection_selected));
    _return_home->pressed.connect(id(), hide_then(home_requested));
    for (eng::Button* button : {_return_game, _settings, _collection, _return_home}) {
        ButtonPressFeedback::attach(*button, BUTTON_PRESS_SCALE, BUTTON_PRESS_DURATION);
    }
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { refresh_texts(); });
    refresh_texts();
}

void SettingsMenuPopup::refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    _title->set_text(texts.tr("PAUSED"));
    _return_game->set_text(texts.tr("RETURN_TO_GAME"));
    _settings->set_text(texts.tr("SETTINGS"));
    _collection->set_text(texts.tr("COLLECTION"));
    _return_home->set_text(texts.tr("RETURN_HOME"));
}

void SettingsMenuPopup::show_popup() {
    show();
    // Enter or Space then goes back to the game, the least surprising thing a key can do here.
    _focus = _return_game;
}

void SettingsMenuPopup::input(const eng::InputEvent& event) {
    if (event.type != eng::InputEventType::KEY || !event.pressed || event.echo ||
        (event.key != eng::Key::ENTER && event.key != eng::Key::SPACE)) {
        return;
    }
    eng::Button* focused = focused_button();
    if (focused == nullptr || !is_visible_on_stage() || focused->is_disabled()) {
        return;
    }
    // The event is marked as handled before the signal goes out, because a handler may take the
    // popup off its stage.
    get_stage()->set_input_as_handled();
    focused->pressed.emit();
}

eng::Button* SettingsMenuPopup::focused_button() const {
    if (!is_visible()) {
        return nullptr;
    }
    // Hiding does not clear _focus, so the visibility check above is what keeps a hidden menu from
    // reporting a focused button.
    return _focus;
}

void SettingsMenuPopup::hide_popup() {
    hide();
}

void SettingsMenuPopup::pause_and_show(eng::Stage& stage) {
    // The state must be read before the next line overwrites it. If the game was already paused,
    // true is kept and restore_pause leaves it paused.
    _was_paused = stage.is_paused();
    stage.set_paused(true);
    show_popup();
}

void SettingsMenuPopup::restore_pause(eng::Stage& stage) const {
    // The saved state is not cleared, and it is false until pause_and_show has run.
    stage.set_paused(_was_paused);
}

}  // namespace game
