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
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Gives an item imperishable charges.
/// A single-use record made during one action and committed once; its handler is
/// AddImperishableCommandHandler.
class AddImperishableCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "add_imperishable";

    ItemRef target_item = nullptr;
    int64_t charges = 1;
    eng::Vector2 feedback_position = eng::Vector2::unset();
    std::string feedback_text;

    static std::shared_ptr<AddImperishableCommand> make(ItemRef target_item, int64_t charges,
                                                        ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using AddImperishableCommandRef = std::shared_ptr<AddImperishableCommand>;

/// Carries out "add_imperishable" commands (AddImperishableCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class AddImperishableCommandHandler : public TypedCommandHandler<AddImperishableCommand> {
protected:
    ActionValue _commit(const AddImperishableCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
