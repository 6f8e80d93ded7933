#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/run/offer_pool_entry.h"
#include "game/run/offer_pool_rule.h"

namespace game {

class OfferPoolContext;
struct ItemManifestEntry;

/// The content that decides which ids each offer pool holds, which of them are locked until an
/// unlock rule opens them, and how strongly each rarity weighs at each stage of the run.
/// Read once by OfferPoolService; immutable afterwards and shared by value of its fields.
class OfferPoolConfig {
public:
    std::vector<OfferPoolEntry> offer_pool_entries;
    std::vector<OfferPoolRuleRef> rules;
    /// Pool number -> curves; a curve is a weight per rarity number.
    std::map<int64_t, std::vector<std::vector<double>>> rarity_weights_by_pool;

    /// Unknown rule kinds are skipped with a warning.
    static OfferPoolConfig from_dictionary(const eng::Dictionary& data);
    /// The configuration at a content-relative path; `*loaded` tells whether the file was read.
    /// Read once per path and process; later calls copy what was read.
    static OfferPoolConfig load(const std::string& content_relative_path, bool* loaded = nullptr);
    /// Forgets what load read (for tests that write the content again).
    static void reset_cache();

    /// The first entry of the id, or null.
    const OfferPoolEntry* get_entry(std::string_view catalog_id) const;
    bool has_pool(std::string_view catalog_id, int64_t pool) const;
    bool is_locked(std::string_view catalog_id, int64_t pool) const;
    bool is_unlocked_by_rules(const OfferPoolContext& ctx, const ItemManifestEntry& entry,
                              int64_t pool) const;
    double get_rarity_weight(int64_t pool, int64_t current_level, int64_t level_round, int64_t rarity) const;
    /// The curve a stage of the run reads (it may lie past the pool's curves).
    static int64_t curve_index(int64_t current_level, int64_t level_round, int64_t curve_count);

private:
    void _build_index();
    /// Found by a catalogue id's text without making a string of it.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> _first_entry;
};

}  // namespace game
