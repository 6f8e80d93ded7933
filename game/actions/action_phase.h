#pragma once

#include <array>
#include <string_view>

namespace game {

/// The phases an action goes through, in order. Rules bind to BEFORE, REPLACE, GUARD, MODIFY and
/// AFTER only; INTENT is a frame's phase before resolution starts, RESOLVE and COMMIT are the
/// resolver's own steps, so a binding for any of those (or for an unknown name) never runs.
class ActionPhase {
public:
    ActionPhase() = delete;

    static constexpr const char* INTENT = "intent";
    static constexpr const char* BEFORE = "before";
    static constexpr const char* REPLACE = "replace";
    static constexpr const char* GUARD = "guard";
    static constexpr const char* MODIFY = "modify";
    static constexpr const char* RESOLVE = "resolve";
    static constexpr const char* COMMIT = "commit";
    static constexpr const char* AFTER = "after";

    static constexpr std::array<const char*, 8> ORDER = {INTENT, BEFORE,  REPLACE, GUARD,
                                                         MODIFY, RESOLVE, COMMIT,  AFTER};

    /// True for the five phases whose bindings the resolver runs.
    static constexpr bool runs_bindings(std::string_view phase) {
        return phase == BEFORE || phase == REPLACE || phase == GUARD || phase == MODIFY || phase == AFTER;
    }
    /// Position in ORDER; -1 for a name that is not a phase.
    static constexpr int index_of(std::string_view phase) {
        for (int i = 0; i < static_cast<int>(ORDER.size()); ++i) {
            if (phase == ORDER[static_cast<size_t>(i)]) {
                return i;
            }
        }
        return -1;
    }
};

}  // namespace game
