#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/items/item.h"

namespace game {

class ActionFrame;
class ItemsDatabase;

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
    /// A source of one settled score and its leave-one-out weight.
    struct Weighted {
        /// The calculation block's own key; the block outlives the call that reads it.
        const std::string* key;
        ItemRef item;
        double weight;
    };

    ItemRef _item_for_key(const std::string& key) const;
    void _add_share(const std::string& key, const ItemRef& item, double amount);

    ItemsDatabase* _database = nullptr;
    std::unordered_map<std::string, Row> _rows;
    std::vector<Weighted> _kept;
};

}  // namespace game
