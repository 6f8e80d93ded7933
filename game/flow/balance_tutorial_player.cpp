/*
 * Plays the first-run tutorial for the balance run, at most one action per call, chosen by the
 * step the controller is on. The result says whether something was done; false means the step
 * can't be played at this moment, and a later call looks at everything afresh. Actions go through
 * the board, the edit screen's buttons and the loadout service, and the random choices come from
 * the caller's generator.
 */
#include "game/flow/balance_tutorial_player.h"

#include <cmath>
#include <string>

#include "engine/core/rng.h"
#include "engine/ui/button.h"
#include "game/board/aim/board_aim.h"
#include "game/board/board_scene.h"
#include "game/flow/balance_run.h"
#include "game/flow/intro_tutorial_controller.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/run_loadout_service.h"
#include "game/screens/shop/edit_scene.h"

namespace game {

namespace {

using Step = IntroTutorialController::Step;
using EditTab = GameState::EditTab;

/// A press on a button as the player's finger gives it: nothing while it is disabled.
bool press(eng::Button* button) {
    if (button == nullptr || button->is_disabled()) {
        return false;
    }
    button->pressed.emit();
    return true;
}

bool press_tab(EditScene& edit, EditTab tab) {
    return press(edit.tab_button(static_cast<int>(tab)));
}

/// The edit screen tells the bus about a drop that changed the loadout, and redraws its tab.
void report_loadout_change(EditScene& edit, GameContext& context) {
    context.bus->loadout_changed.emit();
    edit.refresh_current_tab();
}

bool move_a_peg(EditScene& edit, GameContext& context, eng::Rng& rng) {
    RunState& run = *context.state->run_state;
    // With fewer than two slots there is no other place to move to, and the upper bound of the
    // draw below would be negative.
    if (run.peg_layout.empty() || run.total_peg_slots < 2) {
        return false;
    }
    const int64_t from = run.peg_layout.front().position;
    int64_t to = rng.randi_range(0, run.total_peg_slots - 2);
    // Skips the peg's own slot without drawing again. With 5 slots and the peg at 2, a draw of 0
    // or 1 stands, 2 becomes 3 and 3 becomes 4.
    if (to >= from) {
        ++to;
    }
    // A refused move returns before the report, so the bus hears only of changes that were made.
    if (!context.state->loadout->move_or_swap_peg(from, to)) {
        return false;
    }
    report_loadout_change(edit, context);
    return true;
}

bool put_the_first_ball_behind_the_third(EditScene& edit, GameContext& context) {
    RunState& run = *context.state->run_state;
    if (run.equipped_ball_ids.size() < 2) {
        return false;
    }
    // Copied, so the id stays valid while the service rearranges the list it came from.
    const std::string first = run.equipped_ball_ids.front();
    if (!context.state->loadout->move_ball_to_equipped(first, RunLoadoutService::SOURCE_BALL_EQUIPPED, 0,
                                                       2)) {
        return false;
    }
    report_loadout_change(edit, context);
    return true;
}

}  // namespace

bool BalanceTutorialPlayer::play_step(IntroTutorialController& controller, BoardScene& board,
                                      GameContext& context, eng::Rng& rng) {
    // Null when no edit scene is open or the open one is of another type; the edit steps below
    // test it before they dereference it.
    auto* edit = dynamic_cast<EditScene*>(board.get_current_edit_scene());
    switch (controller.step()) {
        case Step::AIM: {
            // Far enough from where the aim stands for the step to see a real move.
            double angle =
                rng.randf_range(-BalanceRun::AIM_SPREAD, BalanceRun::AIM_SPREAD) * BoardAim::MAX_ANGLE;
            // A draw closer than two thresholds is pushed two further away from the current aim.
            // One threshold to the right becomes three, and a draw equal to the aim goes left. The
            // result can lie slightly outside the drawn range.
            if (std::abs(angle - board.aim_angle()) < 2.0 * IntroTutorialController::AIM_DIRTY_THRESHOLD) {
                angle += angle > board.aim_angle() ? 2.0 * IntroTutorialController::AIM_DIRTY_THRESHOLD
                                                   : -2.0 * IntroTutorialController::AIM_DIRTY_THRESHOLD;
            }
            board.set_aim_angle(angle);
            return true;
        }
        case Step::PRESS_DROP:
            if (!board.can_player_drop()) {
                return false;
            }
            board.launch_aimed_ball();
            return true;
        case Step::TAP_BAG:
            if (edit != nullptr) {
                return false;
            }
            board.on_edit_requested();
            // Reads the scene back, so a request that opened nothing does not count as an action.
            return board.get_current_edit_scene() != nullptr;
        case Step::TAP_PEGS_TAB:
            return edit != nullptr && press_tab(*edit, EditTab::PEGS);
        case Step::DRAG_PEG:
            return edit != nullptr && move_a_peg(*edit, context, rng);
        case Step::TAP_BALLS_TAB:
            return edit != nullptr && press_tab(*edit, EditTab::BALLS);
        case Step::ADJUST_BALLS:
            return edit != nullptr && put_the_first_ball_behind_the_third(*edit, context);
        case Step::PROMPT_DONE:
            return edit != nullptr && press(edit->done_button());
        case Step::DONE:
            return false;
    }
    // Reached only for a step value that no case above names.
    return false;
}

}  // namespace game
