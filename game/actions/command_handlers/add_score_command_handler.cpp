/*
 * Commits a score amount along one of two paths: the "speed_score" style records attribution and
 * commits a speed score, while other styles commit through the action frame.
 */
#include "game/actions/command_handlers/add_score_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_round_services.h"
#include "game/actions/commands/add_score_command.h"
#include "game/core/score_value.h"

namespace game {

ActionValue AddScoreCommandHandler::_commit(const AddScoreCommandRef& command,
                                            [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                            [[maybe_unused]] const eng::Dictionary& options) {
    // Amounts near zero are dropped before either path, attribution included; negative amounts
    // pass.
    if (is_zero_approx(command->amount)) {
        return {};
    }
    BoardFeedback* feedback = runtime->feedback();
    if (command->feedback_style == "speed_score") {
        // Attribution needs only the round services, so it is recorded even when there is no
        // feedback service to commit the score.
        if (BoardRoundServices* rounds = runtime->rounds()) {
            rounds->record_round_score_attribution_entries(command->score_attribution_entries,
                                                           command->amount);
        }
        if (feedback) {
            feedback->commit_speed_score(command->amount, command->canvas_position);
        }
        // Leaving here keeps the same amount from being committed again by the general path below.
        return {};
    }
    if (feedback) {
        feedback->commit_score_from_frame(command->amount, command->canvas_position, command->is_crit, frame,
                                          command->bypass_bucket_expression);
    }
    return {};
}

}  // namespace game
