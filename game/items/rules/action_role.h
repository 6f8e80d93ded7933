#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/items/rules/action_name_table.h"

namespace game {

/// The roles in which a participant takes part in an action; a binding serves one role, or every
/// role when its role is ANY. Typed like ActionType: content names a role by its text, converted
/// when it loads. A plain value.
class ActionRole {
public:
    /// What content calls a value of this vocabulary, for load errors.
    static constexpr const char* KIND = "role";

    constexpr ActionRole() = default;

    /// Every role (a binding serving all of them).
    static const ActionRole ANY;
    /// The peg the action is about: hit, damaged, destroyed or paid out.
    static const ActionRole TARGET_PEG;
    /// The ball that caused the action (for a landing, the ball item it settles for); every
    /// equipped ball in the round-flow actions.
    static const ActionRole SOURCE_BALL;
    static const ActionRole BOARD_PEG;
    static const ActionRole FIELD_BUCKET;
    static const ActionRole LANDED_BUCKET;
    static const ActionRole EQUIPPED_RELIC;
    static const ActionRole TARGET_BALL;
    static const ActionRole SOURCE_PEG;
    static const ActionRole SOURCE_ITEM;
    /// A direct target item; never collected, only given by the raiser.
    static const ActionRole TARGET_ITEM;

    /// The text ("board_peg"); "" for ANY.
    constexpr std::string_view name() const { return NAMES[_index]; }
    // Read as text wherever text is held: an action's type, a participant's role, a log line.
    constexpr operator std::string_view() const { return name(); }  // NOLINT(google-explicit-constructor)
    operator std::string() const { return std::string(name()); }    // NOLINT(google-explicit-constructor)
    constexpr bool is_any() const { return _index == 0; }
    /// How many values there are, and this one's position among them (0 for the empty value):
    /// what a table indexed by values uses.
    static constexpr size_t COUNT = 11;
    constexpr size_t index() const { return _index; }
    /// The value named `name`; none for an unknown name ("" names ANY).
    static constexpr std::optional<ActionRole> from_name(std::string_view name) {
        const int index = NAMES.index_of(name);
        if (index < 0) {
            return std::nullopt;
        }
        return ActionRole(static_cast<uint8_t>(index));
    }

    friend constexpr bool operator==(ActionRole a, ActionRole b) = default;
    friend constexpr bool operator==(ActionRole role, std::string_view text) { return role.name() == text; }

private:
    static constexpr ActionNameTable<COUNT> NAMES{
        {"", "target_peg", "source_ball", "board_peg", "field_bucket", "landed_bucket", "equipped_relic",
         "target_ball", "source_peg", "source_item", "target_item"}};

    explicit constexpr ActionRole(uint8_t index) : _index(index) {}

    uint8_t _index = 0;
};

inline constexpr ActionRole ActionRole::ANY{};
inline constexpr ActionRole ActionRole::TARGET_PEG{1};
inline constexpr ActionRole ActionRole::SOURCE_BALL{2};
inline constexpr ActionRole ActionRole::BOARD_PEG{3};
inline constexpr ActionRole ActionRole::FIELD_BUCKET{4};
inline constexpr ActionRole ActionRole::LANDED_BUCKET{5};
inline constexpr ActionRole ActionRole::EQUIPPED_RELIC{6};
inline constexpr ActionRole ActionRole::TARGET_BALL{7};
inline constexpr ActionRole ActionRole::SOURCE_PEG{8};
inline constexpr ActionRole ActionRole::SOURCE_ITEM{9};
inline constexpr ActionRole ActionRole::TARGET_ITEM{10};

}  // namespace game
