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

/// Raises (or lowers) the level of every peg with a tag, minerals by default.
/// A single-use record made during one action and committed once; its handler is LevelMineralsCommandHandler.
class LevelMineralsCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "level_minerals";

    int64_t amount = 1;
    eng::Vector2 feedback_position = eng::Vector2::unset();
    /// An Item::Tag value.
    int64_t target_tag = static_cast<int64_t>(Item::Tag::MINE);

    static std::shared_ptr<LevelMineralsCommand> make(int64_t amount, ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using LevelMineralsCommandRef = std::shared_ptr<LevelMineralsCommand>;

/// Carries out "level_minerals" commands (LevelMineralsCommand) on the dispatcher's runtime; stateless, one
/// per dispatcher.
class LevelMineralsCommandHandler : public TypedCommandHandler<LevelMineralsCommand> {
protected:
    ActionValue _commit(const LevelMineralsCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
