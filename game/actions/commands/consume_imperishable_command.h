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
#include "game/actions/command_dispatch/command_kind.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/command_dispatch/typed_command_handler.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Spends one imperishable charge of an item.
/// A single-use record made during one action and committed once; its handler is
/// ConsumeImperishableCommandHandler.
class ConsumeImperishableCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "consume_imperishable";
    static constexpr CommandKind KIND = CommandKind::CONSUME_IMPERISHABLE;

    ItemRef target_item = nullptr;
    eng::Vector2 feedback_position = eng::Vector2::unset();
    std::string feedback_text;

    static std::shared_ptr<ConsumeImperishableCommand> make(ItemRef target_item,
                                                            ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using ConsumeImperishableCommandRef = std::shared_ptr<ConsumeImperishableCommand>;

/// Carries out "consume_imperishable" commands (ConsumeImperishableCommand) on the dispatcher's runtime;
/// stateless, one per dispatcher.
class ConsumeImperishableCommandHandler : public TypedCommandHandler<ConsumeImperishableCommand> {
public:
    /// Spends one imperishable charge of `item` and shows it: the peg's look refreshed (the HUD for
    /// any other item), then at `position`, when it is set, `text` (the "spent" text when empty;
    /// none for null) and the shield. Nothing happens when the item has no charge to spend.
    static void spend_charge(CommandRuntime& runtime, const ItemRef& item, eng::Vector2 position,
                             const std::string* text);

protected:
    ActionValue _commit(const ConsumeImperishableCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
