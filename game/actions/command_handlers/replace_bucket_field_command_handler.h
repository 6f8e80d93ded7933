#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/replace_bucket_field_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "replace_bucket_field" commands (ReplaceBucketFieldCommand) on the dispatcher's runtime;
/// stateless, one per dispatcher.
class ReplaceBucketFieldCommandHandler : public TypedCommandHandler<ReplaceBucketFieldCommand> {
protected:
    ActionValue _commit(const ReplaceBucketFieldCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
