/*
 * Removes a ball through the runtime's destroy services, permanently or temporarily according to
 * the command's kind. The command holds links to the ball and to what caused the removal, and the
 * handler resolves them at commit. Nothing is changed before the deferral check, so a command that
 * is put off can later be committed again from the top.
 */
#include "game/actions/commands/destroy_ball_command.h"

#include <string>
#include <utility>

#include "game/actions/board/board_destroy_services.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/ball_item.h"

namespace game {

// Sets only the target, kind and source; source_kind, source_ball, source_peg and feedback_text
// keep their defaults unless the caller fills them in before the commit.
std::shared_ptr<DestroyBallCommand> DestroyBallCommand::make(BallActor* ball, DestroyKind kind,
                                                             ActionSourceRef source) {
    auto command = std::make_shared<DestroyBallCommand>();
    command->ball = ball;
    command->kind = kind;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& DestroyBallCommand::_fields() const {
    using enum DirectiveField::Use;
    // Built once on the first call and shared by every command of this type, so entries must read
    // from the command they are given and never capture one. The lambdas turn the enum values into
    // plain text or an integer.
    static const std::vector<DirectiveField> fields{
        {"ball", &DestroyBallCommand::ball},
        {"kind",
         [](const DestroyBallCommand& command) { return std::string(destroy_kind_text(command.kind)); },
         READ_AND_DESCRIBE},
        {"source_kind",
         [](const DestroyBallCommand& command) { return static_cast<int64_t>(command.source_kind); }},
        {"source_ball", &DestroyBallCommand::source_ball},
        {"source_peg", &DestroyBallCommand::source_peg},
        {"feedback_text", &DestroyBallCommand::feedback_text},
        {"ball_catalog_id", &DestroyBallCommand::ball_catalog_id, DESCRIBE},
    };
    return fields;
}

std::string DestroyBallCommand::ball_catalog_id() const {
    BallActor* actor = ball.get();
    auto item = actor ? actor->item() : nullptr;
    return item ? item->catalog_id : std::string();
}

ActionValue DestroyBallCommandHandler::_commit(const DestroyBallCommandRef& command,
                                               [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                               [[maybe_unused]] const eng::Dictionary& options) {
    BallActor* ball = command->ball.get();
    // Checked before deferring, so a command with no ball left is dropped and not queued.
    if (!ball) {
        return {};
    }
    if (defer_world_mutation(command, options)) {
        return {};
    }
    BoardDestroyServices* destroy = runtime->destroy();
    if (!destroy) {
        return {};
    }
    if (command->kind == DestroyKind::PERM) {
        destroy->destroy_ball_perm(ball, command->source_kind, command->source_item,
                                   command->source_ball.get(), command->source_peg.get());
    } else {
        // Every kind other than PERM lands here, and only this path passes on feedback_text.
        destroy->destroy_ball_temp(ball, command->feedback_text, command->source_kind, command->source_item,
                                   command->source_ball.get(), command->source_peg.get());
    }
    return {};
}

}  // namespace game
