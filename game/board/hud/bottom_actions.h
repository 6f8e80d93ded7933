#pragma once

#include "engine/core/signal.h"
#include "engine/ui/widget.h"

namespace game {

class EarlyFinishButton;

/// The row of controls under the board: the round drop button, the bag button (replaced by the
/// hold-to-finish button after a round's first launch) and the settings button. Passive: it
/// shows the states the play screen gives it and reports presses as signals. Node
/// "UI/BottomActions"; its buttons live under "DropAllButton".
class BottomActions : public eng::Widget {
public:
    BottomActions();

    /// Disabling also clears `bag_enabled`. The drop button stays pressable; only
    /// `drop_all_pressed` is gated.
    void set_drop_enabled(bool enabled);
    void set_bag_enabled(bool enabled);
    void set_early_finish_mode(bool active, bool animate = true);
    void set_early_finish_available(bool available);
    void set_early_finish_waiting(bool waiting);
    void show_early_finish_coachmark();
    void pulse_bag_icon();

    bool is_drop_enabled() const { return _drop_enabled; }
    /// The bag button takes presses: bag enabled and not in early-finish mode.
    bool is_bag_button_enabled() const { return _bag_enabled && !_early_finish_mode; }
    bool is_early_finish_mode() const { return _early_finish_mode; }
    EarlyFinishButton* early_finish_button() const { return _early_finish; }
    /// Canvas centres; in early-finish mode the bag centre is the early-finish button's.
    eng::Vector2 get_bag_button_center() const;
    eng::Vector2 get_drop_button_center() const;
    int64_t bag_pulse_count() const { return _bag_pulses; }

    /// Presses, as the touch targets report them (and tests drive them).
    void press_drop();
    void press_bag();
    void press_settings();

    eng::Signal<> drop_all_pressed;
    eng::Signal<> drop_tapped;
    eng::Signal<> edit_requested;
    eng::Signal<> settings_requested;
    eng::Signal<> early_finish_hold_started;
    eng::Signal<> early_finish_hold_cancelled;
    eng::Signal<> early_finish_hold_completed;

    void draw(eng::DrawList& list) override;
    void gui_input(const eng::InputEvent& event) override;

protected:
    void on_ready() override;

private:
    eng::Rect2 _drop_rect() const;
    eng::Rect2 _bag_rect() const;
    eng::Rect2 _settings_rect() const;

    EarlyFinishButton* _early_finish = nullptr;
    bool _drop_enabled = false;
    bool _bag_enabled = false;
    bool _early_finish_mode = false;
    int64_t _bag_pulses = 0;
};

}  // namespace game
