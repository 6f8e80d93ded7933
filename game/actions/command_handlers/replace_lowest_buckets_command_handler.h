#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/replace_lowest_buckets_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "replace_lowest_buckets" commands (ReplaceLowestBucketsCommand) on the dispatcher's runtime;
/// stateless, one per dispatcher.
class ReplaceLowestBucketsCommandHandler : public TypedCommandHandler<ReplaceLowestBucketsCommand> {
protected:
    ActionValue _commit(const ReplaceLowestBucketsCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
