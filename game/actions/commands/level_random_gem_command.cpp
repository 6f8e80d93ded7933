/*
 * Raises gems picked at random, one pick per trigger. The handler takes the board's gem list once,
 * then for each trigger draws an index, applies the same delta to that peg and notifies its item.
 * Draws come from the run's keyed generator when there is a run state, otherwise from the global
 * one. The summed gain is recorded once at the end.
 */
#include "game/actions/commands/level_random_gem_command.h"

#include <utility>

#include "engine/core/rng.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/itemtext/feedback_text.h"

namespace game {

std::shared_ptr<LevelRandomGemCommand> LevelRandomGemCommand::make(int64_t amount, int64_t trigger_count,
                                                                   ActionSourceRef source) {
    auto command = std::make_shared<LevelRandomGemCommand>();
    command->amount = amount;
    command->trigger_count = trigger_count;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& LevelRandomGemCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"amount", &LevelRandomGemCommand::amount, READ_AND_DESCRIBE},
        {"trigger_count", &LevelRandomGemCommand::trigger_count, READ_AND_DESCRIBE},
        {"feedback_position", &LevelRandomGemCommand::feedback_position},
    };
    return fields;
}

ActionValue LevelRandomGemCommandHandler::_commit(const LevelRandomGemCommandRef& command,
                                                  [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                  [[maybe_unused]] const eng::Dictionary& options) {
    // A negative amount passes, but a trigger count below one ends the commit before any feedback.
    if (command->amount == 0 || command->trigger_count <= 0) {
        return {};
    }
    BoardActionServices* actions = runtime->action_services();
    if (!actions) {
        return {};
    }
    // The extra gain is added to every draw: amount 1 with extra 1 and three triggers makes three
    // draws of 2 each.
    const int64_t delta = command->amount + actions->extra_gem_level_gain(*command);
    // Picks are not removed from this list, so one gem can be drawn several times and takes the
    // delta each time.
    const std::vector<PegActor*> gems = actions->get_board_gem_pegs();
    RunState* run_state = runtime->run_state();
    int64_t total = 0;
    // An empty list must not reach the draw, whose upper bound would be -1.
    if (!gems.empty()) {
        for (int64_t i = 0; i < command->trigger_count; ++i) {
            // A new generator per draw, so every draw advances the key's use counter.
            eng::Rng content_rng = run_state ? run_state->make_content_rng("level_random_gem") : eng::Rng(0);
            // Without a run state the Rng(0) above is only a filler and is never drawn from. The
            // reference is rebound on each pass because content_rng lives for one pass.
            eng::Rng& rng = run_state ? content_rng : eng::Rng::global();
            const auto index = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(gems.size()) - 1));
            PegActor* gem = gems[index];
            std::shared_ptr<PegItem> item = gem ? gem->peg_item() : nullptr;
            total += actions->apply_peg_level_delta(gem, delta);
            if (item) {
                actions->notify_level_item_upgraded(item);
            }
        }
    }
    actions->record_gem_level_gain(total);
    BoardFeedback* feedback = runtime->feedback();
    // Shown for every trigger, also when the board holds no gem to raise.
    if (feedback && !command->feedback_position.is_unset()) {
        feedback->show_feedback_text(feedback->tr_feedback(FeedbackText::GEM_LEVEL_UP),
                                     command->feedback_position);
    }
    return {};
}

}  // namespace game
