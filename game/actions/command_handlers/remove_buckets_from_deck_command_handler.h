#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/remove_buckets_from_deck_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "remove_buckets_from_deck" commands (RemoveBucketsFromDeckCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class RemoveBucketsFromDeckCommandHandler : public TypedCommandHandler<RemoveBucketsFromDeckCommand> {
protected:
    ActionValue _commit(const RemoveBucketsFromDeckCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
