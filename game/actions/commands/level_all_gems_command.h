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

/// Sets every gem of the board towards a target level.
/// A single-use record made during one action and committed once; its handler is LevelAllGemsCommandHandler.
class LevelAllGemsCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "level_all_gems";

    int64_t target_level = 1;
    eng::Vector2 feedback_position = eng::Vector2::unset();

    static std::shared_ptr<LevelAllGemsCommand> make(int64_t target_level, ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using LevelAllGemsCommandRef = std::shared_ptr<LevelAllGemsCommand>;

/// Carries out "level_all_gems" commands (LevelAllGemsCommand) on the dispatcher's runtime; stateless, one
/// per dispatcher.
class LevelAllGemsCommandHandler : public TypedCommandHandler<LevelAllGemsCommand> {
protected:
    ActionValue _commit(const LevelAllGemsCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
