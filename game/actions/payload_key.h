#pragma once

#include <string_view>

namespace game {

/// Every key a gameplay action's payload or a rule's fact may carry, by the name the action
/// descriptions and the test log show. A key written in the code must be one of these: a
/// misspelt one stops the build instead of reading as absent.
inline constexpr std::string_view PAYLOAD_KEYS[] = {
    // The board's own actions: hits, landings, drops, rounds, launches.
    "ball",
    "ball_item",
    "peg",
    "peg_item",
    "hit_event",
    "bucket",
    "bucket_item",
    "settlement_ball_item",
    "round_pending_ball_count_after_drop",
    "amount",
    "include_relics",
    "unlaunched_ball_ids",
    "unlaunched_ball_count",
    "relics_only",
    "source_item",
    "generation_kind",
    "event_record",
    "ball_destroy_event",
    "bumps_this_fire",
    "command",
    "destroy_event",
    "destroy_payout_event",
    "effect_chain_depth",
    "excluded_peg_item",
    "feedback_position",
    "is_temp",
    "item",
    "keyword_id",
    "peg_destroy_event",
    "peg_index",
    "position",
    "removed_from_run",
    "request",
    "score_delta",
    "source_ball",
    "source_peg",
    "source_rule_id",
    "target_item",
    "to_keyword_id",
    "to_stat_id",
    "type",
    "velocity",
    "from_keyword_id",
    "kind",
    "new_peg",
    "target_item_id",
    "target_catalog_id",
    "source_catalog_id",
};

namespace payload_key_detail {

/// Never defined: a literal key the table lacks calls it while compiling, which is an error.
void unknown_payload_key();

constexpr bool is_known(std::string_view name) {
    for (std::string_view key : PAYLOAD_KEYS) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

}  // namespace payload_key_detail

/// The key of one payload entry. Written as a literal ("ball"), it is checked against
/// PAYLOAD_KEYS while compiling. A key the code does not write passes through `unchecked`: one
/// copied from another payload, a command's field name, or a rule's own action-cache key.
class PayloadKey {
public:
    // Implicit, so a literal reads as the key it names at every call.
    consteval PayloadKey(const char* name) : _name(name) {  // NOLINT(google-explicit-constructor)
        if (!payload_key_detail::is_known(_name)) {
            payload_key_detail::unknown_payload_key();
        }
    }

    /// The text must outlive the key.
    static constexpr PayloadKey unchecked(std::string_view name) { return PayloadKey(name, Unchecked{}); }

    constexpr std::string_view name() const { return _name; }

private:
    struct Unchecked {};
    constexpr PayloadKey(std::string_view name, Unchecked) : _name(name) {}

    std::string_view _name;
};

}  // namespace game
