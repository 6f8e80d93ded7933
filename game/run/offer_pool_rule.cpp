/*
 * Builds the unlock rule a configuration record describes, choosing the class by the record's kind
 * and filling its fields through small typed readers. The readers replace or drop values of the
 * wrong type, so an ill-typed field does not reject the rule. The two `contains` helpers are there
 * for the derived rules, which decide for themselves whether an entry opens.
 */
#include "game/run/offer_pool_rule.h"

#include <algorithm>

#include "game/run/owned_item_unlock_rule.h"
#include "game/run/owned_tag_count_unlock_rule.h"
#include "game/run/progress_unlock_rule.h"

namespace game {

namespace {

// Keeps strings only: a list of "a", 3, "b" gives a and b, while `read_numbers` would take just
// the 3 from it.
std::vector<std::string> read_ids(const eng::Dictionary& data, const char* key) {
    std::vector<std::string> ids;
    const eng::Variant list = data.get(key);
    for (const eng::Variant& value : list.as_array()) {
        if (value.is_string()) {
            ids.push_back(value.str());
        }
    }
    return ids;
}

std::vector<int64_t> read_numbers(const eng::Dictionary& data, const char* key) {
    std::vector<int64_t> numbers;
    const eng::Variant list = data.get(key);
    for (const eng::Variant& value : list.as_array()) {
        if (value.is_number()) {
            numbers.push_back(value.as_int());
        }
    }
    return numbers;
}

// The fallback serves a missing key and a value of another type alike; a number is taken as it is,
// with no range check.
int64_t read_int(const eng::Dictionary& data, const char* key, int64_t fallback) {
    const eng::Variant value = data.get(key);
    return value.is_number() ? value.as_int() : fallback;
}

}  // namespace

bool OfferPoolRule::contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool OfferPoolRule::contains(const std::vector<int64_t>& pools, int64_t pool) {
    return std::find(pools.begin(), pools.end(), pool) != pools.end();
}

// The match on kind is exact, including case. A new rule class needs its own branch here, or its
// records are skipped when the configuration is parsed.
std::shared_ptr<OfferPoolRule> OfferPoolRule::from_dictionary(const eng::Dictionary& data) {
    const std::string kind = data.get("kind").as_string();
    if (kind == "OwnedItemUnlockRule") {
        auto rule = std::make_shared<OwnedItemUnlockRule>();
        rule->trigger_catalog_ids = read_ids(data, "trigger_catalog_ids");
        rule->target_catalog_ids = read_ids(data, "target_catalog_ids");
        rule->pools = read_numbers(data, "pools");
        const eng::Variant require_all = data.get("require_all_triggers");
        // Only a real boolean true switches this on; a missing key, a number or a string leaves it
        // off.
        rule->require_all_triggers = require_all.is_bool() && require_all.as_bool();
        // Falls back to 1, the level a context without a run reports.
        rule->min_current_level = read_int(data, "min_current_level", 1);
        return rule;
    }
    if (kind == "OwnedTagCountUnlockRule") {
        auto rule = std::make_shared<OwnedTagCountUnlockRule>();
        // The tag is stored as the plain number from the record and is not checked here against
        // the known tags.
        rule->trigger_tag = read_int(data, "trigger_tag", 0);
        rule->min_count = read_int(data, "min_count", 1);
        rule->target_catalog_ids = read_ids(data, "target_catalog_ids");
        rule->pools = read_numbers(data, "pools");
        return rule;
    }
    if (kind == "ProgressUnlockRule") {
        auto rule = std::make_shared<ProgressUnlockRule>();
        rule->target_catalog_ids = read_ids(data, "target_catalog_ids");
        rule->pools = read_numbers(data, "pools");
        rule->min_current_level = read_int(data, "min_current_level", 1);
        rule->min_level_round = read_int(data, "min_level_round", 1);
        return rule;
    }
    // Null tells `OfferPoolConfig::from_dictionary` to log the kind and go on with the next
    // record.
    return nullptr;
}

}  // namespace game
