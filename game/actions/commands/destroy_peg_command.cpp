/*
 * Removes a peg through the runtime's destroy services in one of three ways: permanently, for the
 * round, or temporarily. The handler resolves the peg, offers the command for deferral, and then
 * picks the service call from the kind, handing over the source details stored on the command. A
 * deferred command has touched nothing yet, so committing it again repeats no work.
 */
#include "game/actions/commands/destroy_peg_command.h"

#include <string>
#include <utility>

#include "game/actions/board/board_destroy_services.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/peg_item.h"

namespace game {

// Leaves source_kind, source_ball, source_peg, feedback_text and show_feedback at their defaults;
// callers that need others set them on the returned command before it is committed.
std::shared_ptr<DestroyPegCommand> DestroyPegCommand::make(PegActor* peg, DestroyKind kind,
                                                           ActionSourceRef source) {
    auto command = std::make_shared<DestroyPegCommand>();
    command->peg = peg;
    command->kind = kind;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& DestroyPegCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"peg", &DestroyPegCommand::peg},
        {"kind",
         [](const DestroyPegCommand& command) { return std::string(destroy_kind_text(command.kind)); },
         READ_AND_DESCRIBE},
        {"source_kind",
         [](const DestroyPegCommand& command) { return static_cast<int64_t>(command.source_kind); }},
        {"source_ball", &DestroyPegCommand::source_ball},
        {"source_peg", &DestroyPegCommand::source_peg},
        {"feedback_text", &DestroyPegCommand::feedback_text},
        {"show_feedback", &DestroyPegCommand::show_feedback},
        {"peg_catalog_id", &DestroyPegCommand::peg_catalog_id, DESCRIBE},
    };
    return fields;
}

// Looked up through the link on each call, so it gives an empty string once the peg or its item is
// gone.
std::string DestroyPegCommand::peg_catalog_id() const {
    PegActor* actor = peg.get();
    auto item = actor ? actor->peg_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

ActionValue DestroyPegCommandHandler::_commit(const DestroyPegCommandRef& command,
                                              [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                              [[maybe_unused]] const eng::Dictionary& options) {
    PegActor* peg = command->peg.get();
    if (!peg) {
        return {};
    }
    // Must stay ahead of the destroy calls: when this returns true the peg has to be left alone,
    // because the queued command will destroy it on its later commit.
    if (defer_world_mutation(command, options)) {
        return {};
    }
    BoardDestroyServices* destroy = runtime->destroy();
    if (!destroy) {
        return {};
    }
    // The permanent call takes no show_feedback, so that flag matters only for the round and temp
    // kinds; any kind that is neither PERM nor ROUND is treated as temp.
    if (command->kind == DestroyKind::PERM) {
        destroy->destroy_peg_perm_node(peg, command->source_kind, command->source_item,
                                       command->source_ball.get(), command->source_peg.get());
    } else if (command->kind == DestroyKind::ROUND) {
        destroy->destroy_peg_for_round_node(peg, command->source_kind, command->source_item,
                                            command->source_ball.get(), command->source_peg.get(),
                                            command->show_feedback);
    } else {
        destroy->destroy_peg_temp_node(peg, command->source_kind, command->source_item,
                                       command->source_ball.get(), command->source_peg.get(),
                                       command->show_feedback);
    }
    // The result is empty whether the peg was destroyed, deferred or skipped, so callers cannot
    // tell these apart by it.
    return {};
}

}  // namespace game
