/*
 * Builds the settings controls in the constructor, fills them from the settings file in on_ready
 * and only then starts reacting to them. A change by the player runs from the control's signal to
 * a handler that writes the file, sets the mixer for the volume, and tells listeners through
 * _preferences. The controls hold the current values, and get_preferences reads them back from
 * there. Language takes its own path through select_locale, which updates the translation, the
 * file and the texts.
 */
#include "game/screens/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.h"
#include "engine/core/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "game/core/audio_bus_setup.h"
#include "game/screens/button_press_feedback.h"
#include "game/screens/settings_file_board_preferences.h"
#include "game/screens/settings_panel_toggle.h"
#include "game/screens/settings_store.h"
#include "game/screens/widgets/screen_style.h"

namespace game {

namespace {

constexpr eng::Color INK = ScreenStyle::INK;
constexpr eng::Color AMBER = ScreenStyle::AMBER;
constexpr const char* SUPPORTED_LOCALES[] = {"en", "zh"};

// Compares whole strings, so "zh" passes and "zh_CN" does not. refresh_highlight is looser and
// accepts any locale that starts with "zh".
bool is_supported(const std::string& locale) {
    return std::any_of(std::begin(SUPPORTED_LOCALES), std::end(SUPPORTED_LOCALES),
                       [&locale](const char* known) { return locale == known; });
}

// The label starts without text: refresh_texts fills the translated captions, and the volume
// handlers fill the number.
eng::Label* caption(eng::Widget& parent, const char* name, eng::Rect rect, int size) {
    auto* label = parent.make_child<eng::Label>(name);
    label->set_rect(rect);
    label->set_font_size(size);
    label->set_bold(true);
    label->set_font_color(INK);
    label->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    return label;
}

}  // namespace

// Any open play screen follows the panel at once: they listen to the same preferences.
SettingsPanel::SettingsPanel()
    : eng::Widget("SettingsPanel"), _preferences(&SettingsFileBoardPreferences::shared()) {
    // Building here means the accessors return real controls before on_ready has run, though the
    // stored values are not in them until then.
    build();
    hide();
}

void SettingsPanel::build() {
    place_at_preset(eng::AnchorPreset::FILL_PARENT);

    auto* backdrop = make_child<eng::Panel>("Backdrop");
    backdrop->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    backdrop->set_style(eng::BoxStyle::filled(ScreenStyle::BACKDROP));

    // A panel lays out its children, so the sheet is a sibling drawn behind the controls.
    auto* window = make_child<eng::Widget>("Window");
    window->set_anchor_preset(eng::AnchorPreset::CENTER);
    // The window is 560 by 780 around the centre, and the rectangles below count from its top left
    // corner. Content runs from x 48 to 512, which leaves 48 on both sides.
    window->set_offset(eng::Side::LEFT, -280.0);
    window->set_offset(eng::Side::RIGHT, 280.0);
    window->set_offset(eng::Side::TOP, -390.0);
    window->set_offset(eng::Side::BOTTOM, 390.0);
    auto* sheet_panel = window->make_child<eng::Panel>("Sheet");
    sheet_panel->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    sheet_panel->set_style(ScreenStyle::sheet());

    auto* header = window->make_child<eng::Panel>("Header");
    header->set_rect(eng::Rect(0.0, 0.0, 560.0, 104.0));
    eng::BoxStyle band = eng::BoxStyle::filled(AMBER);
    band.corner_radius[eng::BoxStyle::TOP_LEFT] = 28.0;
    band.corner_radius[eng::BoxStyle::TOP_RIGHT] = 28.0;
    band.border_color = INK;
    band.border_width[static_cast<int>(eng::Side::BOTTOM)] = 4.0;
    header->set_style(band);
    _title = caption(*window, "Title", eng::Rect(0.0, 18.0, 560.0, 68.0), 44);
    _title->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);

    _sfx_caption = caption(*window, "SfxCaption", eng::Rect(48.0, 134.0, 320.0, 48.0), 30);
    _value = caption(*window, "SfxValue", eng::Rect(392.0, 134.0, 120.0, 48.0), 30);
    _value->set_horizontal_alignment(eng::HorizontalAlignment::RIGHT);
    _value->set_font_color(ScreenStyle::MUTED_INK);

    _slider = window->make_child<eng::Slider>("SfxSlider");
    _slider->set_rect(eng::Rect(48.0, 192.0, 464.0, 48.0));
    // The range is a percentage: apply_volume and volume_to_db divide by 100, so a change here
    // must be made there as well.
    _slider->set_range(0.0, 100.0);
    // Unsnapped: the value is kept as dragged and shown cut to a whole number.
    _slider->set_step(0.0);
    eng::BoxStyle track = eng::BoxStyle::filled(ScreenStyle::TAN, 9.0);
    track.border_color = INK;
    track.set_border_width_all(2.0);
    _slider->set_track_style(track);
    _slider->set_fill_style(eng::BoxStyle::filled(AMBER, 9.0));
    _slider->set_grabber_texture(make_grabber_texture());

    _vibration_caption = caption(*window, "VibrationCaption", eng::Rect(48.0, 282.0, 320.0, 56.0), 30);
    _vibration = window->make_child<SettingsPanelToggle>("VibrationToggle");
    _vibration->set_rect(eng::Rect(380.0, 280.0, 132.0, 60.0));
    _shake_caption = caption(*window, "ScreenShakeCaption", eng::Rect(48.0, 366.0, 320.0, 56.0), 30);
    _screen_shake = window->make_child<SettingsPanelToggle>("ScreenShakeToggle");
    _screen_shake->set_rect(eng::Rect(380.0, 364.0, 132.0, 60.0));

    _language_caption = caption(*window, "LanguageCaption", eng::Rect(48.0, 452.0, 464.0, 48.0), 30);
    // The fills given to the two language buttons are more than a first look: on_ready copies this
    // one as the selected style and that of LangZh as the unselected one.
    _lang_en = ScreenStyle::make_button(*window, "LangEN", eng::Rect(48.0, 508.0, 220.0, 76.0), AMBER,
                                        ScreenStyle::WHITE);
    // Each language is named in its own script, so refresh_texts leaves both names alone when the
    // locale changes.
    _lang_en->set_text("English");
    _lang_zh = ScreenStyle::make_button(*window, "LangZh", eng::Rect(292.0, 508.0, 220.0, 76.0),
                                        ScreenStyle::CREAM, INK);
    _lang_zh->set_text("中文");

    _reset = ScreenStyle::make_button(*window, "ResetButton", eng::Rect(48.0, 652.0, 220.0, 84.0),
                                      ScreenStyle::CREAM, INK);
    _close = ScreenStyle::make_button(*window, "CloseButton", eng::Rect(292.0, 652.0, 220.0, 84.0),
                                      ScreenStyle::GREEN, ScreenStyle::WHITE);
}

void SettingsPanel::on_ready() {
    set_pause_behavior(eng::PauseBehavior::ALWAYS);
    // Both styles must be copied before the first refresh_highlight, which overwrites them. With a
    // Chinese locale, a later copy would pick them up swapped.
    _selected_style = _lang_en->get_style(eng::Button::State::NORMAL);
    _unselected_style = _lang_zh->get_style(eng::Button::State::NORMAL);

    // Values are loaded before the signals are connected, so filling the controls cannot write the
    // file again.
    load_preferences();
    // Loading sets the slider without a signal, so on_slider_changed does not run and the stored
    // volume has to be sent to the mixer here.
    apply_volume(_slider->get_value());

    _slider->value_changed.connect(id(), [this](double value) { on_slider_changed(value); });
    _slider->drag_started.connect(id(), [this] { _dragging = true; });
    _slider->drag_ended.connect(id(), [this](bool changed) {
        _dragging = false;
        // Covers the writes that on_slider_changed skipped during the drag; a drag that ends
        // without a change leaves the file untouched.
        if (changed && _reacting) {
            SettingsStore::write_value(SettingsStore::KEY_SFX_VOLUME, _slider->get_value());
        }
    });
    _vibration->toggled.connect(id(),
                                [this](bool on) { on_toggle_changed(SettingsStore::KEY_VIBRATION, on); });
    _screen_shake->toggled.connect(
        id(), [this](bool on) { on_toggle_changed(SettingsStore::KEY_SCREEN_SHAKE, on); });
    _lang_en->pressed.connect(id(), [this] { select_locale("en"); });
    _lang_zh->pressed.connect(id(), [this] { select_locale("zh"); });
    _reset->pressed.connect(id(), [this] { reset_to_defaults(); });
    _close->pressed.connect(id(), [this] {
        hide_panel();
        close_requested.emit();
    });
    ButtonPressFeedback::attach(*_close, BTN_PRESS_SCALE, BTN_PRESS_DURATION);
    ButtonPressFeedback::attach(*_reset, BTN_PRESS_SCALE, BTN_PRESS_DURATION);
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { refresh_texts(); });
    refresh_texts();
    // Set last: until now the slider and toggle handlers return at once, so nothing during set-up
    // is taken for a change by the player.
    _reacting = true;
}

void SettingsPanel::load_preferences() {
    eng::ConfigFile config;
    double volume = DEFAULT_SFX_VOLUME;
    bool vibration = DEFAULT_VIBRATION_ENABLED;
    bool shake = DEFAULT_SCREEN_SHAKE_ENABLED;
    // If the file cannot be loaded, the three defaults above stand. If it can, each value falls
    // back separately, so one bad entry does not discard the others.
    if (SettingsStore::load(config)) {
        const eng::Variant stored_volume =
            config.get_value(SettingsStore::SECTION, SettingsStore::KEY_SFX_VOLUME, DEFAULT_SFX_VOLUME);
        // The type is checked as well as the presence: a stored text such as "50" is not a number
        // and gives 80.
        volume = stored_volume.is_number() ? stored_volume.as_float() : DEFAULT_SFX_VOLUME;
        const eng::Variant stored_vibration =
            config.get_value(SettingsStore::SECTION, SettingsStore::KEY_VIBRATION);
        // Anything that is not a bool, including a missing value, gives the default, so a switch
        // turned off on purpose stays apart from one never stored.
        vibration = stored_vibration.is_bool() ? stored_vibration.as_bool() : DEFAULT_VIBRATION_ENABLED;
        const eng::Variant stored_shake =
            config.get_value(SettingsStore::SECTION, SettingsStore::KEY_SCREEN_SHAKE);
        shake = stored_shake.is_bool() ? stored_shake.as_bool() : DEFAULT_SCREEN_SHAKE_ENABLED;
    }
    _slider->set_value_no_signal(volume);
    // The silent setter leaves the label alone, so it is set here. The cast drops the fraction:
    // 79.9 shows as "79".
    _value->set_text(std::to_string(static_cast<int64_t>(_slider->get_value())));
    _vibration->set_on_no_signal(vibration);
    _screen_shake->set_on_no_signal(shake);
}

void SettingsPanel::show_panel() {
    show();
    refresh_texts();
}

void SettingsPanel::hide_panel() {
    hide();
}

// The locale is not included, so listeners on settings_changed hear of feedback settings only.
eng::Dictionary SettingsPanel::get_preferences() const {
    eng::Dictionary preferences;
    preferences[SettingsStore::KEY_SFX_VOLUME] = _slider->get_value();
    preferences[SettingsStore::KEY_VIBRATION] = _vibration->is_on();
    preferences[SettingsStore::KEY_SCREEN_SHAKE] = _screen_shake->is_on();
    return preferences;
}

void SettingsPanel::on_slider_changed(double value) {
    if (!_reacting) {
        return;
    }
    _value->set_text(std::to_string(static_cast<int64_t>(value)));
    // A drag moves the value every frame: the file is written once, when it ends.
    if (!_dragging) {
        SettingsStore::write_value(SettingsStore::KEY_SFX_VOLUME, value);
    }
    apply_volume(value);
    _preferences->settings_changed.emit(get_preferences());
}

void SettingsPanel::on_toggle_changed(const char* key, bool on) {
    if (!_reacting) {
        return;
    }
    // The file is written before listeners are told, so one that loads it again finds the new
    // value. The signal carries all three preferences, not just the one that changed.
    SettingsStore::write_value(key, on);
    _preferences->settings_changed.emit(get_preferences());
}

void SettingsPanel::select_locale(const std::string& locale) {
    if (!is_supported(locale)) {
        return;
    }
    eng::Translation::instance().set_locale(locale);
    SettingsStore::write_value(SettingsStore::KEY_LOCALE, locale);
    // Called directly so that the texts and highlight are renewed whether or not set_locale
    // reports a change. Running it twice does no harm, as it only sets texts and looks.
    refresh_texts();
}

void SettingsPanel::reset_to_defaults() {
    _slider->set_value(DEFAULT_SFX_VOLUME);
    _vibration->set_on(DEFAULT_VIBRATION_ENABLED);
    _screen_shake->set_on(DEFAULT_SCREEN_SHAKE_ENABLED);
    select_locale("en");

    eng::Dictionary values;
    // The values are read back from the controls and the translation, so the file matches what the
    // panel shows.
    values[SettingsStore::KEY_SFX_VOLUME] = _slider->get_value();
    values[SettingsStore::KEY_VIBRATION] = _vibration->is_on();
    values[SettingsStore::KEY_SCREEN_SHAKE] = _screen_shake->is_on();
    values[SettingsStore::KEY_LOCALE] = eng::Translation::instance().get_locale();
    SettingsStore::write(values);

    // Sets the bus even when the slider already stood at 80 and had no change to report.
    apply_volume(_slider->get_value());
    settings_reset.emit();
    // Sent once everything is back to its default, so this last message holds the complete final
    // state.
    _preferences->settings_changed.emit(get_preferences());
}

void SettingsPanel::refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    _title->set_text(texts.tr("SETTINGS"));
    _sfx_caption->set_text(texts.tr("SFX_VOLUME"));
    _vibration_caption->set_text(texts.tr("VIBRATION"));
    _shake_caption->set_text(texts.tr("SCREEN_SHAKE"));
    _language_caption->set_text(texts.tr("LANGUAGE"));
    _reset->set_text(texts.tr("RESET"));
    _close->set_text(texts.tr("CLOSE"));
    _vibration->refresh_look();
    _screen_shake->refresh_look();
    refresh_highlight();
}

void SettingsPanel::refresh_highlight() {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "zh" and "zh_TW" count as Chinese, and any other locale highlights English.
    const bool chinese = eng::Translation::instance().get_locale().rfind("zh", 0) == 0;
    eng::Button* selected = chinese ? _lang_zh : _lang_en;
    eng::Button* other = chinese ? _lang_en : _lang_zh;
    // All three states get the same style, so hovering or pressing does not hide which language is
    // selected.
    for (auto state : {eng::Button::State::NORMAL, eng::Button::State::HOVER, eng::Button::State::PRESSED}) {
        selected->set_style(state, _selected_style);
        selected->set_font_color(state, eng::Color());
        other->set_style(state, _unselected_style);
        other->set_font_color(state, INK);
    }
}

double SettingsPanel::volume_to_db(double volume) {
    const double linear = std::clamp(volume / 100.0, 0.0, 1.0);
    // A volume of 100 gives 0 dB, 50 about -6 dB and 80 about -1.9 dB. The lower bound of 0.0001
    // keeps log10 away from zero, where it would be minus infinity, and gives -80 dB.
    return 20.0 * std::log10(std::max(linear, 0.0001));
}

void SettingsPanel::apply_volume(double volume) {
    eng::Mixer* mixer = eng::Mixer::shared();
    // Without a mixer or a usable bus the call does nothing, and the slider and file still keep
    // the volume.
    if (mixer == nullptr) {
        return;
    }
    const int bus = AudioBusSetup::ensure_sfx_bus(*mixer);
    if (bus < 0) {
        return;
    }
    const double linear = std::clamp(volume / 100.0, 0.0, 1.0);
    // The mute is needed because the -80 dB floor is very quiet but not silence. The clamp matches
    // volume_to_db, so a negative volume is muted as well.
    mixer->set_bus_mute(bus, linear <= 0.0);
    mixer->set_bus_volume_db(bus, volume_to_db(volume));
}

eng::TextureRef SettingsPanel::make_grabber_texture() {
    auto texture = std::make_shared<eng::Texture>(GRABBER_SIZE, GRABBER_SIZE);
    const double radius = GRABBER_SIZE / 2.0;
    for (int y = 0; y < GRABBER_SIZE; ++y) {
        for (int x = 0; x < GRABBER_SIZE; ++x) {
            // Adding 0.5 measures from the pixel's centre, which keeps the disc symmetrical in a
            // texture of even size.
            const double dx = x + 0.5 - radius;
            const double dy = y + 0.5 - radius;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // With size 36 the radius is 18, so amber ends at 15.5 and the rim at 17.5. Along row
            // 18, pixel 0 lies about 17.51 from the centre and is left unset, pixels 1 and 2 are
            // rim, and pixel 3 at about 14.51 is amber.
            if (distance < radius - 2.5) {
                texture->set_pixel(x, y, AMBER);
            } else if (distance < radius - 0.5) {
                texture->set_pixel(x, y, INK);
            }
        }
    }
    return texture;
}

}  // namespace game
