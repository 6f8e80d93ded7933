#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/consume_escape_pod_bucket_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "consume_escape_pod_bucket" commands (ConsumeEscapePodBucketCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class ConsumeEscapePodBucketCommandHandler : public TypedCommandHandler<ConsumeEscapePodBucketCommand> {
protected:
    ActionValue _commit(const ConsumeEscapePodBucketCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
