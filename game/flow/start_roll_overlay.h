#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/signal.h"
#include "engine/time/task.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"

namespace game {

class GameContext;
class RollSlot;

/// The starting roll: deals up to four face-down cards from the deck and turns them to the run's
/// starting balls. Confirm becomes usable when the animation is over and, when the flow asks for
/// it, once the flow reports the play screen behind it ready; then it sends
/// `start_balls_confirmed` on the bus and frees itself.
///
/// Shown by the overlay controller, which owns it through its host until it frees itself or is
/// cleared. Main thread only.
class StartBallRollOverlay : public eng::Widget {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/overlays/start_ball_roll_overlay";
    static constexpr double DEAL_STAGGER = 0.11;
    static constexpr int SLOT_COUNT = 4;
    static constexpr const char* CONFIRM_TEXT_KEY = "Confirm";
    static constexpr double CARD_WIDTH = 160.0;
    static constexpr double CARD_HEIGHT = 340.0;

    StartBallRollOverlay();

    std::shared_ptr<GameContext> context;
    bool wait_for_external_ready = false;
    bool external_ready = false;
    bool roll_animation_done = false;

    /// Stores the run and connects the controls once the overlay is ready.
    void bind(std::shared_ptr<GameContext> run_context);
    /// Shows the overlay and runs the deal (awaitable; the controller does not wait for it).
    eng::Task open();
    void set_confirm_wait_for_external_ready(bool wait) { wait_for_external_ready = wait; }
    /// The flow's ready: confirm is enabled if the animation is over.
    void mark_external_ready();
    /// Disables confirm, plays the exit, sends `start_balls_confirmed` and frees the overlay.
    void confirm();

    /// (n - 1) x 0.11 + 0.34 s for n dealt cards.
    static double deal_wait_seconds(int64_t card_count);
    /// 0.4 + (n - 1) x 0.22 + 0.1 + 0.12 s: until the last card has opened.
    static double spin_wait_seconds(int64_t card_count);

    eng::Button* confirm_button() const;
    RollSlot* slot(int index) const;
    eng::Widget* deck() const;

    /// Sent once the last card has turned.
    eng::Signal<> roll_animation_finished;

protected:
    void on_ready() override;

private:
    void connect_controls();
    void refresh_confirm();
    eng::Task confirm_task();

    bool _connected = false;
    bool _confirming = false;
};

}  // namespace game
