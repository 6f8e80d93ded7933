#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/queue_relay_chain_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "queue_relay_chain" commands (QueueRelayChainCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class QueueRelayChainCommandHandler : public TypedCommandHandler<QueueRelayChainCommand> {
protected:
    ActionValue _commit(const QueueRelayChainCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
