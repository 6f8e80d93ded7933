/*
 * Rewrites the run-wide shop discount of a save as entries in `global_modifiers`. It takes the old
 * number out of `run_state`, collects the ids of the discount cards among the items, and then
 * writes either one modifier per card or a single legacy one. `run_state` is edited as a separate
 * dictionary, so it counts only once it is set back into the result.
 */
#include "game/run/save_migrations/save_migration_0001_to_0002.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/array.h"

namespace game {

// `value` is signed, negative for a discount. The caller stores the modifier under the same `key`
// that is written inside it.
eng::Dictionary SaveMigration0001To0002::_discount_modifier(const std::string& key, double value,
                                                            const std::string& source_item_id,
                                                            const std::string& source_catalog_id) {
    eng::Dictionary modifier;
    modifier.set("key", key);
    modifier.set("stat_id", "shop_purchase_cost");
    modifier.set("operation", "base_percent_add");
    modifier.set("value", value);
    modifier.set("stacks", int64_t{0});
    modifier.set("duration", "global_run");
    modifier.set("source_item_id", source_item_id);
    modifier.set("source_catalog_id", source_catalog_id);
    modifier.set("source_rule_index", int64_t{-1});
    modifier.set("target_scope", "all_items");
    modifier.set("target_item_id", "");
    return modifier;
}

eng::Variant SaveMigration0001To0002::migrate(const eng::Dictionary& payload) {
    eng::Dictionary result = payload.deep_copy();
    eng::Dictionary run_state;
    // A `run_state` that is absent or not an object is replaced by a new one holding just the
    // modifiers.
    if (const eng::Variant* saved = result.lookup("run_state"); saved != nullptr && saved->is_dictionary()) {
        run_state = saved->as_dictionary();
    }
    const eng::Variant discount_value = run_state.get("shop_discount", 0.0);
    // A discount that is not a number counts as none.
    const double discount = discount_value.is_number() ? discount_value.as_float() : 0.0;
    run_state.erase("shop_discount");

    std::vector<std::string> card_ids;
    if (const eng::Variant* items = result.lookup("items"); items != nullptr && items->is_array()) {
        for (const eng::Variant& entry : items->as_array()) {
            if (!entry.is_dictionary()) {
                continue;
            }
            const eng::Dictionary& item = entry.as_dictionary();
            const std::string id = item.get("id", "").as_string();
            // The id is what sets the card keys apart; without one, two cards would share a key.
            // If no card has an id, the old total is carried over instead.
            if (item.get("catalog_id", "").as_string() == DISCOUNT_CARD_CATALOG_ID && !id.empty()) {
                card_ids.push_back(id);
            }
        }
    }

    eng::Dictionary modifiers;
    if (const eng::Variant* saved = run_state.lookup("global_modifiers");
        saved != nullptr && saved->is_dictionary()) {
        modifiers = saved->as_dictionary();
    }
    if (!card_ids.empty()) {
        // Each card carries its own discount now; the old total would count them twice.
        for (const std::string& id : card_ids) {
            // Cards "a" and "b" with an old total of 0.3 give two entries of -0.15, under keys
            // ending in "@a" and "@b".
            const std::string key = std::string(CARD_KEY_PREFIX) + "@" + id;
            modifiers.set(key, _discount_modifier(key, CARD_DISCOUNT, id, DISCOUNT_CARD_CATALOG_ID));
        }
    } else if (std::abs(discount) > 0.00001) {
        // The old field held the discount as a positive share, so 0.2 becomes -0.2. Anything
        // within 0.00001 of zero counts as no discount.
        modifiers.set(LEGACY_KEY, _discount_modifier(LEGACY_KEY, -discount, "", ""));
    }
    run_state.set("global_modifiers", modifiers);
    result.set("run_state", run_state);
    result.set("schema_version", TARGET_VERSION);
    return result;
}

}  // namespace game
