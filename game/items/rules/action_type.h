#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/items/rules/action_name_table.h"

namespace game {

/// The gameplay action types. Rules bind to these (RuleBinding) and the board and the resolver
/// raise actions with their names; a binding takes the typed value, so a typo cannot make a
/// binding that never runs. Content names a type by its text, converted once when it loads
/// (`from_name`). A type reads as its text wherever text is held (an action's type, a log line),
/// never the other way round. A plain value.
class ActionType {
public:
    /// What content calls a value of this vocabulary, for load errors.
    static constexpr const char* KIND = "action type";

    constexpr ActionType() = default;

    /// No type: what a fact binding answers.
    static const ActionType NONE;
    static const ActionType PEG_HIT;
    static const ActionType PEG_DAMAGE;
    static const ActionType PEG_DESTROY_REQUEST;
    static const ActionType PEG_DESTROY;
    static const ActionType TRANSFORM_PEG;
    static const ActionType PLAYER_LAUNCH_READY;
    static const ActionType BALL_ROLL;
    static const ActionType BALL_DROP_VELOCITY_READY;
    static const ActionType BALL_DESTROY_REQUEST;
    static const ActionType BALL_DESTROY;
    static const ActionType SPAWN_BALL;
    static const ActionType REFIRE_BALL;
    static const ActionType BALL_DROPPED;
    static const ActionType BALL_GENERATED;
    static const ActionType BALL_SCORED;
    static const ActionType BUCKET_LAND;
    static const ActionType DESTROY_PAYOUT;
    static const ActionType CASH_GAIN;
    static const ActionType MONEY_PEG_SCORED;
    static const ActionType ROUND_START;
    static const ActionType ROUND_END;
    static const ActionType ITEM_ACQUIRED;
    static const ActionType ITEM_EQUIPPED;
    static const ActionType ITEM_UNEQUIPPED;
    static const ActionType ITEM_UPGRADED;
    static const ActionType SPACE_TELEPORT;
    // Named so that bindings and settlements can refer to them; nothing raises these. An invalid
    // hit is raised as PEG_HIT with an invalid hit event.
    static const ActionType PEG_HIT_INVALID;
    static const ActionType BALL_DESTROY_PEG;
    static const ActionType DESTROY_GROWTH;
    static const ActionType SHOP_ENTER;

    /// The text ("peg_hit"); "" for NONE.
    constexpr std::string_view name() const { return NAMES[_index]; }
    // Read as text wherever text is held: an action's type, a participant's role, a log line.
    constexpr operator std::string_view() const { return name(); }  // NOLINT(google-explicit-constructor)
    operator std::string() const { return std::string(name()); }    // NOLINT(google-explicit-constructor)
    constexpr bool is_none() const { return _index == 0; }
    /// How many values there are, and this one's position among them (0 for the empty value):
    /// what a table indexed by values uses.
    static constexpr size_t COUNT = 31;
    constexpr size_t index() const { return _index; }
    /// The value named `name`; none for an unknown name ("" names NONE).
    static constexpr std::optional<ActionType> from_name(std::string_view name) {
        const int index = NAMES.index_of(name);
        if (index < 0) {
            return std::nullopt;
        }
        return ActionType(static_cast<uint8_t>(index));
    }

    friend constexpr bool operator==(ActionType a, ActionType b) = default;
    friend constexpr bool operator==(ActionType type, std::string_view text) { return type.name() == text; }

private:
    static constexpr ActionNameTable<COUNT> NAMES{{"",
                                                   "peg_hit",
                                                   "peg_damage",
                                                   "peg_destroy_request",
                                                   "peg_destroy",
                                                   "transform_peg",
                                                   "player_launch_ready",
                                                   "ball_roll",
                                                   "ball_drop_velocity_ready",
                                                   "ball_destroy_request",
                                                   "ball_destroy",
                                                   "spawn_ball",
                                                   "refire_ball",
                                                   "ball_dropped",
                                                   "ball_generated",
                                                   "ball_scored",
                                                   "bucket_land",
                                                   "destroy_payout",
                                                   "cash_gain",
                                                   "money_peg_scored",
                                                   "round_start",
                                                   "round_end",
                                                   "item_acquired",
                                                   "item_equipped",
                                                   "item_unequipped",
                                                   "item_upgraded",
                                                   "space_teleport",
                                                   "peg_hit_invalid",
                                                   "ball_destroy_peg",
                                                   "destroy_growth",
                                                   "shop_enter"}};

    explicit constexpr ActionType(uint8_t index) : _index(index) {}

    uint8_t _index = 0;
};

inline constexpr ActionType ActionType::NONE{};
inline constexpr ActionType ActionType::PEG_HIT{1};
inline constexpr ActionType ActionType::PEG_DAMAGE{2};
inline constexpr ActionType ActionType::PEG_DESTROY_REQUEST{3};
inline constexpr ActionType ActionType::PEG_DESTROY{4};
inline constexpr ActionType ActionType::TRANSFORM_PEG{5};
inline constexpr ActionType ActionType::PLAYER_LAUNCH_READY{6};
inline constexpr ActionType ActionType::BALL_ROLL{7};
inline constexpr ActionType ActionType::BALL_DROP_VELOCITY_READY{8};
inline constexpr ActionType ActionType::BALL_DESTROY_REQUEST{9};
inline constexpr ActionType ActionType::BALL_DESTROY{10};
inline constexpr ActionType ActionType::SPAWN_BALL{11};
inline constexpr ActionType ActionType::REFIRE_BALL{12};
inline constexpr ActionType ActionType::BALL_DROPPED{13};
inline constexpr ActionType ActionType::BALL_GENERATED{14};
inline constexpr ActionType ActionType::BALL_SCORED{15};
inline constexpr ActionType ActionType::BUCKET_LAND{16};
inline constexpr ActionType ActionType::DESTROY_PAYOUT{17};
inline constexpr ActionType ActionType::CASH_GAIN{18};
inline constexpr ActionType ActionType::MONEY_PEG_SCORED{19};
inline constexpr ActionType ActionType::ROUND_START{20};
inline constexpr ActionType ActionType::ROUND_END{21};
inline constexpr ActionType ActionType::ITEM_ACQUIRED{22};
inline constexpr ActionType ActionType::ITEM_EQUIPPED{23};
inline constexpr ActionType ActionType::ITEM_UNEQUIPPED{24};
inline constexpr ActionType ActionType::ITEM_UPGRADED{25};
inline constexpr ActionType ActionType::SPACE_TELEPORT{26};
inline constexpr ActionType ActionType::PEG_HIT_INVALID{27};
inline constexpr ActionType ActionType::BALL_DESTROY_PEG{28};
inline constexpr ActionType ActionType::DESTROY_GROWTH{29};
inline constexpr ActionType ActionType::SHOP_ENTER{30};

}  // namespace game
