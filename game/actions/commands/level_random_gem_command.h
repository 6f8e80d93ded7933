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

/// Raises the level of randomly picked gems of the board.
/// A single-use record made during one action and committed once; its handler is
/// LevelRandomGemCommandHandler.
class LevelRandomGemCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "level_random_gem";

    int64_t amount = 1;
    int64_t trigger_count = 1;
    eng::Vector2 feedback_position = eng::Vector2::unset();

    static std::shared_ptr<LevelRandomGemCommand> make(int64_t amount, int64_t trigger_count,
                                                       ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using LevelRandomGemCommandRef = std::shared_ptr<LevelRandomGemCommand>;

/// Carries out "level_random_gem" commands (LevelRandomGemCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class LevelRandomGemCommandHandler : public TypedCommandHandler<LevelRandomGemCommand> {
protected:
    ActionValue _commit(const LevelRandomGemCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
