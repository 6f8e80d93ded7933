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

/// Asks the board's HUD to refresh.
/// A single-use record made during one action and committed once; its handler is RefreshHudCommandHandler.
class RefreshHudCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "refresh_hud";

    bool animate_score = false;

    static std::shared_ptr<RefreshHudCommand> make(bool animate_score = false,
                                                   ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using RefreshHudCommandRef = std::shared_ptr<RefreshHudCommand>;

/// Carries out "refresh_hud" commands (RefreshHudCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class RefreshHudCommandHandler : public TypedCommandHandler<RefreshHudCommand> {
protected:
    ActionValue _commit(const RefreshHudCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
