/*
 * Deals bucket items to the row, swaps or empties them during a run, and keeps the labels,
 * top-reward triangles and the single marked bucket in step. Items are clones of catalog
 * definitions, while the run's deck tracks card ids in piles whose field entries are addressed by
 * a bucket's child index. The methods that change the row mostly follow one order: update the
 * deck, assign the slot's item, drop the mark, refresh labels and markers, then emit signals, so
 * listeners find the row already settled.
 */
#include "game/board/actors/bucket_field_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"
#include "game/board/actors/bucket.h"
#include "game/items/bucket_deck.h"
#include "game/items/bucket_item.h"
#include "game/items/item.h"
#include "game/items/run_state.h"
#include "game/run/items_database.h"

namespace game {

namespace {

// The tolerance grows with the values but never drops below 0.00001: 250000 and 250002 count as
// equal because 2 is within 2.5, while 1 and 1.001 do not.
bool approx(double a, double b) {
    return std::abs(a - b) <= 0.00001 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

}  // namespace

void BucketFieldController::setup(RunState* run_state_, ItemsDatabase* database_,
                                  eng::Node* buckets_container_, RegistrySource registry_source,
                                  BoardEvents* events) {
    run_state = run_state_;
    database = database_;
    _buckets_container = buckets_container_ ? buckets_container_->id() : eng::ObjectId();
    _registry_source = std::move(registry_source);
    // Falling back to the controller's own events object lets later code emit through `_events`
    // without a null check.
    _events = events != nullptr ? events : &_unwired;
}

eng::Node* BucketFieldController::buckets_container() const {
    return eng::object_cast<eng::Node>(_buckets_container);
}
Bucket* BucketFieldController::marked_bucket() const {
    return eng::object_cast<Bucket>(_marked_bucket);
}

StatModifierRegistry* BucketFieldController::_registry() const {
    // A supplied source wins even when it returns null; the run's registry is used only when no
    // source was set.
    if (_registry_source)
        return _registry_source();
    return run_state ? &run_state->ensure_stat_modifier_registry() : nullptr;
}

std::shared_ptr<BucketItem> BucketFieldController::_definition(const std::string& catalog_id) const {
    // The lookup, when set, replaces the database entirely: an id it does not know is not searched
    // for there.
    if (_lookup)
        return _lookup(catalog_id);
    if (database == nullptr)
        return nullptr;
    // The cast gives null for a catalog entry of another item type, so callers treat it like an
    // unknown id.
    return std::dynamic_pointer_cast<BucketItem>(database->get_template_by_catalog_id(catalog_id));
}

std::shared_ptr<BucketItem> BucketFieldController::_clone_definition(const std::string& catalog_id) const {
    const std::shared_ptr<BucketItem> definition = _definition(catalog_id);
    return definition ? std::dynamic_pointer_cast<BucketItem>(definition->clone_item()) : nullptr;
}

// Never returns null: without a "bucket.empty" definition it falls back to a default-made item.
std::shared_ptr<BucketItem> BucketFieldController::empty_bucket_item() const {
    std::shared_ptr<BucketItem> item = _clone_definition("bucket.empty");
    return item ? item : std::make_shared<BucketItem>();
}

// Dereferences `run_state`, so callers must have checked it for null first.
BucketDeck& BucketFieldController::_ensure_deck() {
    if (!run_state->bucket_deck) {
        run_state->bucket_deck = std::make_shared<BucketDeck>();
    }
    return *run_state->bucket_deck;
}

std::vector<Bucket*> BucketFieldController::bucket_slots() const {
    std::vector<Bucket*> out;
    if (eng::Node* container = buckets_container()) {
        for (const auto& child : container->get_children()) {
            // Children of other types are skipped, so a position in this list equals the child
            // index only while buckets are the container's only children.
            if (auto* slot = dynamic_cast<Bucket*>(child.get()))
                out.push_back(slot);
        }
    }
    return out;
}

// Goes through the registry, unlike the top markers, which ask for scores without one. A null
// bucket or one without a reward counts as 0, so it sorts above negative buckets and below
// positive ones.
double BucketFieldController::get_bucket_score_value(const Bucket* bucket) const {
    if (bucket == nullptr || !bucket->has_reward_item() || !bucket->bucket_item()) {
        return 0.0;
    }
    return bucket->bucket_item()->get_preview_score_value(_registry());
}

std::vector<Bucket*> BucketFieldController::get_reward_buckets() const {
    std::vector<Bucket*> out;
    for (Bucket* slot : bucket_slots()) {
        if (slot->has_reward_item())
            out.push_back(slot);
    }
    return out;
}

std::vector<Bucket*> BucketFieldController::get_positive_buckets() const {
    std::vector<Bucket*> out;
    for (Bucket* slot : get_reward_buckets()) {
        if (get_bucket_score_value(slot) > 0.0)
            out.push_back(slot);
    }
    return out;
}

// Lowest first, ties by child index, which keeps the order repeatable. Scores are computed once
// per bucket before sorting, so the comparison works on fixed values.
std::vector<Bucket*> BucketFieldController::_sorted_by_score(std::vector<Bucket*> slots) const {
    std::vector<std::pair<double, Bucket*>> keyed;
    for (Bucket* s : slots)
        keyed.emplace_back(get_bucket_score_value(s), s);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second->get_index() < b.second->get_index();
    });
    std::vector<Bucket*> out;
    for (const auto& k : keyed)
        out.push_back(k.second);
    return out;
}

void BucketFieldController::setup_buckets() {
    eng::Node* container = buckets_container();
    if (run_state == nullptr || container == nullptr) {
        return;
    }
    BucketDeck& deck = _ensure_deck();
    std::vector<std::shared_ptr<BucketItem>> dealt;
    if (database != nullptr) {
        dealt = deck.deal_field(database->run_state, *database, container->get_child_count());
    }
    // Starting at 0 means a deal without a positive score has no top reward.
    double top = 0.0;
    for (const auto& item : dealt) {
        if (item)
            top = std::max(top, item->get_preview_score_value(nullptr));
    }
    const std::vector<Bucket*> slots = bucket_slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        // A slot with no dealt item is cleared; without a database nothing is dealt, so that
        // happens to the whole row.
        if (i < dealt.size() && dealt[i]) {
            slots[i]->assign_bucket_item(dealt[i], false);
            const double s = dealt[i]->get_preview_score_value(nullptr);
            slots[i]->set_top_reward_triangle_visible(s > 0.0 && approx(s, top));
        } else {
            slots[i]->clear_bucket_item();
        }
    }
    // Labels are refreshed in a second pass, once every slot has its final item.
    StatModifierRegistry* registry = _registry();
    for (Bucket* slot : slots)
        slot->refresh_label_with_registry(registry);
}

Bucket* BucketFieldController::pick_random_positive_bucket(const std::string& content_key) {
    const std::vector<Bucket*> positive = get_positive_buckets();
    if (positive.empty()) {
        return nullptr;
    }
    const int64_t n = static_cast<int64_t>(positive.size());
    // With a run the pick comes from a generator made for `content_key`; only without one does it
    // use the global generator. With three positive buckets the index is drawn from 0 to 2.
    if (run_state != nullptr) {
        eng::Rng rng = run_state->make_content_rng(content_key);
        return positive[static_cast<size_t>(rng.randi_range(0, n - 1))];
    }
    return positive[static_cast<size_t>(eng::Rng::global().randi_range(0, n - 1))];
}

std::vector<BucketActor*> BucketFieldController::replace_lowest_buckets(int64_t count) {
    std::vector<BucketActor*> replaced;
    const std::vector<Bucket*> slots = bucket_slots();
    if (buckets_container() == nullptr || slots.empty() || run_state == nullptr) {
        return replaced;
    }
    const std::vector<Bucket*> order = _sorted_by_score(slots);
    BucketDeck& deck = _ensure_deck();
    eng::Rng rng = run_state->make_content_rng(BucketDeck::DRAW_STREAM_KEY);
    if (!deck.initialized) {
        deck.init_deck(&rng);
    }
    for (Bucket* slot : order) {
        // Only successful swaps count towards `count`, so a skipped bucket passes its turn to the
        // next lowest. A count of zero or less stops before the first swap.
        if (static_cast<int64_t>(replaced.size()) >= count)
            break;
        // The child index doubles as the position in the field pile, so a bucket without an entry
        // there cannot be swapped.
        const int64_t index = slot->get_index();
        if (index < 0 || index >= static_cast<int64_t>(deck.field_pile.size()))
            continue;
        const double old = get_bucket_score_value(slot);
        // Rejected cards go to the discard pile and can be reshuffled back into the draw pile, so
        // the draw pile running dry is not enough to end the search. Three cards to draw and two
        // discarded allow at most six attempts.
        const size_t attempts = deck.draw_pile.size() + deck.discard_pile.size() + 1;
        std::shared_ptr<BucketItem> accepted;
        std::string accepted_id;
        for (size_t a = 0; a < attempts; ++a) {
            if (deck.draw_pile.empty() && !deck.discard_pile.empty()) {
                deck.reshuffle_discard(&rng);
            }
            if (deck.draw_pile.empty())
                break;
            const std::string card = deck.draw_pile.back();
            deck.draw_pile.pop_back();
            std::shared_ptr<BucketItem> clone = _clone_definition(card);
            // The new card must score strictly more than the old one, both measured with the
            // registry. An id that yields no clone is discarded like a card that scores too low.
            if (clone && clone->get_preview_score_value(_registry()) > old) {
                accepted = clone;
                accepted_id = card;
                break;
            }
            deck.discard_pile.push_back(card);
        }
        if (!accepted)
            continue;
        // The old card joins the discard pile only after the search, so it cannot be drawn as its
        // own replacement, though a later bucket in this loop may draw it.
        const std::string old_card = deck.field_pile[static_cast<size_t>(index)];
        if (!old_card.empty())
            deck.discard_pile.push_back(old_card);
        deck.field_pile[static_cast<size_t>(index)] = accepted_id;
        slot->assign_bucket_item(accepted, true);
        replaced.push_back(slot);
    }
    refresh_labels_and_top_markers();
    if (!replaced.empty())
        participants_changed.emit();
    return replaced;
}

bool BucketFieldController::replace_field_with_empty_and_bonus_bucket(const std::string& empty_catalog_id,
                                                                      const std::string& bonus_catalog_id) {
    const std::vector<Bucket*> slots = bucket_slots();
    if (buckets_container() == nullptr || (database == nullptr && !_lookup) || slots.empty())
        return false;
    // Both definitions are checked before any slot changes, so a missing one leaves the row
    // untouched.
    if (!_definition(empty_catalog_id) || !_definition(bonus_catalog_id))
        return false;
    const int64_t n = static_cast<int64_t>(slots.size());
    int64_t pick = 0;
    if (run_state != nullptr) {
        eng::Rng rng = run_state->make_content_rng("empty_bonus_bucket");
        pick = rng.randi_range(0, n - 1);
    } else {
        pick = eng::Rng::global().randi_range(0, n - 1);
    }
    for (int64_t i = 0; i < n; ++i) {
        // Each slot gets a clone of its own, so no two buckets share an item object.
        slots[static_cast<size_t>(i)]->assign_bucket_item(
            _clone_definition(i == pick ? bonus_catalog_id : empty_catalog_id), true);
    }
    clear_marked_bucket_multiplier();
    refresh_labels_and_top_markers();
    participants_changed.emit();
    return true;
}

std::vector<BucketActor*> BucketFieldController::empty_lowest_positive_buckets(
    int64_t count, const std::string& empty_catalog_id) {
    std::vector<BucketActor*> emptied;
    const std::vector<Bucket*> positive = _sorted_by_score(get_positive_buckets());
    // Negative counts become 0 before the cast, which would otherwise turn them into huge sizes. A
    // count of 5 with three positive buckets empties three.
    const size_t n = std::min(static_cast<size_t>(std::max<int64_t>(count, 0)), positive.size());
    if (n == 0 || (database == nullptr && !_lookup) || !_definition(empty_catalog_id)) {
        return emptied;
    }
    for (size_t i = 0; i < n; ++i) {
        Bucket* slot = positive[i];
        if (run_state != nullptr && run_state->bucket_deck) {
            run_state->bucket_deck->replace_field_at(slot->get_index(), empty_catalog_id);
        }
        slot->assign_bucket_item(_clone_definition(empty_catalog_id), true);
        emptied.push_back(slot);
    }
    clear_marked_bucket_multiplier();
    refresh_labels_and_top_markers();
    participants_changed.emit();
    // `front()` is valid because `n` is at least 1 here; the signal carries the lowest-scoring
    // bucket of those emptied.
    _events->bucket_cards_refresh.emit(dynamic_cast<Bucket*>(emptied.front()));
    return emptied;
}

void BucketFieldController::mark_bucket_multiplier(BucketActor* target, double multiplier,
                                                   const ItemRef& source_item) {
    // Clearing comes first, so a target that is null or has no reward still removes the earlier
    // mark. It also refreshes every triangle, so the new one has to be switched on afterwards.
    clear_marked_bucket_multiplier();
    auto* bucket = dynamic_cast<Bucket*>(target);
    if (bucket == nullptr || !bucket->has_reward_item()) {
        return;
    }
    _marked_bucket = bucket->id();
    marked_bucket_multiplier_value = multiplier;
    marked_bucket_multiplier_source = source_item;
    bucket->set_top_reward_triangle_visible(true);
}

MarkedBucketMultiplier BucketFieldController::peek_marked_bucket_multiplier(BucketActor* bucket) {
    MarkedBucketMultiplier out;
    Bucket* marked = marked_bucket();
    if (bucket == nullptr || marked == nullptr || static_cast<BucketActor*>(marked) != bucket) {
        return out;
    }
    out.marked = true;
    out.multiplier = marked_bucket_multiplier_value;
    out.source_item = marked_bucket_multiplier_source;
    return out;
}

MarkedBucketMultiplier BucketFieldController::consume_marked_bucket_multiplier(BucketActor* bucket) {
    // Copied out before clearing, which resets the multiplier to 1 and releases the source item.
    MarkedBucketMultiplier out = peek_marked_bucket_multiplier(bucket);
    if (!out.empty()) {
        clear_marked_bucket_multiplier();
    }
    return out;
}

void BucketFieldController::clear_marked_bucket_multiplier() {
    if (Bucket* marked = marked_bucket()) {
        // Switched off directly because the refresh below visits only reward buckets and would
        // miss a marked bucket that has just been emptied.
        marked->set_top_reward_triangle_visible(false);
    }
    // The mark must be gone before the refresh, which would otherwise light the triangle again. If
    // the bucket is also a top reward, the refresh turns it back on for that reason.
    _marked_bucket = {};
    marked_bucket_multiplier_value = 1.0;
    marked_bucket_multiplier_source.reset();
    refresh_labels_and_top_markers();
}

// Several buckets can show the triangle at once: all that tie for the top positive score, plus the
// marked one whatever its score. The ranking asks for scores without the registry while the labels
// use it, so the triangle need not sit on the highest number shown.
void BucketFieldController::refresh_labels_and_top_markers() {
    const std::vector<Bucket*> rewards = get_reward_buckets();
    double top = 0.0;
    for (Bucket* slot : rewards) {
        top =
            std::max(top, slot->bucket_item() ? slot->bucket_item()->get_preview_score_value(nullptr) : 0.0);
    }
    Bucket* marked = marked_bucket();
    StatModifierRegistry* registry = _registry();
    for (Bucket* slot : rewards) {
        const double s = slot->bucket_item() ? slot->bucket_item()->get_preview_score_value(nullptr) : 0.0;
        slot->set_top_reward_triangle_visible((s > 0.0 && approx(s, top)) || slot == marked);
        slot->refresh_label_with_registry(registry);
    }
}

// Works on the deck alone: no slot is reassigned or refreshed here. Without a run the result is an
// empty dictionary.
eng::Dictionary BucketFieldController::apply_demon_contract_buckets(const eng::Dictionary& replacement_counts,
                                                                    int64_t minimum_removed) {
    if (run_state == nullptr) {
        return {};
    }
    BucketDeck& deck = _ensure_deck();
    eng::Rng rng = run_state->make_content_rng("demon_contract_buckets");
    return deck.remove_random_and_add(replacement_counts, minimum_removed, &rng);
}

bool BucketFieldController::consume_field_bucket(BucketActor* target) {
    auto* bucket = dynamic_cast<Bucket*>(target);
    // Unlike the dealing methods this does not create a deck; without one there is no field card
    // to consume and the call fails.
    if (bucket == nullptr || run_state == nullptr || !run_state->bucket_deck) {
        return false;
    }
    run_state->bucket_deck->consume_field_at(bucket->get_index());
    // The slot is emptied before the mark is cleared and the markers refreshed, so the top reward
    // is worked out from the remaining buckets.
    bucket->assign_bucket_item(empty_bucket_item(), false);
    clear_marked_bucket_multiplier();
    refresh_labels_and_top_markers();
    participants_changed.emit();
    _events->bucket_cards_refresh.emit(bucket);
    return true;
}

}  // namespace game

namespace game {

std::vector<BucketActor*> BucketFieldController::bucket_nodes() {
    std::vector<BucketActor*> out;
    for (Bucket* slot : bucket_slots())
        out.push_back(slot);
    return out;
}

void BucketFieldController::clear_bucket_item(BucketActor* bucket) {
    // A null or a target of another type is ignored. The deck's field pile, the mark and the other
    // buckets' triangles are not updated here.
    if (auto* slot = dynamic_cast<Bucket*>(bucket))
        slot->clear_bucket_item();
}

}  // namespace game
