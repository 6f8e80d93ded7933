#pragma once

namespace game {

/// Where an action's resolution ended. An action starts PENDING; the resolver moves it to exactly
/// one of the others (COMMITTED only while its after phase runs, then FINISHED).
class ActionStatus {
public:
    ActionStatus() = delete;

    static constexpr const char* PENDING = "pending";
    static constexpr const char* REPLACED = "replaced";
    static constexpr const char* GUARDED = "guarded";
    static constexpr const char* CANCELLED = "cancelled";
    static constexpr const char* COMMITTED = "committed";
    static constexpr const char* FINISHED = "finished";
};

}  // namespace game
