#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/command_handler.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/command_dispatch/typed_command_handler.h"
#include "game/items/destroy_request.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Spends the imperishable charge that a guard rule used to block a destroy request.
/// A single-use record made during one action and committed once; its handler is
/// ConsumeImperishableGuardCommandHandler.
class ConsumeImperishableGuardCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "consume_imperishable_guard";

    ItemRef target_item = nullptr;
    /// Not read: the guard rule has marked it already.
    std::shared_ptr<DestroyRequest> request = nullptr;
    eng::Vector2 feedback_position = eng::Vector2::unset();

    static std::shared_ptr<ConsumeImperishableGuardCommand> make(ItemRef target_item,
                                                                 std::shared_ptr<DestroyRequest> request,
                                                                 ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using ConsumeImperishableGuardCommandRef = std::shared_ptr<ConsumeImperishableGuardCommand>;

/// Carries out "consume_imperishable_guard" commands (ConsumeImperishableGuardCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class ConsumeImperishableGuardCommandHandler : public TypedCommandHandler<ConsumeImperishableGuardCommand> {
protected:
    ActionValue _commit(const ConsumeImperishableGuardCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
