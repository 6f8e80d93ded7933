#pragma once

namespace game {

/// The labels of action sources that are not items (ActionSource::system_label). Each comes with
/// the action type of the same name unless noted. Stateless.
class ActionSystemLabel {
public:
    ActionSystemLabel() = delete;

    /// With "peg_hit".
    static constexpr const char* PHYSICS = "physics";
    static constexpr const char* BALL_ROLL = "ball_roll";
    /// With "ball_drop_velocity_ready".
    static constexpr const char* BALL_DROP_VELOCITY = "ball_drop_velocity";
    /// With "bucket_land".
    static constexpr const char* BUCKET_FLOW = "bucket_flow";
    static constexpr const char* ROUND_START = "round_start";
    static constexpr const char* ROUND_END = "round_end";
    /// With the second "round_end" of a round.
    static constexpr const char* ROUND_END_RELICS = "round_end_relics";
    static constexpr const char* PLAYER_LAUNCH_READY = "player_launch_ready";
    static constexpr const char* BALL_DROPPED = "ball_dropped";
    static constexpr const char* BALL_GENERATED = "ball_generated";
    static constexpr const char* BALL_SCORED = "ball_scored";
    static constexpr const char* SPACE_TELEPORT = "space_teleport";
    static constexpr const char* MONEY_PEG_SCORED = "money_peg_scored";
    /// With "cash_gain".
    static constexpr const char* CASH = "cash";
    static constexpr const char* ITEM_UPGRADED = "item_upgraded";
    /// Both with "destroy_payout".
    static constexpr const char* PEG_DESTROY = "peg_destroy";
    static constexpr const char* BALL_DESTROY = "ball_destroy";
};

}  // namespace game
