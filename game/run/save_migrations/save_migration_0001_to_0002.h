#pragma once

#include <cstdint>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"

namespace game {

/// Autosave schema 1 -> 2: the old single shop discount becomes run-wide stat modifiers, one per
/// owned discount card (or one legacy modifier when the run had a discount but no card).
class SaveMigration0001To0002 {
public:
    static constexpr int64_t TARGET_VERSION = 2;
    static constexpr const char* DISCOUNT_CARD_CATALOG_ID = "relic.bostco_card";
    static constexpr const char* CARD_KEY_PREFIX = "shop_discount_purchase_cost";
    static constexpr const char* LEGACY_KEY = "legacy_shop_discount_purchase_cost";
    static constexpr double CARD_DISCOUNT = -0.15;

    SaveMigration0001To0002() = delete;

    /// A migrated deep copy of `payload`; the input is not changed.
    static eng::Variant migrate(const eng::Dictionary& payload);

private:
    static eng::Dictionary _discount_modifier(const std::string& key, double value,
                                              const std::string& source_item_id,
                                              const std::string& source_catalog_id);
};

}  // namespace game
