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
#include "game/items/peg_item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Redraws the peg that holds an item.
/// A single-use record made during one action and committed once; its handler is
/// RefreshPegItemCommandHandler.
class RefreshPegItemCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "refresh_peg_item";

    std::shared_ptr<PegItem> peg_item = nullptr;

    static std::shared_ptr<RefreshPegItemCommand> make(std::shared_ptr<PegItem> peg_item,
                                                       ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using RefreshPegItemCommandRef = std::shared_ptr<RefreshPegItemCommand>;

/// Carries out "refresh_peg_item" commands (RefreshPegItemCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class RefreshPegItemCommandHandler : public TypedCommandHandler<RefreshPegItemCommand> {
protected:
    ActionValue _commit(const RefreshPegItemCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
