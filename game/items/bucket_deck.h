#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/rng.h"

namespace game {

class BucketItem;
class ItemTemplateSource;
class RunState;

/// The run's deck of bucket cards. A card is the catalogue id of a bucket definition; dealing
/// one puts a fresh clone of that definition into a bucket on the board.
///
/// Held by RunState in `bucket_deck` (shared so the save and the board reach the same record);
/// the round-start snapshot copies it through `duplicate_runtime`. The three piles are public:
/// the bucket field controller works on them directly when it replaces the lowest buckets.
/// Every card is in exactly one pile, except that a consumed or removed field card leaves the
/// deck for good ("" marks its field slot; "" is never in the draw or discard pile).
class BucketDeck {
public:
    static constexpr int64_t DRAW_COUNT = 7;
    static constexpr const char* DRAW_STREAM_KEY = "bucket_deck_draw";
    static const std::vector<std::string>& initial_deck();
    /// The five batches granted after the first five cleared rounds, in order.
    static const std::array<std::vector<std::string>, 5>& progression_batches();

    /// The cards still to be dealt; the last one is dealt next.
    std::vector<std::string> draw_pile;
    /// One card per bucket, in bucket order; "" for a consumed or removed card.
    std::vector<std::string> field_pile;
    std::vector<std::string> discard_pile;
    bool initialized = false;
    int64_t progression_batch_index = 0;

    /// Empties the piles and puts the initial deck, shuffled by `rng`, into the draw pile.
    void init_deck(eng::Rng* rng);
    /// Discards the field and draws `count` cards with one generator of the run's
    /// "bucket_deck_draw" stream. Returns a new bucket clone per card whose definition `templates`
    /// holds, in draw order; fewer when the deck runs out. An empty list without a run state.
    std::vector<std::shared_ptr<BucketItem>> deal_field(RunState* run_state,
                                                        const ItemTemplateSource& templates,
                                                        int64_t count = DRAW_COUNT);
    /// The old card (unless "") goes to the discard pile; out-of-range indexes do nothing.
    void replace_field_at(int64_t index, const std::string& new_catalog_id);
    /// The slot's card, leaving "" behind; "" for an out-of-range index.
    std::string consume_field_at(int64_t index);
    /// Inserts the next batch's cards at random positions of the draw pile and returns them;
    /// empty once all batches are granted. Initializes the deck first when needed.
    std::vector<std::string> grant_next_progression_batch(eng::Rng* rng);
    /// Takes every card of the id out of the draw and discard piles and blanks its field slots;
    /// returns how many cards were taken.
    int64_t remove_all(const std::string& catalog_id);
    /// Drops about half of the deck (at least `minimum_removed`, at most all of it) and inserts
    /// the cards of `catalog_counts` (catalogue id -> count, in the dictionary's order; empty ids
    /// and counts below 1 add nothing). Returns {"removed": n, "added": m}.
    eng::Dictionary remove_random_and_add(const eng::Dictionary& catalog_counts, int64_t minimum_removed,
                                          eng::Rng* rng);
    /// The discard pile, shuffled, becomes the draw pile.
    void reshuffle_discard(eng::Rng* rng);
    /// An independent copy of the piles and counters.
    std::shared_ptr<BucketDeck> duplicate_runtime() const;

    /// Fisher-Yates from the last index down; no change without a generator.
    static void shuffle(std::vector<std::string>& cards, eng::Rng* rng);

private:
    void _insert_at_random(const std::string& card, eng::Rng* rng);
};

}  // namespace game
