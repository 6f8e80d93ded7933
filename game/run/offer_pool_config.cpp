/*
 * Turns the configuration file into entries, unlock rules and rarity curves, and answers what a
 * roll asks about them. `load` looks in a process-wide map under a mutex; on a miss it reads the
 * file, has `from_dictionary` parse it and stores the result. Parsing ends by building the id
 * index, on which the membership and lock questions rest through `get_entry`. Weights take a
 * separate path: `curve_index` turns the stage of the run into a curve number, and
 * `get_rarity_weight` checks that number before reading. Callers get copies, so no caller can
 * alter the stored configuration.
 */
#include "game/run/offer_pool_config.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/run/item_manifest_entry.h"

namespace game {

namespace {

constexpr const char* LOG_CLASS = "OfferPoolConfig";

}  // namespace

OfferPoolConfig OfferPoolConfig::from_dictionary(const eng::Dictionary& data) {
    OfferPoolConfig config;
    // Kept in a named local so that the value outlives the loop over its array; a temporary inside
    // the range expression could be gone before the first pass. The rule and weight lists below
    // are held the same way.
    const eng::Variant entries = data.get("offer_pool_entries");
    for (const eng::Variant& value : entries.as_array()) {
        if (value.is_dictionary()) {
            config.offer_pool_entries.push_back(OfferPoolEntry::from_dictionary(value.as_dictionary()));
        }
    }
    const eng::Variant rule_list = data.get("rules");
    for (const eng::Variant& value : rule_list.as_array()) {
        std::shared_ptr<OfferPoolRule> rule = OfferPoolRule::from_dictionary(value.as_dictionary());
        // One unknown kind costs that rule alone. An entry that only this rule would have opened
        // stays locked.
        if (!rule) {
            eng::Log::warning(LOG_CLASS,
                              "unknown unlock rule kind: " + value.as_dictionary().get("kind").as_string());
            continue;
        }
        config.rules.push_back(std::move(rule));
    }
    const eng::Variant weights_by_pool = data.get("rarity_weights_by_pool");
    for (const auto& pool_curves : weights_by_pool.as_dictionary()) {
        // The key becomes the number `get_rarity_weight` searches for. Should two keys give the
        // same number, the later one replaces the curves of the earlier.
        const int64_t pool = pool_curves.key().as_int();
        std::vector<std::vector<double>> curves;
        for (const eng::Variant& curve_value : pool_curves.value().as_array()) {
            std::vector<double> curve;
            for (const eng::Variant& weight : curve_value.as_array()) {
                // Position carries the meaning: the weight's place is the rarity number and the
                // curve's place is the stage. A curve of 60, 30, 10 gives rarity 2 the weight 10,
                // so dropping an element would shift those after it.
                curve.push_back(weight.as_float());
            }
            curves.push_back(std::move(curve));
        }
        config.rarity_weights_by_pool[pool] = std::move(curves);
    }
    // Must come after the entries are complete, since the index stores their positions.
    config._build_index();
    return config;
}

namespace {

// The content does not change while the game runs, and every new game state (each Continue, each
// restart) asks again: the file is read and parsed once per path.
struct ReadConfigs {
    // Guards `by_path`, whose keys are resolved paths rather than the content-relative ones
    // callers pass.
    std::mutex mutex;
    std::map<std::string, OfferPoolConfig> by_path;
};

ReadConfigs& read_configs() {
    // Created on first use, which the language makes thread-safe, so it does not depend on the
    // order in which statics are set up.
    static ReadConfigs configs;
    return configs;
}

}  // namespace

void OfferPoolConfig::reset_cache() {
    ReadConfigs& configs = read_configs();
    std::lock_guard lock(configs.mutex);
    // Configurations already handed out are copies and keep their content.
    configs.by_path.clear();
}

OfferPoolConfig OfferPoolConfig::load(const std::string& content_relative_path, bool* loaded) {
    const std::string path = eng::Paths::content_path(content_relative_path);
    ReadConfigs& configs = read_configs();
    {
        // The lock is let go before the file is read, so a slow read does not hold up other paths.
        // Two threads that miss together both parse the file.
        std::lock_guard lock(configs.mutex);
        if (const auto found = configs.by_path.find(path); found != configs.by_path.end()) {
            if (loaded != nullptr) {
                *loaded = true;
            }
            return found->second;
        }
    }
    const std::optional<std::string> text = eng::Files::read_text(path);
    if (loaded != nullptr) {
        *loaded = text.has_value();
    }
    // A failed read is not stored, so the next call tries the file again. The empty configuration
    // returned lists no id, and a roll using it finds no candidates.
    if (!text) {
        eng::Log::error(LOG_CLASS, "Offer pool config not found: " + path);
        return {};
    }
    OfferPoolConfig config = from_dictionary(eng::Json::parse_object(*text, path));
    std::lock_guard lock(configs.mutex);
    // If another thread stored this path in the meantime, `emplace` keeps that one and this call
    // still returns its own parse.
    configs.by_path.emplace(path, config);
    return config;
}

// Maps each id to the position of its first entry, because `emplace` leaves an existing key alone:
// ids a, b, a give a -> 0 and b -> 1. Positions, unlike pointers, remain right when the
// configuration is copied. Changing the entries afterwards calls for a rebuild.
void OfferPoolConfig::_build_index() {
    _first_entry.clear();
    for (size_t i = 0; i < offer_pool_entries.size(); ++i) {
        _first_entry.emplace(offer_pool_entries[i].catalog_id, i);
    }
}

// The pointer leads into this object's own vector, so it must not outlive the configuration or a
// change to its entries.
const OfferPoolEntry* OfferPoolConfig::get_entry(std::string_view catalog_id) const {
    if (!_first_entry.empty()) {
        auto found = _first_entry.find(catalog_id);
        return found != _first_entry.end() ? &offer_pool_entries[found->second] : nullptr;
    }
    // Built by hand (tests, tools) without the index: the first matching entry counts.
    for (const OfferPoolEntry& entry : offer_pool_entries) {
        if (entry.catalog_id == catalog_id) {
            return &entry;
        }
    }
    return nullptr;
}

bool OfferPoolConfig::has_pool(std::string_view catalog_id, int64_t pool) const {
    const OfferPoolEntry* entry = get_entry(catalog_id);
    return entry != nullptr && entry->in_pool(pool);
}

// An id without an entry counts as not locked, although `has_pool` denies it too. Not locked
// therefore does not mean offered; membership has to be tested separately.
bool OfferPoolConfig::is_locked(std::string_view catalog_id, int64_t pool) const {
    const OfferPoolEntry* entry = get_entry(catalog_id);
    return entry != nullptr && entry->locked_in(pool);
}

bool OfferPoolConfig::is_unlocked_by_rules(const OfferPoolContext& ctx, const ItemManifestEntry& entry,
                                           int64_t pool) const {
    if (!is_locked(entry.catalog_id, pool)) {
        return true;
    }
    // One opening rule is enough. With no rules, a locked entry stays closed.
    return std::any_of(rules.begin(), rules.end(), [&](const OfferPoolRuleRef& rule) {
        return rule && rule->is_unlocked(ctx, entry, pool);
    });
}

// Up to level 1 the round decides: rounds up to 2 read curve 0, round 3 curve 1, later rounds
// curve 2. From level 2 on it is level + 1, held at the last curve: with 6 curves, level 2 reads
// 3, level 3 reads 4, and level 4 and above read 5. The early results are not held back, so 2
// curves and round 4 still give 2.
int64_t OfferPoolConfig::curve_index(int64_t current_level, int64_t level_round, int64_t curve_count) {
    if (current_level <= 1) {
        if (level_round <= 2) {
            return 0;
        }
        return level_round == 3 ? 1 : 2;
    }
    // Compared before adding, so that no level, however it got here, can overflow the sum.
    return current_level >= curve_count - 2 ? curve_count - 1 : current_level + 1;
}

double OfferPoolConfig::get_rarity_weight(int64_t pool, int64_t current_level, int64_t level_round,
                                          int64_t rarity) const {
    auto found = rarity_weights_by_pool.find(pool);
    if (found == rarity_weights_by_pool.end() || found->second.empty()) {
        return 0.0;
    }
    const auto& curves = found->second;
    const int64_t index = curve_index(current_level, level_round, static_cast<int64_t>(curves.size()));
    // Catches an early stage that points past a short list of curves. Here, as for an unknown pool
    // or rarity, the answer is 0, which `roll_items` takes as not to be drawn.
    if (index < 0 || index >= static_cast<int64_t>(curves.size())) {
        return 0.0;
    }
    const std::vector<double>& curve = curves[static_cast<size_t>(index)];
    if (rarity < 0 || rarity >= static_cast<int64_t>(curve.size())) {
        return 0.0;
    }
    return curve[static_cast<size_t>(rarity)];
}

}  // namespace game
