#pragma once

namespace game {

/// The names of the gameplay action types. Rules bind to these names (RuleBinding), the board
/// and the resolver raise actions with them; comparing against the constants keeps a typo from
/// silently making a binding that never runs. Stateless.
class ActionType {
public:
    ActionType() = delete;

    static constexpr const char* PEG_HIT = "peg_hit";
    static constexpr const char* PEG_DAMAGE = "peg_damage";
    static constexpr const char* PEG_DESTROY_REQUEST = "peg_destroy_request";
    static constexpr const char* PEG_DESTROY = "peg_destroy";
    static constexpr const char* TRANSFORM_PEG = "transform_peg";
    static constexpr const char* PLAYER_LAUNCH_READY = "player_launch_ready";
    static constexpr const char* BALL_ROLL = "ball_roll";
    static constexpr const char* BALL_DROP_VELOCITY_READY = "ball_drop_velocity_ready";
    static constexpr const char* BALL_DESTROY_REQUEST = "ball_destroy_request";
    static constexpr const char* BALL_DESTROY = "ball_destroy";
    static constexpr const char* SPAWN_BALL = "spawn_ball";
    static constexpr const char* REFIRE_BALL = "refire_ball";
    static constexpr const char* BALL_DROPPED = "ball_dropped";
    static constexpr const char* BALL_GENERATED = "ball_generated";
    static constexpr const char* BALL_SCORED = "ball_scored";
    static constexpr const char* BUCKET_LAND = "bucket_land";
    static constexpr const char* DESTROY_PAYOUT = "destroy_payout";
    static constexpr const char* CASH_GAIN = "cash_gain";
    static constexpr const char* MONEY_PEG_SCORED = "money_peg_scored";
    static constexpr const char* ROUND_START = "round_start";
    static constexpr const char* ROUND_END = "round_end";
    static constexpr const char* ITEM_ACQUIRED = "item_acquired";
    static constexpr const char* ITEM_EQUIPPED = "item_equipped";
    static constexpr const char* ITEM_UNEQUIPPED = "item_unequipped";
    static constexpr const char* ITEM_UPGRADED = "item_upgraded";
    static constexpr const char* SPACE_TELEPORT = "space_teleport";
    // Named so that bindings and settlements can refer to them; nothing raises these. An invalid
    // hit is raised as PEG_HIT with an invalid hit event.
    static constexpr const char* PEG_HIT_INVALID = "peg_hit_invalid";
    static constexpr const char* BALL_DESTROY_PEG = "ball_destroy_peg";
    static constexpr const char* DESTROY_GROWTH = "destroy_growth";
    static constexpr const char* SHOP_ENTER = "shop_enter";
};

}  // namespace game
