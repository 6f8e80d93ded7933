#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/items/item.h"

namespace game {

class ActionFrame;
class ItemsDatabase;
class ScoreCalculationBlock;
class ScoreEntryList;
class ScoreSettlement;
class ScoreTrace;

/// Tells which of the player's items made the round's score: every settled score is split among
/// its sources by leave-one-out weights and the shares are summed per item. Buckets and
/// anonymous sources are never credited.
///
/// One per play screen (the board's `score_breakdown`), owned by GameplayController; emptied at
/// each round start. Keeps the credited items alive until the next reset.
class RoundScoreBreakdownTracker {
public:
    struct Row {
        ItemRef item;
        double score = 0.0;
        /// The source key: the owned item's id, or "catalog:" and the catalogue id for a row
        /// credited to a catalogue template (found again with `ItemsDatabase` by that id).
        std::string key;
    };
    static constexpr const char* CATALOG_KEY_PREFIX = "catalog:";

    RoundScoreBreakdownTracker() = default;
    // Not copied: a copy's remembered rows would point into the rows of the original.
    RoundScoreBreakdownTracker(const RoundScoreBreakdownTracker&) = delete;
    RoundScoreBreakdownTracker& operator=(const RoundScoreBreakdownTracker&) = delete;

    /// The database is not owned; may be null.
    void setup(ItemsDatabase* database) { _database = database; }
    void reset();
    /// Called by the feedback presenter for every settled score, before anything is shown.
    void record_round_score_impact(const ActionFrame* frame);
    /// Scores that come with ready-made entries (the speed score): weights are each entry's
    /// "delta", else its "value".
    void record_round_score_attribution_entries(const std::vector<eng::Dictionary>& entries,
                                                double final_score);
    /// Largest score first; every score above 0.
    std::vector<Row> get_round_score_breakdown() const;
    /// The same rows as {"item": the item's id, "score"} for logs and tests.
    std::vector<eng::Dictionary> describe_rows() const;
    bool empty() const { return _rows.empty(); }

private:
    /// A source of one settled score and its leave-one-out weight. Plain data: every settled score
    /// lists its sources, and the rare item the database gives is held in `_found` instead.
    struct Weighted {
        /// The calculation block's own key; the block outlives the call that reads it.
        const std::string* key;
        /// An entry's item (the trace outlives the call); null for one in `_found`.
        const ItemRef* item;
        /// The index in `_found` of the item the database gave when no entry names one.
        size_t found;
        double weight;
        /// The row the source was credited to lately, or null when it is to be found.
        Row* row;
        /// The item's own instance id the block's key was copied from, or null (`_recent_row`).
        const std::string* own_id;
    };
    /// A row, its item and the text of the item's own id, which the row's key was copied from: an
    /// entry that holds that item and points at that text names the row, found without its key.
    /// The row holds the item, so no other item takes its place (or its id field's) while it
    /// stands.
    struct KeptRow {
        const std::string* text = nullptr;
        const Item* item = nullptr;
        Row* row = nullptr;
    };
    /// A share of the last score for a kept row, by its weight.
    struct KeptCredit {
        Row* row;
        double weight;
    };
    /// Slots of the kept rows by their text's address; a row is looked for in its own slot and
    /// the next, and one that loses both is found as before.
    static constexpr size_t KEPT_ROW_SLOTS = 256;

    static size_t _kept_slot(const std::string* text) {
        // Items are allocated far apart, and the text sits at the same place in each: the
        // address's high bits after a multiplicative hash spread them.
        const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(text));
        return static_cast<size_t>((address * 0x9E3779B97F4A7C15ULL) >> 56U);
    }
    static_assert(KEPT_ROW_SLOTS == 256, "_kept_slot takes the top 8 bits");
    static size_t _next_kept_slot(size_t slot) { return (slot + 1) % KEPT_ROW_SLOTS; }
    /// The kept row of a source its block registered by the lasting text `text` (a catalogue
    /// id's when `by_catalog`) and noted its first entry with an item at `noted` (of `entries`,
    /// `entry_count` long), or null when it is to be found by `_weigh`.
    Row* _kept_row(const std::string* text, bool by_catalog, int32_t noted, const ScoreEntryList& entries,
                   size_t entry_count) const;
    /// Adds each kept credit's share of `settled` by its weight out of `total`.
    static void _share_out_kept(const KeptCredit* kept, const KeptCredit* end, double settled, double total);
    /// Shares the settled score (`settled`) of `settlement` out from source `index` on, the sources
    /// before it having found their rows kept (credited up to `next_credit`, weighing `total`).
    /// `base_only`: the score's figures read as a hit that touched only its base score
    /// (`ScoreFormula::BaseOnlyHit`); else from source 1 as the settlement gives them.
    void _share_out_rest(const ScoreSettlement& settlement, double settled, bool base_only, size_t index,
                         KeptCredit* next_credit, double total);
    /// Notes the row of the source weighed as `source`, credited as `credited` (or null), when it
    /// holds the item whose own id the key was copied from.
    void _keep_row(const Weighted& source, Row* credited);
    /// The item and, when known, the row of source `index` weighing `weight`, into `weighed`;
    /// false when the source earns nothing (a bucket, or no item to credit).
    bool _weigh(const ScoreCalculationBlock& block, const ScoreTrace& trace, size_t index, double weight,
                Weighted& weighed);
    /// A row credited lately, the item it was credited for and, when the key was that item's own
    /// instance id, that text: the same item naming the same text has the same key, found again
    /// without comparing it.
    struct RecentRow {
        const Item* item = nullptr;
        Row* row = nullptr;
        const std::string* own_id = nullptr;
    };
    /// Slots of the rows credited this round by the item's address, probed on from the item's own
    /// slot: a board's few scoring items find their rows in one probe, and two items whose
    /// addresses share a slot no longer push each other out. A row holds its item, so no other
    /// item takes its address while the slot stands. Once every slot is taken the rows are found
    /// by their key.
    static constexpr size_t RECENT_SLOTS = 128;

    static size_t _recent_slot(const Item* item) {
        // Items are allocated at least 16 bytes apart: the low bits say nothing.
        return (reinterpret_cast<uintptr_t>(item) >> 4U) % RECENT_SLOTS;
    }
    static size_t _next_slot(size_t slot) { return (slot + 1) % RECENT_SLOTS; }

    ItemRef _item_for_key(const std::string& key) const;
    /// `own_id`: the item's own instance id when `key` is that text, else null.
    /// The row credited, or null when nothing was.
    Row* _add_share(const std::string& key, const ItemRef& item, double amount, Row* row = nullptr,
                    const std::string* own_id = nullptr);
    Row& _row_for(const std::string& key, const ItemRef& item, const std::string* own_id);
    /// The row credited this round for the item under `key`, or null. With the item's own id
    /// (`own_id`, the text `key` holds) a row remembered with it and holding the item is found
    /// without comparing keys: the item has lived since, and its id never changes.
    Row* _recent_row(const Item* item, const std::string& key, const std::string* own_id) const;
    /// Notes `row` as the item's under its key, when a slot is free.
    void _remember_row(const Item* item, Row* row, const std::string* own_id);

    ItemsDatabase* _database = nullptr;
    std::unordered_map<std::string, Row> _rows;
    /// The same items score hit after hit: their rows are found again by the item first, without
    /// hashing the key. A map's rows stay where they are until it is emptied.
    std::array<RecentRow, RECENT_SLOTS> _recent{};
    /// Emptied with the rows: a kept row points into them.
    std::array<KeptRow, KEPT_ROW_SLOTS> _kept_rows{};
    /// The last score's sources, a place for each; only the first ones written are its.
    std::vector<Weighted> _kept;
    /// The last score's sources whose kept rows were found, a place for each.
    std::vector<KeptCredit> _kept_credits;
    /// The items the database gave for the last score's sources; emptied after each.
    std::vector<ItemRef> _found;
    /// The last score's figures without each of its sources, by source index.
    std::vector<double> _without;
};

}  // namespace game
