#pragma once

#include <string_view>

namespace game {

/// Every key a gameplay action's payload or a rule's fact may carry, by the name the action
/// descriptions and the test log show. A key written in the code must be one of these: a
/// misspelt one stops the build instead of reading as absent.
inline constexpr std::string_view PAYLOAD_KEYS[] = {
    // Who and what an action is about: the ball, peg and bucket and their items.
    "ball",
    "ball_item",
    "peg",
    "peg_item",
    "bucket",
    "bucket_item",
    "source_ball",
    "source_peg",
    "source_item",
    "item",
    "target_item",
    "target_item_id",
    "target_catalog_id",
    "source_catalog_id",
    "source_rule_id",
    "excluded_peg_item",
    "settlement_ball_item",

    // Hits and landings: the hit record, the identities a queued action keeps, where its score shows.
    "hit_event",
    "event_record",
    "position",
    "velocity",
    "bumps_this_fire",
    "effect_chain_depth",
    "feedback_position",

    // Drops, rounds, cash and generated balls.
    "round_pending_ball_count_after_drop",
    "amount",
    "include_relics",
    "relics_only",
    "unlaunched_ball_ids",
    "unlaunched_ball_count",
    "generation_kind",
    "removed_from_run",

    // Destroys: the request, its kind and the records a payout reads.
    "request",
    "kind",
    "destroy_event",
    "destroy_payout_event",
    "ball_destroy_event",
    "peg_destroy_event",

    // Children made from a command: the command itself and the fields it hands on.
    "command",
    "is_temp",
    "peg_index",
    "new_peg",

    // Facts the rules emit: keyword changes and their conversions.
    "type",
    "keyword_id",
    "from_keyword_id",
    "to_keyword_id",
    "to_stat_id",
    "score_delta",
};

namespace payload_key_detail {

/// Never defined: a literal key the table lacks calls it while compiling, which is an error.
void unknown_payload_key();

/// The key's place in PAYLOAD_KEYS, or -1 for a text the table lacks.
constexpr int index_of(std::string_view name) {
    int index = 0;
    for (std::string_view key : PAYLOAD_KEYS) {
        if (key == name) {
            return index;
        }
        ++index;
    }
    return -1;
}

constexpr bool is_known(std::string_view name) {
    return index_of(name) >= 0;
}

}  // namespace payload_key_detail

/// The key of one payload entry. Written as a literal ("ball"), it is checked against
/// PAYLOAD_KEYS while compiling. A key the code does not write passes through `unchecked`: one
/// copied from another payload, a command's field name, or a rule's own action-cache key.
class PayloadKey {
public:
    // Implicit, so a literal reads as the key it names at every call.
    consteval PayloadKey(const char* name)  // NOLINT(google-explicit-constructor)
        : _name(name), _index(payload_key_detail::index_of(name)) {
        if (_index < 0) {
            payload_key_detail::unknown_payload_key();
        }
    }

    /// The text must outlive the key.
    static constexpr PayloadKey unchecked(std::string_view name) { return PayloadKey(name, Unchecked{}); }

    constexpr std::string_view name() const { return _name; }
    /// The key's place in PAYLOAD_KEYS for a key written in the code; -1 for an unchecked one,
    /// which is told by its text.
    constexpr int index() const { return _index; }

private:
    struct Unchecked {};
    constexpr PayloadKey(std::string_view name, Unchecked) : _name(name) {}

    std::string_view _name;
    int _index = -1;
};

}  // namespace game
