#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/items/item.h"
#include "game/items/stat_modifier.h"

namespace game {

class BallActor;
class BallItem;
struct RuleValueModifier;

/// The board's ball controller as the command handlers see it.
class BoardBallServices {
public:
    virtual ~BoardBallServices() = default;

    /// Everything a temporary spawn needs; the defaults are the ones of a plain spawn.
    struct TempSpawn {
        std::shared_ptr<BallItem> ball_item;
        eng::Vector2 target = eng::Vector2::unset();
        eng::Vector2 feedback_position = eng::Vector2::unset();
        std::string feedback_text;
        ItemRef source_item;
        std::vector<StatModifierRef> stat_snapshot;
        std::vector<std::shared_ptr<RuleValueModifier>> rule_value_snapshot;
        std::string split_settlement_source_ball_id;
        std::string generation_kind;
        bool apply_round_generated_regeneration = true;
        bool exclude_multiplier_snapshot = false;
        int64_t source_action_id = 0;
    };

    /// The new ball, or null when it was queued, dropped or no body was free. Not owning.
    virtual BallActor* spawn_temp_ball(const TempSpawn& spawn) = 0;
    /// False for a spike ball or one already teleporting.
    virtual bool teleport_ball_to_top(BallActor* ball, const ItemRef& source_item) = 0;
    /// The global centre of the drop area.
    virtual eng::Vector2 get_board_launch_point() = 0;
    /// What the board knows of its play area, each entry only when the board has that part:
    /// "left" and "right" (the side walls' inner faces, `wall_margin` further in), "top" (the
    /// drop area's top) and "bottom" (90 above the buckets' row). Empty when it knows none.
    virtual eng::Dictionary get_board_play_bounds(double /*wall_margin*/) { return {}; }
};

}  // namespace game
