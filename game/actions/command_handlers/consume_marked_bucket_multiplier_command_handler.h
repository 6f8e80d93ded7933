/*
 * Declares the handler that passes a command's bucket to the bucket field to use up its marked
 * multiplier.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/consume_marked_bucket_multiplier_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "consume_marked_bucket_multiplier" commands (ConsumeMarkedBucketMultiplierCommand) on the
/// dispatcher's runtime; stateless, one per dispatcher.
class ConsumeMarkedBucketMultiplierCommandHandler
    : public TypedCommandHandler<ConsumeMarkedBucketMultiplierCommand> {
protected:
    // The command must name a bucket; one without it is ignored. The frame and options have no
    // influence on the outcome.
    ActionValue _commit(const ConsumeMarkedBucketMultiplierCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
