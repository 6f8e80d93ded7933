#pragma once

namespace game {

/// The roles in which a participant takes part in an action; a binding serves one role (or all
/// when its role is empty). Stateless.
class ActionRole {
public:
    ActionRole() = delete;

    /// The peg the action is about: hit, damaged, destroyed or paid out.
    static constexpr const char* TARGET_PEG = "target_peg";
    /// The ball that caused the action (for a landing, the ball item it settles for); every
    /// equipped ball in the round-flow actions.
    static constexpr const char* SOURCE_BALL = "source_ball";
    static constexpr const char* BOARD_PEG = "board_peg";
    static constexpr const char* FIELD_BUCKET = "field_bucket";
    static constexpr const char* LANDED_BUCKET = "landed_bucket";
    static constexpr const char* EQUIPPED_RELIC = "equipped_relic";
    static constexpr const char* TARGET_BALL = "target_ball";
    static constexpr const char* SOURCE_PEG = "source_peg";
    static constexpr const char* SOURCE_ITEM = "source_item";
    /// A direct target item; never collected, only given by the raiser.
    static constexpr const char* TARGET_ITEM = "target_item";
};

}  // namespace game
