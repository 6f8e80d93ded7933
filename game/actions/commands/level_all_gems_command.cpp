/*
 * Brings the board's gems to one level in a single commit. The handler walks the gem pegs, works
 * out a new level for each from the target and the run's extra gain, and writes it through the
 * action services. The returned gains are summed, recorded once after the loop, and decide whether
 * text appears.
 */
#include "game/actions/commands/level_all_gems_command.h"

#include <algorithm>
#include <utility>

#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/itemtext/feedback_text.h"

namespace game {

std::shared_ptr<LevelAllGemsCommand> LevelAllGemsCommand::make(int64_t target_level, ActionSourceRef source) {
    auto command = std::make_shared<LevelAllGemsCommand>();
    command->target_level = target_level;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& LevelAllGemsCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"target_level", &LevelAllGemsCommand::target_level, READ_AND_DESCRIBE},
        {"feedback_position", &LevelAllGemsCommand::feedback_position},
    };
    return fields;
}

ActionValue LevelAllGemsCommandHandler::_commit(const LevelAllGemsCommandRef& command,
                                                [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                [[maybe_unused]] const eng::Dictionary& options) {
    // A target of zero or less changes nothing and records nothing.
    if (command->target_level <= 0) {
        return {};
    }
    BoardActionServices* actions = runtime->action_services();
    if (!actions) {
        return {};
    }
    // Asked once before the loop, so every raised gem gets the same extra.
    const int64_t bonus = actions->extra_gem_level_gain(*command);
    const int64_t base = std::max<int64_t>(1, command->target_level);
    int64_t total = 0;
    for (PegActor* peg : actions->get_board_gem_pegs()) {
        std::shared_ptr<PegItem> item = peg ? peg->peg_item() : nullptr;
        if (!item) {
            continue;
        }
        const int64_t old_level = std::max<int64_t>(1, item->level);
        // The bonus goes only to gems below the target. With target 3 and bonus 1, a level 1 gem
        // goes to 4, a level 3 gem stays, and a level 5 gem drops to 3.
        const int64_t new_level = old_level < base ? base + bonus : base;
        if (new_level == old_level) {
            continue;
        }
        // Sums what the service reports, which need not be taken as new_level minus old_level.
        total += actions->set_peg_level(peg, new_level);
        // A lowered gem is written and counted in the sum but sends no upgrade notice.
        if (new_level > old_level) {
            actions->notify_level_item_upgraded(item);
        }
    }
    actions->record_gem_level_gain(total);
    BoardFeedback* feedback = runtime->feedback();
    if (total > 0 && feedback && !command->feedback_position.is_unset()) {
        feedback->show_feedback_text(feedback->tr_feedback(FeedbackText::GEM_LEVEL_UP),
                                     command->feedback_position);
    }
    return {};
}

}  // namespace game
