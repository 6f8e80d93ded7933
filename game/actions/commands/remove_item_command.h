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

/// Removes an owned item from the run.
/// A single-use record made during one action and committed once; its handler is RemoveItemCommandHandler.
class RemoveItemCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "remove_item";

    ItemRef item = nullptr;

    static std::shared_ptr<RemoveItemCommand> make(ItemRef item, ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using RemoveItemCommandRef = std::shared_ptr<RemoveItemCommand>;

/// Carries out "remove_item" commands (RemoveItemCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class RemoveItemCommandHandler : public TypedCommandHandler<RemoveItemCommand> {
protected:
    ActionValue _commit(const RemoveItemCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
