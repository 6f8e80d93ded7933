#include "game/actions/command_handlers/add_score_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_round_services.h"
#include "game/actions/commands/add_score_command.h"
#include "game/core/score_value.h"

namespace game {

std::string AddScoreCommandHandler::command_type() const {
    return AddScoreCommand::TYPE;
}

ActionValue AddScoreCommandHandler::commit(const GameplayCommandRef& command,
                                           [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                           [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<AddScoreCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (is_zero_approx(cmd->amount)) {
        return {};
    }
    BoardFeedback* feedback = runtime->feedback();
    if (cmd->feedback_style == "speed_score") {
        if (BoardRoundServices* rounds = runtime->rounds()) {
            rounds->record_round_score_attribution_entries(cmd->score_attribution_entries, cmd->amount);
        }
        if (feedback) {
            feedback->commit_speed_score(cmd->amount, cmd->canvas_position);
        }
        return {};
    }
    if (feedback) {
        feedback->commit_score_from_frame(cmd->amount, cmd->canvas_position, cmd->is_crit, frame,
                                          cmd->bypass_bucket_expression);
    }
    return {};
}

}  // namespace game
