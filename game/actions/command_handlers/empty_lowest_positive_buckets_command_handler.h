#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/empty_lowest_positive_buckets_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "empty_lowest_positive_buckets" commands (EmptyLowestPositiveBucketsCommand) on the
/// dispatcher's runtime; stateless, one per dispatcher.
class EmptyLowestPositiveBucketsCommandHandler
    : public TypedCommandHandler<EmptyLowestPositiveBucketsCommand> {
protected:
    ActionValue _commit(const EmptyLowestPositiveBucketsCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
