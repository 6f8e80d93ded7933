#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/apply_demon_contract_buckets_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "apply_demon_contract_buckets" commands (ApplyDemonContractBucketsCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class ApplyDemonContractBucketsCommandHandler : public TypedCommandHandler<ApplyDemonContractBucketsCommand> {
protected:
    ActionValue _commit(const ApplyDemonContractBucketsCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
