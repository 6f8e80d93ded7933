#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/items/item.h"

namespace game {

class StatModifierRegistry;

/// A bucket card of the field; a freshly made one is an empty bucket. Its score multiplier and
/// cash are not fields: they are what its rules answer, mirrored into the stats "bucket_score"
/// and "bucket_cash".
class BucketItem : public Item {
public:
    BucketItem();

    eng::TextureRef card_texture;
    /// Dealt as an empty bucket: no card, no label, never pulses.
    bool empty_bucket = false;
    eng::Color label_color{0.05f, 0.05f, 0.07f, 1.0f};

    /// The sum of the rules' plain score answers (the mirrored base value).
    double get_configured_score_value() const;
    /// The sum of the rules' cash answers.
    double get_configured_cash_value() const;
    /// The score recomputed with the registry (a rule offering the registry form is asked only
    /// that), resolved with the bucket's own "bucket_score" modifiers, then the registry's.
    double get_preview_score_value(const StatModifierRegistry* registry = nullptr);
    /// The effective "bucket_cash", the configured cash as default.
    double get_preview_cash_value(const StatModifierRegistry* registry = nullptr);

protected:
    BucketItem(const BucketItem&) = default;
    std::shared_ptr<Item> _duplicate() const override;
    void _sync_base_stats_to_block(StatBlock& block) override;
    // Its score and cash are worked out, not plain fields: its reads are never kept.
    bool _fields_as_synced() const override { return false; }
};

using BucketItemRef = std::shared_ptr<BucketItem>;

}  // namespace game
