#pragma once

#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/ui/box_style.h"
#include "engine/ui/widget.h"

namespace eng {
class Button;
class Label;
class Slider;
}  // namespace eng

namespace game {

class BoardPreferences;
class SettingsPanelToggle;

/// The player's settings screen: sound volume, vibration and screen-shake switches, English or
/// Chinese, Reset and Close. Every change is written to "settings.cfg" at once (SettingsStore)
/// and the volume goes straight to the mixer's "SFX" bus. It keeps working while the game is
/// paused. Hosted by the home screen and the play screen, each with its own panel; it builds its
/// own controls, found by their names (`SfxSlider`, `SfxValue`, `VibrationToggle`,
/// `ScreenShakeToggle`, `LangEN`, `LangZh`, `CloseButton`, `ResetButton`). Starts hidden.
class SettingsPanel : public eng::Widget {
public:
    static constexpr double DEFAULT_SFX_VOLUME = 80.0;
    static constexpr bool DEFAULT_VIBRATION_ENABLED = true;
    static constexpr bool DEFAULT_SCREEN_SHAKE_ENABLED = true;
    static constexpr double BTN_PRESS_SCALE = 0.96;
    static constexpr double BTN_PRESS_DURATION = 0.08;
    static constexpr int GRABBER_SIZE = 36;

    SettingsPanel();

    /// Shows the panel with the highlight and the switch texts renewed.
    void show_panel();
    void hide_panel();
    /// {"sfx_volume": real, "vibration": bool, "screen_shake": bool}, read from the controls.
    eng::Dictionary get_preferences() const;

    /// Locales other than "en" and "zh" are ignored.
    void select_locale(const std::string& locale);
    /// Slider 80, both switches on, locale "en"; all four keys written in one write.
    void reset_to_defaults();

    /// Sets the "SFX" bus: muted at 0, else 20·log10(volume / 100) dB (floor −80 dB).
    static void apply_volume(double volume);
    /// The bus level for a slider value, in dB.
    static double volume_to_db(double volume);
    /// 36-px disc: amber inside r − 2.5, a dark brown rim out to r − 0.5, transparent beyond.
    static eng::TextureRef make_grabber_texture();

    /// Where a change is told (with `get_preferences`): the play screens' preferences, the
    /// process-wide settings file's by default. Not owned; it must outlive the panel.
    void set_preferences(BoardPreferences& preferences) { _preferences = &preferences; }

    eng::Signal<> settings_reset;
    /// After the panel hid itself.
    eng::Signal<> close_requested;

    eng::Slider* sfx_slider() const { return _slider; }
    eng::Label* sfx_value() const { return _value; }
    SettingsPanelToggle* vibration_toggle() const { return _vibration; }
    SettingsPanelToggle* screen_shake_toggle() const { return _screen_shake; }
    eng::Button* lang_en() const { return _lang_en; }
    eng::Button* lang_zh() const { return _lang_zh; }
    eng::Button* close_button() const { return _close; }
    eng::Button* reset_button() const { return _reset; }

protected:
    void on_ready() override;

private:
    void build();
    void load_preferences();
    void refresh_texts();
    void refresh_highlight();
    void on_slider_changed(double value);
    void on_toggle_changed(const char* key, bool on);

    BoardPreferences* _preferences;
    eng::Slider* _slider = nullptr;
    // Between the slider's drag start and end: the volume is written when it ends.
    bool _dragging = false;
    eng::Label* _value = nullptr;
    SettingsPanelToggle* _vibration = nullptr;
    SettingsPanelToggle* _screen_shake = nullptr;
    eng::Button* _lang_en = nullptr;
    eng::Button* _lang_zh = nullptr;
    eng::Button* _close = nullptr;
    eng::Button* _reset = nullptr;
    eng::Label* _title = nullptr;
    eng::Label* _sfx_caption = nullptr;
    eng::Label* _vibration_caption = nullptr;
    eng::Label* _shake_caption = nullptr;
    eng::Label* _language_caption = nullptr;
    eng::BoxStyle _selected_style;
    eng::BoxStyle _unselected_style;
    bool _reacting = false;
};

}  // namespace game
