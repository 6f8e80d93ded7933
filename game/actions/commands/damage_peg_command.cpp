/*
 * Lowers a peg's health and, when none is left, has the destroy services remove the peg as a temp
 * destroy credited to a ball. The handler resolves the peg link at commit, writes the new health
 * to the peg's item, refreshes the peg, and only then decides on destruction. The health change is
 * immediate; only the destruction can be deferred.
 */
#include "game/actions/commands/damage_peg_command.h"

#include <algorithm>
#include <utility>

#include "game/actions/board/board_destroy_services.h"
#include "game/actions/board/board_peg_field.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"

namespace game {

std::shared_ptr<DamagePegCommand> DamagePegCommand::make(PegActor* peg, double amount,
                                                         ActionSourceRef source) {
    auto command = std::make_shared<DamagePegCommand>();
    command->peg = peg;
    command->amount = amount;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& DamagePegCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"peg", &DamagePegCommand::peg},
        {"amount", &DamagePegCommand::amount, READ_AND_DESCRIBE},
        {"source_ball", &DamagePegCommand::source_ball},
        {"peg_catalog_id", &DamagePegCommand::peg_catalog_id, DESCRIBE},
    };
    return fields;
}

std::string DamagePegCommand::peg_catalog_id() const {
    PegActor* actor = peg.get();
    auto item = actor ? actor->peg_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

ActionValue DamagePegCommandHandler::_commit(const DamagePegCommandRef& command,
                                             [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                             [[maybe_unused]] const eng::Dictionary& options) {
    PegActor* peg = command->peg.get();
    std::shared_ptr<PegItem> item = peg ? peg->peg_item() : nullptr;
    if (!item) {
        return {};
    }
    // Runs ahead of uses_health and the subtraction, so both work on the synced state; a peg that
    // does not use health leaves here undamaged.
    item->sync_health_state();
    if (!item->uses_health()) {
        return {};
    }
    // The flush commits a queued command again and it runs whole: a peg healed in between takes
    // the amount once more and survives only when its health stays above zero.
    item->health = std::max(0.0, item->health - command->amount);
    // Refreshed before the survival check, so a peg that lives on is updated too.
    if (BoardPegField* pegs = runtime->pegs()) {
        pegs->refresh_peg(peg);
    }
    // The clamp makes any overkill exactly zero: health 3 with amount 5 gives 0 and goes on to
    // destruction, while amount 2 leaves 1 and stops here.
    if (item->health > 0.0) {
        return {};
    }
    if (defer_world_mutation(command, options)) {
        return {};
    }
    if (BoardDestroyServices* destroy = runtime->destroy()) {
        // The peg is passed both as the target and as the source peg, and the final true asks for
        // feedback.
        destroy->destroy_peg_temp_node(peg, PegDestroyEvent::Source::BALL, command->source_item,
                                       command->source_ball.get(), peg, true);
    }
    return {};
}

}  // namespace game
