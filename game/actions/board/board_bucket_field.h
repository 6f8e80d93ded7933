#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/board/marked_bucket_multiplier.h"
#include "game/items/item.h"

namespace game {

class BucketActor;

/// The board's bucket field controller as the command handlers and the marked-bucket rule see
/// it. It keeps the field, the deck's field cards and the marked multiplier consistent.
class BoardBucketField {
public:
    virtual ~BoardBucketField() = default;

    /// Every bucket of the field in order. Not owning.
    virtual std::vector<BucketActor*> bucket_nodes() = 0;
    /// One bucket of preview score above 0, drawn from the run's content stream `content_key`
    /// (the global generator without a run); null when no bucket pays.
    virtual BucketActor* pick_random_positive_bucket(const std::string& content_key) = 0;
    /// The mark with its multiplier and source item when this bucket carries it, else an empty
    /// answer. Changes nothing.
    virtual MarkedBucketMultiplier peek_marked_bucket_multiplier(BucketActor* bucket) = 0;
    virtual void mark_bucket_multiplier(BucketActor* bucket, double multiplier,
                                        const ItemRef& source_item) = 0;
    /// As peek; a non-empty answer also clears the mark.
    virtual MarkedBucketMultiplier consume_marked_bucket_multiplier(BucketActor* bucket) = 0;
    virtual void clear_marked_bucket_multiplier() = 0;
    virtual void refresh_labels_and_top_markers() = 0;
    virtual bool consume_field_bucket(BucketActor* bucket) = 0;
    /// The emptied buckets.
    virtual std::vector<BucketActor*> empty_lowest_positive_buckets(int64_t count,
                                                                    const std::string& empty_catalog_id) = 0;
    virtual bool replace_field_with_empty_and_bonus_bucket(const std::string& empty_catalog_id,
                                                           const std::string& bonus_catalog_id) = 0;
    /// The replaced buckets.
    virtual std::vector<BucketActor*> replace_lowest_buckets(int64_t count) = 0;
    /// {"removed", "added"}; empty without a run state.
    virtual eng::Dictionary apply_demon_contract_buckets(const eng::Dictionary& replacement_catalog_counts,
                                                         int64_t minimum_removed) = 0;
    /// Turns the bucket into an empty bucket with a fresh item.
    virtual void clear_bucket_item(BucketActor* bucket) = 0;
};

}  // namespace game
