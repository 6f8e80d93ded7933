#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/mark_bucket_multiplier_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "mark_bucket_multiplier" commands (MarkBucketMultiplierCommand) on the dispatcher's runtime;
/// stateless, one per dispatcher.
class MarkBucketMultiplierCommandHandler : public TypedCommandHandler<MarkBucketMultiplierCommand> {
protected:
    ActionValue _commit(const MarkBucketMultiplierCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
