/*
 * Builds cash commands and commits them to the round score, then shows a money text for what was
 * granted. The score is changed first because the text needs the sum that call returns. A missing
 * score ends the commit early, while missing feedback costs just the text.
 */
#include "game/actions/commands/add_cash_command.h"

#include <utility>

#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_score.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/core/score_value.h"

namespace game {

std::shared_ptr<AddCashCommand> AddCashCommand::make(double amount, bool capped,
                                                     eng::Vector2 feedback_position, ActionSourceRef source) {
    auto command = std::make_shared<AddCashCommand>();
    command->amount = amount;
    command->capped = capped;
    command->feedback_position = feedback_position;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& AddCashCommand::_fields() const {
    using enum DirectiveField::Use;
    // Built on the first call and shared by later ones; the entries point to members, not to one
    // command's values.
    static const std::vector<DirectiveField> fields{
        {"amount", &AddCashCommand::amount, READ_AND_DESCRIBE},
        {"capped", &AddCashCommand::capped, READ_AND_DESCRIBE},
        {"feedback_position", &AddCashCommand::feedback_position},
    };
    return fields;
}

ActionValue AddCashCommandHandler::_commit(const AddCashCommandRef& command,
                                           [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                           [[maybe_unused]] const eng::Dictionary& options) {
    BoardScore* score = runtime->round_score();
    // Negative amounts pass this test, so -3 goes on to the score.
    if (is_zero_approx(command->amount) || !score) {
        return {};
    }
    const double granted =
        command->capped ? score->add_capped_cash(command->amount) : score->add_uncapped_cash(command->amount);
    const bool has_position = !(command->feedback_position.x == 0.0f && command->feedback_position.y == 0.0f);
    BoardFeedback* feedback = runtime->feedback();
    // The text shows the granted sum, not the requested one: if 10 is asked for and the score
    // returns 4, it shows 4, and a return of about 0 shows nothing.
    if (feedback && !is_zero_approx(granted) && has_position) {
        feedback->emit_money_text(granted, command->feedback_position);
    }
    return {};
}

}  // namespace game
