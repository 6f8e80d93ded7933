#pragma once

namespace game {

/// When the system clears a stat modifier. Stored as text; clearing compares the text exactly.
class StatDuration {
public:
    StatDuration() = delete;

    /// Never cleared by the system.
    static constexpr const char* EVENT = "event";
    /// Cleared from a ball's block at each drop of that ball and from every equipped ball at round end.
    static constexpr const char* LAUNCH = "launch";
    /// Cleared when the game state prepares a round and when the board starts one.
    static constexpr const char* ROUND = "round";
    /// Never cleared; the default of item modifiers.
    static constexpr const char* RUN = "run";
    /// Never cleared; the default of registry modifiers.
    static constexpr const char* GLOBAL_RUN = "global_run";
};

}  // namespace game
