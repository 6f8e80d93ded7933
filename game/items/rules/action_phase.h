#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/items/rules/action_name_table.h"

namespace game {

/// The phases an action goes through, in order. Rules bind to BEFORE, REPLACE, GUARD, MODIFY and
/// AFTER only; INTENT is a frame's phase before resolution starts, RESOLVE and COMMIT are the
/// resolver's own steps, so a binding for any of those never runs. Typed like ActionType: content
/// names a phase by its text, converted when it loads. A plain value.
class ActionPhase {
public:
    /// What content calls a value of this vocabulary, for load errors.
    static constexpr const char* KIND = "phase";

    constexpr ActionPhase() = default;

    /// No phase: what a fact binding answers.
    static const ActionPhase NONE;
    static const ActionPhase INTENT;
    static const ActionPhase BEFORE;
    static const ActionPhase REPLACE;
    static const ActionPhase GUARD;
    static const ActionPhase MODIFY;
    static const ActionPhase RESOLVE;
    static const ActionPhase COMMIT;
    static const ActionPhase AFTER;

    /// The text ("modify"); "" for NONE.
    constexpr std::string_view name() const { return NAMES[_index]; }
    // Read as text wherever text is held: an action's type, a participant's role, a log line.
    constexpr operator std::string_view() const { return name(); }  // NOLINT(google-explicit-constructor)
    operator std::string() const { return std::string(name()); }    // NOLINT(google-explicit-constructor)
    constexpr bool is_none() const { return _index == 0; }
    /// How many values there are, and this one's position among them (0 for the empty value):
    /// what a table indexed by values uses.
    static constexpr size_t COUNT = 9;
    constexpr size_t index() const { return _index; }
    /// True for the five phases whose bindings the resolver runs.
    constexpr bool runs_bindings() const;
    /// The value named `name`; none for an unknown name ("" names NONE).
    static constexpr std::optional<ActionPhase> from_name(std::string_view name) {
        const int index = NAMES.index_of(name);
        if (index < 0) {
            return std::nullopt;
        }
        return ActionPhase(static_cast<uint8_t>(index));
    }

    friend constexpr bool operator==(ActionPhase a, ActionPhase b) = default;
    friend constexpr bool operator==(ActionPhase phase, std::string_view text) {
        return phase.name() == text;
    }

private:
    static constexpr ActionNameTable<COUNT> NAMES{
        {"", "intent", "before", "replace", "guard", "modify", "resolve", "commit", "after"}};

    explicit constexpr ActionPhase(uint8_t index) : _index(index) {}

    uint8_t _index = 0;
};

inline constexpr ActionPhase ActionPhase::NONE{};
inline constexpr ActionPhase ActionPhase::INTENT{1};
inline constexpr ActionPhase ActionPhase::BEFORE{2};
inline constexpr ActionPhase ActionPhase::REPLACE{3};
inline constexpr ActionPhase ActionPhase::GUARD{4};
inline constexpr ActionPhase ActionPhase::MODIFY{5};
inline constexpr ActionPhase ActionPhase::RESOLVE{6};
inline constexpr ActionPhase ActionPhase::COMMIT{7};
inline constexpr ActionPhase ActionPhase::AFTER{8};

constexpr bool ActionPhase::runs_bindings() const {
    return *this == BEFORE || *this == REPLACE || *this == GUARD || *this == MODIFY || *this == AFTER;
}

}  // namespace game
