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
#include "game/items/ball_item.h"
#include "game/items/item.h"
#include "game/items/rule_value_modifier.h"
#include "game/items/rules/action_value.h"
#include "game/items/stat_modifier.h"

namespace game {

/// Puts a new ball into play; becomes a "spawn_ball" child action first.
/// A single-use record made during one action and committed once; its handler is SpawnBallCommandHandler.
class SpawnBallCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "spawn_ball";

    std::shared_ptr<BallItem> ball_item = nullptr;
    /// Unset: a random start point.
    eng::Vector2 target_position = eng::Vector2::unset();
    eng::Vector2 feedback_position = eng::Vector2::unset();
    std::string feedback_text;
    ItemRef spawn_source_item = nullptr;
    /// "copy", "split" or "".
    std::string generation_kind;
    std::string split_settlement_source_ball_id;
    std::vector<StatModifierRef> launch_stat_snapshot;
    std::vector<std::shared_ptr<RuleValueModifier>> launch_rule_value_snapshot;
    bool is_temp = true;
    bool apply_round_generated_regeneration = true;
    bool exclude_multiplier_snapshot = false;
    /// Unset keeps the ball's own.
    eng::Vector2 initial_velocity = eng::Vector2::unset();
    /// -1 keeps the ball's own.
    double gravity_scale = -1.0;
    /// -1 keeps the ball's own.
    double bounce_multiplier = -1.0;
    bool clone_ball_item_on_commit = false;
    bool drop_when_generation_full = false;
    /// Empty: no launch effect.
    std::string launch_vfx_id;
    eng::Vector2 launch_vfx_position = eng::Vector2(0.0f, 0.0f);
    eng::Dictionary launch_vfx_params;

    static std::shared_ptr<SpawnBallCommand> make(std::shared_ptr<BallItem> ball_item,
                                                  ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using SpawnBallCommandRef = std::shared_ptr<SpawnBallCommand>;

/// Carries out "spawn_ball" commands (SpawnBallCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class SpawnBallCommandHandler : public TypedCommandHandler<SpawnBallCommand> {
protected:
    ActionValue _commit(const SpawnBallCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
