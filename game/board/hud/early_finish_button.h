#pragma once

#include "engine/core/signal.h"
#include "engine/ui/widget.h"

namespace game {

/// The hold-to-finish button that takes the bag button's place after a round's first launch:
/// holding it for `hold_duration` seconds while available completes the hold; it then waits for
/// the shot to settle. A child of the bottom bar; passive, the play screen decides availability.
class EarlyFinishButton : public eng::Widget {
public:
    static constexpr double DEFAULT_HOLD_DURATION = 0.8;

    EarlyFinishButton();

    /// While waiting for settlement the value counts as false. Losing availability cancels a hold.
    void set_available(bool value, bool animate = true);
    void set_waiting_for_settlement(bool value);
    void reset_state();
    void show_coachmark();
    void hide_coachmark();

    /// The touch target went down / up (or the pointer left it).
    void press();
    void release();

    bool is_available() const { return _available; }
    bool is_waiting_for_settlement() const { return _waiting; }
    bool is_holding() const { return _holding; }
    bool is_coachmark_visible() const { return _coachmark_visible; }
    double get_hold_progress() const { return _progress; }

    double hold_duration = DEFAULT_HOLD_DURATION;

    eng::Signal<> hold_started;
    eng::Signal<> hold_cancelled;
    eng::Signal<> hold_completed;

    void update(double delta) override;
    void draw(eng::DrawList& list) override;
    void gui_input(const eng::InputEvent& event) override;

private:
    void _cancel_hold(bool emit);

    bool _available = false;
    bool _waiting = false;
    bool _holding = false;
    bool _coachmark_visible = false;
    double _progress = 0.0;
};

}  // namespace game
