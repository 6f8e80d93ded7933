#pragma once

#include <memory>

#include "engine/core/signal.h"
#include "engine/ui/widget.h"

namespace eng {
class Tween;
}

namespace game {

class EarlyFinishButton;

/// The row of controls under the board: the round drop button flanked by two horns, the bag
/// button (replaced by the hold-to-finish button after a round's first launch) and the settings
/// button. Passive: it shows the states the play screen gives it and reports presses as signals.
/// Node "UI/BottomActions"; its buttons live under "DropAllButton". The button pictures are drawn
/// by the bar itself; their press looks, the horn pulse, the bag pulse and the bag/early-finish
/// switch are tweens owned by the bar (outside the tree the states change without motion).
class BottomActions : public eng::Widget {
public:
    static constexpr double DROP_BUTTON_PRESSED_OFFSET = 4.0;
    static constexpr double DROP_BUTTON_PRESSED_SCALE = 0.985;
    static constexpr double HORN_PRESS_SCALE = 1.4;
    static constexpr double HORN_PRESS_DURATION = 0.1;
    static constexpr double HORN_RELEASE_DURATION = 0.22;
    static constexpr double ICON_PRESS_SCALE = 0.85;
    static constexpr double ICON_PRESS_DURATION = 0.07;
    static constexpr double ICON_RELEASE_DURATION = 0.2;
    static constexpr double ACTION_SWITCH_EXIT_DURATION = 0.12;
    static constexpr double ACTION_SWITCH_ENTER_DURATION = 0.18;
    static constexpr double ACTION_SWITCH_ENTER_DELAY = 0.08;
    static constexpr double ACTION_SWITCH_START_SCALE = 0.65;
    static constexpr double ACTION_SWITCH_OFFSET_Y = 6.0;

    BottomActions();

    /// Disabling also clears `bag_enabled` and releases the drop picture. The drop button stays
    /// pressable; only `drop_all_pressed` is gated.
    void set_drop_enabled(bool enabled);
    void set_bag_enabled(bool enabled);
    /// Nothing when the mode is already `active`; a second request never cuts a running switch.
    void set_early_finish_mode(bool active, bool animate = true);
    void set_early_finish_available(bool available);
    void set_early_finish_waiting(bool waiting);
    void show_early_finish_coachmark();
    /// The bag icon grows to 1.18 and settles back (an item just flew into the bag).
    void pulse_bag_icon();

    bool is_drop_enabled() const { return _drop_enabled; }
    /// The bag button takes presses: bag enabled and not in early-finish mode.
    bool is_bag_button_enabled() const { return _bag_enabled && !_early_finish_mode; }
    bool is_bag_button_visible() const { return _bag_visible; }
    bool is_early_finish_mode() const { return _early_finish_mode; }
    bool is_switch_animating() const;
    /// The hold-to-finish button; its hold signals are the bar's early-finish presses.
    EarlyFinishButton* early_finish_button() const { return _early_finish; }
    /// Canvas centres; in early-finish mode the bag centre is the early-finish button's.
    eng::Vector2 get_bag_button_center() const;
    eng::Vector2 get_drop_button_center() const;
    int64_t bag_pulse_count() const { return _bag_pulses; }
    double get_drop_press_offset() const { return _drop_press_offset; }
    double get_horn_scale() const { return _horn_scale; }
    double get_bag_icon_scale() const { return _bag_icon_scale; }

    /// Presses, as the touch targets report them (and tests drive them): down then up.
    void press_drop();
    void release_drop();
    void press_bag();
    void release_bag();
    void press_settings();
    void release_settings();

    eng::Signal<> drop_all_pressed;
    eng::Signal<> drop_tapped;
    eng::Signal<> edit_requested;
    eng::Signal<> settings_requested;

    void draw(eng::DrawList& list) override;
    void handle_pointer_input(const eng::InputEvent& event) override;

protected:
    void on_ready() override;
    void on_resized() override;

private:
    enum class Pressed { NONE, DROP, BAG, SETTINGS };

    eng::Rect _drop_rect() const;
    eng::Rect _bag_rect() const;
    eng::Rect _settings_rect() const;
    void _apply_bag_state();
    void _pulse_horns();
    /// Animates one icon's scale field (bag or settings) to `to`, replacing its running tween.
    void _tween_icon(double BottomActions::*field, std::shared_ptr<eng::Tween>& slot, double to,
                     double duration, bool back_curve);
    void _place_early_finish_home();

    EarlyFinishButton* _early_finish = nullptr;
    bool _drop_enabled = false;
    bool _bag_enabled = false;
    bool _early_finish_mode = false;
    bool _bag_visible = true;
    int64_t _bag_pulses = 0;
    Pressed _pressed = Pressed::NONE;
    eng::Vector2 _early_finish_home;
    // Drawn looks, written by the tweens.
    double _drop_press_offset = 0.0;
    double _drop_press_scale = 1.0;
    double _horn_scale = 1.0;
    double _bag_icon_scale = 1.0;
    double _settings_icon_scale = 1.0;
    double _bag_switch_scale = 1.0;
    double _bag_switch_alpha = 1.0;
    std::shared_ptr<eng::Tween> _horn_tween;
    std::shared_ptr<eng::Tween> _bag_tween;
    std::shared_ptr<eng::Tween> _settings_tween;
    std::shared_ptr<eng::Tween> _switch_tween;
};

}  // namespace game
