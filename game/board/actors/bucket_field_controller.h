#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/board/actors/bucket.h"
#include "game/board/runtime/board_events.h"

namespace game {

class BucketDeck;
class BucketItem;
class Item;
class ItemsDatabase;
class RunState;
class StatModifierRegistry;

/// Binds the run's bucket deck to the row of bucket slots of one play screen: deals a field of
/// cards onto the slots, answers which buckets pay, picks a random positive bucket from a seeded
/// stream, carries out the field changes rules ask for, keeps the single marked bucket
/// multiplier and keeps the top-reward markers and labels current.
///
/// One per play screen, made and owned by the runtime root (the board's `buckets`). Slot i shows
/// field-pile card i. Sorting by score breaks ties by child index so a restored run replays the
/// same. Non-owning references only (the container by id).
class BucketFieldController : public BoardBucketField {
public:
    using RegistrySource = std::function<StatModifierRegistry*()>;
    /// Finds a bucket definition (never owned or changed by the caller); the database's lookup
    /// unless a test or tool sets another.
    using DefinitionLookup = std::function<std::shared_ptr<BucketItem>(const std::string& catalog_id)>;

    /// A refresh of a bucket's cards goes to `events` (not owned); without one, to nobody.
    void setup(RunState* run_state, ItemsDatabase* database, eng::Node* buckets_container,
               RegistrySource registry_source = {}, BoardEvents* events = nullptr);
    /// Replaces the definition lookup (the database's by default).
    void set_definition_lookup(DefinitionLookup lookup) { _lookup = std::move(lookup); }

    RunState* run_state = nullptr;
    ItemsDatabase* database = nullptr;
    eng::Node* buckets_container() const;
    double marked_bucket_multiplier_value = 1.0;
    std::shared_ptr<Item> marked_bucket_multiplier_source;
    /// The marked bucket while it exists, else null.
    Bucket* marked_bucket() const;

    void setup_buckets();
    double get_bucket_score_value(const Bucket* bucket) const;
    std::vector<BucketActor*> bucket_nodes() override;
    /// Every bucket slot, in child order.
    std::vector<Bucket*> bucket_slots() const;
    std::vector<Bucket*> get_reward_buckets() const;
    std::vector<Bucket*> get_active_bucket_nodes() const { return get_reward_buckets(); }
    std::vector<Bucket*> get_positive_buckets() const;
    Bucket* pick_random_positive_bucket(const std::string& content_key = "positive_bucket_pick") override;
    std::vector<BucketActor*> replace_lowest_buckets(int64_t count) override;
    bool replace_field_with_empty_and_bonus_bucket(const std::string& empty_catalog_id,
                                                   const std::string& bonus_catalog_id) override;
    std::vector<BucketActor*> empty_lowest_positive_buckets(
        int64_t count, const std::string& empty_catalog_id = "bucket.empty") override;
    void mark_bucket_multiplier(BucketActor* bucket, double multiplier,
                                const ItemRef& source_item = nullptr) override;
    /// The mark, its multiplier and its source item for the marked bucket, else an empty answer.
    MarkedBucketMultiplier peek_marked_bucket_multiplier(BucketActor* bucket) override;
    MarkedBucketMultiplier consume_marked_bucket_multiplier(BucketActor* bucket) override;
    void clear_marked_bucket_multiplier() override;
    void refresh_labels_and_top_markers() override;
    eng::Dictionary apply_demon_contract_buckets(const eng::Dictionary& replacement_counts,
                                                 int64_t minimum_removed) override;
    bool consume_field_bucket(BucketActor* bucket) override;
    void clear_bucket_item(BucketActor* bucket) override;
    /// A clone of the "bucket.empty" definition, or a fresh BucketItem when there is none.
    std::shared_ptr<BucketItem> empty_bucket_item() const;

    eng::Signal<> participants_changed;

private:
    BoardEvents _unwired;
    BoardEvents* _events = &_unwired;
    StatModifierRegistry* _registry() const;
    std::shared_ptr<BucketItem> _definition(const std::string& catalog_id) const;
    std::shared_ptr<BucketItem> _clone_definition(const std::string& catalog_id) const;
    BucketDeck& _ensure_deck();
    /// Slots sorted by score, lowest first, ties by child index.
    std::vector<Bucket*> _sorted_by_score(std::vector<Bucket*> slots) const;

    eng::ObjectId _buckets_container;
    eng::ObjectId _marked_bucket;
    RegistrySource _registry_source;
    DefinitionLookup _lookup;
};

}  // namespace game
