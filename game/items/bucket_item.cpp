/*
 * Derives a bucket's score and cash from its rules: those that implement BucketValueSource are
 * summed and the others ignored. The sums taken without a registry are mirrored into the stat
 * block, while the preview methods resolve the values with the caller's registry.
 */
#include "game/items/bucket_item.h"

#include "game/items/item_rule.h"
#include "game/items/rules/bucket_value_source.h"
#include "game/items/stat_block.h"
#include "game/items/stat_id.h"
#include "game/items/stat_resolver.h"

namespace game {

BucketItem::BucketItem() {
    item_type = ItemType::Type::BUCKET;
    display_name = "Bucket";
}

std::shared_ptr<Item> BucketItem::_duplicate() const {
    return std::shared_ptr<Item>(new BucketItem(*this));
}

void BucketItem::_sync_base_stats_to_block(StatBlock& block) {
    _sync_item_fields(block);
    block.set_field_value(StatKey::BUCKET_SCORE, get_configured_score_value());
    block.set_field_value(StatKey::BUCKET_CASH, get_configured_cash_value());
}

// Two value rules worth 2 and 3 give 5; a bucket without such a rule gives 0.
double BucketItem::get_configured_score_value() const {
    double total = 0.0;
    for (const std::shared_ptr<ItemRule>& rule : rules) {
        if (const auto* source = dynamic_cast<const BucketValueSource*>(rule.get())) {
            total += source->get_bucket_score_value(nullptr);
        }
    }
    return total;
}

double BucketItem::get_configured_cash_value() const {
    double total = 0.0;
    for (const std::shared_ptr<ItemRule>& rule : rules) {
        if (const auto* source = dynamic_cast<const BucketValueSource*>(rule.get())) {
            total += source->get_bucket_cash_value();
        }
    }
    return total;
}

// Score rules take the registry themselves, so the base is summed anew with it and handed to the
// resolver. Cash rules take none, which is why get_preview_cash_value can pass the configured sum
// as its default.
double BucketItem::get_preview_score_value(const StatModifierRegistry* registry) {
    double base = 0.0;
    for (const std::shared_ptr<ItemRule>& rule : rules) {
        if (const auto* source = dynamic_cast<const BucketValueSource*>(rule.get())) {
            base += source->get_bucket_score_value(registry);
        }
    }
    ensure_stat_block();
    return StatResolver::resolve_for_item(base, this, StatKey::BUCKET_SCORE, StatId::BUCKET_SCORE, registry);
}

double BucketItem::get_preview_cash_value(const StatModifierRegistry* registry) {
    return get_stat_value(StatKey::BUCKET_CASH, registry, get_configured_cash_value());
}

}  // namespace game
