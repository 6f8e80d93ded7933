/*
 * Moves bucket cards, held as catalogue id strings, through a cycle: deal_field takes them from
 * the end of the draw pile onto the field, the next deal discards that field, and the discard pile
 * is shuffled back in once the draw pile runs out. Grants and remove_random_and_add put new cards
 * at random places in the draw pile. A field slot that loses its card is blanked, not erased, so
 * slot indexes hold. Callers pass in the generator, except for deal_field, which makes one from
 * the run state.
 */
#include "game/items/bucket_deck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/items/bucket_item.h"
#include "game/items/item_template_source.h"
#include "game/items/run_state.h"

namespace game {

namespace {

constexpr const char* LOG_CLASS = "BucketDeck";

}  // namespace

const std::vector<std::string>& BucketDeck::initial_deck() {
    static const std::vector<std::string> deck = {
        "bucket.x1_0", "bucket.x1_0", "bucket.x1_0", "bucket.x1_0", "bucket.x1_0", "bucket.x1_0",
        "bucket.x1_1", "bucket.x1_1", "bucket.x1_1", "bucket.x1_1", "bucket.x2_1", "bucket.x2_1",
    };
    return deck;
}

const std::array<std::vector<std::string>, 5>& BucketDeck::progression_batches() {
    static const std::array<std::vector<std::string>, 5> batches = {{
        {"bucket.empty", "bucket.empty", "bucket.x3_2", "bucket.x4_2"},
        {"bucket.x2_2", "bucket.x2_2", "bucket.x5_3", "bucket.x5_3"},
        {"bucket.empty", "bucket.empty", "bucket.x8_4", "bucket.x8_4"},
        {"bucket.x10_5", "bucket.x12_6", "bucket.x15_7", "bucket.x20_8"},
        {"bucket.penalty_x1", "bucket.penalty_x1"},
    }};
    return batches;
}

void BucketDeck::shuffle(std::vector<std::string>& cards, eng::Rng* rng) {
    if (rng == nullptr) {
        return;
    }
    // Stopping at i > 1 means an empty or one-card pile takes no number from the generator, and
    // the unsigned i - 1 never wraps.
    for (size_t i = cards.size(); i > 1; --i) {
        const auto j = static_cast<size_t>(rng->randi_range(0, static_cast<int64_t>(i - 1)));
        std::swap(cards[i - 1], cards[j]);
    }
}

void BucketDeck::init_deck(eng::Rng* rng) {
    draw_pile = initial_deck();
    field_pile.clear();
    discard_pile.clear();
    // Progression starts over with the deck, so the next grant is the first batch again.
    progression_batch_index = 0;
    shuffle(draw_pile, rng);
    initialized = true;
}

std::vector<std::shared_ptr<BucketItem>> BucketDeck::deal_field(RunState* run_state,
                                                                const ItemTemplateSource& templates,
                                                                int64_t count) {
    std::vector<std::shared_ptr<BucketItem>> dealt;
    // Runs before the run state check, so a call without a run state still empties the field.
    // Skipping blank slots is what keeps "" out of the discard pile.
    for (std::string& card : field_pile) {
        if (!card.empty()) {
            discard_pile.push_back(std::move(card));
        }
    }
    field_pile.clear();
    if (run_state == nullptr) {
        eng::Log::warning(LOG_CLASS, "deal_field without a run state");
        return dealt;
    }
    // The one generator also serves the first setup and any reshuffle during this deal, so their
    // order decides the cards that come out.
    eng::Rng rng = run_state->make_content_rng(DRAW_STREAM_KEY);
    if (!initialized) {
        init_deck(&rng);
    }
    for (int64_t i = 0; i < count; ++i) {
        // Cards dealt in this call are on the field, not in the discard pile, so a reshuffle
        // cannot deal them twice. With 3 cards to draw, 6 discarded and a count of 7, three are
        // dealt, the six are shuffled in and four more follow, leaving two.
        if (draw_pile.empty()) {
            reshuffle_discard(&rng);
        }
        if (draw_pile.empty()) {
            break;
        }
        std::string card = std::move(draw_pile.back());
        draw_pile.pop_back();
        // The card takes its slot before its definition is looked up, so one without a bucket
        // definition stays in the deck: it yields no bucket, and the next deal discards it with
        // the others.
        field_pile.push_back(card);
        const ItemRef definition = templates.get_template_by_catalog_id(card);
        // A null definition and one of another item kind both end up null here and take the same
        // warning path.
        auto* bucket_definition = dynamic_cast<BucketItem*>(definition.get());
        if (bucket_definition == nullptr) {
            eng::Log::warning(LOG_CLASS, "template not found for catalog_id: " + card);
            continue;
        }
        auto bucket = std::dynamic_pointer_cast<BucketItem>(bucket_definition->clone_item());
        if (bucket) {
            dealt.push_back(std::move(bucket));
        }
    }
    return dealt;
}

void BucketDeck::replace_field_at(int64_t index, const std::string& new_catalog_id) {
    if (index < 0 || index >= static_cast<int64_t>(field_pile.size())) {
        return;
    }
    std::string& slot = field_pile[static_cast<size_t>(index)];
    if (!slot.empty()) {
        discard_pile.push_back(slot);
    }
    // No pile gives up a card for the new id here; unless the caller takes it out of one, the deck
    // grows by that card.
    slot = new_catalog_id;
}

std::string BucketDeck::consume_field_at(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(field_pile.size())) {
        return "";
    }
    std::string card = std::move(field_pile[static_cast<size_t>(index)]);
    // A moved-from string has no guaranteed value, so the slot is cleared explicitly to mark it as
    // consumed.
    field_pile[static_cast<size_t>(index)].clear();
    return card;
}

void BucketDeck::_insert_at_random(const std::string& card, eng::Rng* rng) {
    const auto length = static_cast<int64_t>(draw_pile.size());
    // A position equal to the length appends, which makes the card the next one dealt. Without a
    // generator that is always the place.
    const int64_t position = rng != nullptr ? rng->randi_range(0, length) : length;
    draw_pile.insert(draw_pile.begin() + position, card);
}

std::vector<std::string> BucketDeck::grant_next_progression_batch(eng::Rng* rng) {
    // Setup has to come first: a later first deal would otherwise run init_deck, wiping the
    // granted cards and resetting the batch index.
    if (!initialized) {
        init_deck(rng);
    }
    const auto& batches = progression_batches();
    if (progression_batch_index < 0 || progression_batch_index >= static_cast<int64_t>(batches.size())) {
        return {};
    }
    const std::vector<std::string>& batch = batches[static_cast<size_t>(progression_batch_index)];
    for (const std::string& card : batch) {
        _insert_at_random(card, rng);
    }
    ++progression_batch_index;
    return batch;
}

int64_t BucketDeck::remove_all(const std::string& catalog_id) {
    // A blank id would match the already consumed field slots and count them as removed cards.
    if (catalog_id.empty()) {
        return 0;
    }
    int64_t removed = 0;
    for (std::vector<std::string>* pile : {&draw_pile, &discard_pile}) {
        const auto before = static_cast<int64_t>(pile->size());
        std::erase(*pile, catalog_id);
        removed += before - static_cast<int64_t>(pile->size());
    }
    for (std::string& slot : field_pile) {
        if (slot == catalog_id) {
            slot.clear();
            ++removed;
        }
    }
    return removed;
}

eng::Dictionary BucketDeck::remove_random_and_add(const eng::Dictionary& catalog_counts,
                                                  int64_t minimum_removed, eng::Rng* rng) {
    if (!initialized) {
        init_deck(rng);
    }
    std::vector<std::string> cards = std::move(draw_pile);
    for (std::string& card : field_pile) {
        if (!card.empty()) {
            cards.push_back(std::move(card));
        }
    }
    for (std::string& card : discard_pile) {
        cards.push_back(std::move(card));
    }
    field_pile.clear();
    discard_pile.clear();

    const auto total = static_cast<int64_t>(cards.size());
    // The larger of half, rounded up, and the minimum is removed, capped at the total. For 13
    // cards, half is 7: a minimum of 4 removes 7, a minimum of 9 removes 9, and a minimum of 20
    // removes all 13.
    const auto half = static_cast<int64_t>(std::ceil(static_cast<double>(total) * 0.5));
    const int64_t to_remove = std::min(total, std::max(half, minimum_removed));
    // The cut below takes cards from the front, so this shuffle is what makes the removed ones
    // random. Surviving field and discard cards all end up in the draw pile.
    shuffle(cards, rng);
    draw_pile.assign(cards.begin() + to_remove, cards.end());

    int64_t added = 0;
    for (const auto& entry : catalog_counts) {
        const std::string catalog_id = entry.key().as_string();
        // A blank id would become a card no deal can ever turn into a bucket, and "" in the draw
        // pile is what marks a consumed field slot elsewhere; such entries add nothing.
        if (catalog_id.empty()) {
            continue;
        }
        const int64_t count = std::max<int64_t>(0, entry.value().as_int());
        for (int64_t i = 0; i < count; ++i) {
            _insert_at_random(catalog_id, rng);
            ++added;
        }
    }
    shuffle(draw_pile, rng);

    eng::Dictionary result;
    result.set("removed", to_remove);
    result.set("added", added);
    return result;
}

void BucketDeck::reshuffle_discard(eng::Rng* rng) {
    // This replaces the draw pile instead of adding to it, so cards still in it would be lost.
    // Call it only with an empty draw pile, as deal_field does.
    draw_pile = std::move(discard_pile);
    discard_pile.clear();
    shuffle(draw_pile, rng);
}

std::shared_ptr<BucketDeck> BucketDeck::duplicate_runtime() const {
    auto copy = std::make_shared<BucketDeck>();
    copy->draw_pile = draw_pile;
    copy->field_pile = field_pile;
    copy->discard_pile = discard_pile;
    copy->initialized = initialized;
    copy->progression_batch_index = progression_batch_index;
    return copy;
}

}  // namespace game
