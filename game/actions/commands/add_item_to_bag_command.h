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

/// Adds a copy of an item definition to the run's bag.
/// A single-use record made during one action and committed once; its handler is AddItemToBagCommandHandler.
class AddItemToBagCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "add_item_to_bag";

    ItemRef item_template = nullptr;
    /// Where the item starts flying to the bag.
    eng::Vector2 feedback_position = eng::Vector2::unset();
    bool show_bag_fly = true;

    static std::shared_ptr<AddItemToBagCommand> make(ItemRef item_template,
                                                     eng::Vector2 feedback_position = eng::Vector2::unset(),
                                                     bool show_bag_fly = true,
                                                     ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using AddItemToBagCommandRef = std::shared_ptr<AddItemToBagCommand>;

/// Carries out "add_item_to_bag" commands (AddItemToBagCommand) on the dispatcher's runtime; stateless, one
/// per dispatcher.
class AddItemToBagCommandHandler : public TypedCommandHandler<AddItemToBagCommand> {
protected:
    ActionValue _commit(const AddItemToBagCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
