#pragma once

#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "game/run/item_manifest.h"
#include "game/run/items_database.h"
#include "tests/support/scoped_temp_dir.h"

namespace test {

/// The catalogue's factory, which already knows every rule kind the shipped content names.
inline void economy_register_rule_kinds() {
    game::ItemsDatabase::rule_factory();
}

/// Points the content folder at the build's content copy (with its generated manifest) and
/// starts the catalogue's process-wide caches afresh; restores both on destruction.
class EconomyShippedContent {
public:
    EconomyShippedContent() {
        economy_register_rule_kinds();
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        game::ItemsDatabase::reset_process_caches();
    }
    ~EconomyShippedContent() {
        game::ItemsDatabase::reset_process_caches();
        eng::Paths::reset();
    }
    EconomyShippedContent(const EconomyShippedContent&) = delete;
    EconomyShippedContent& operator=(const EconomyShippedContent&) = delete;
};

/// A small content folder of its own: definitions, a manifest and an offer pool configuration
/// written by the test. The catalogue caches start afresh over it.
class EconomyFixtureContent {
public:
    EconomyFixtureContent() {
        economy_register_rule_kinds();
        eng::Paths::set_content_dir(dir.path());
        game::ItemsDatabase::reset_process_caches();
    }
    ~EconomyFixtureContent() {
        game::ItemsDatabase::reset_process_caches();
        eng::Paths::reset();
    }
    EconomyFixtureContent(const EconomyFixtureContent&) = delete;
    EconomyFixtureContent& operator=(const EconomyFixtureContent&) = delete;

    /// Writes a definition at items/<kind>/<name>.json and lists it in the manifest.
    /// `write_file` false lists it without a file (a definition that fails to load).
    void add_item(const std::string& kind, const std::string& catalog_id, int64_t rarity = 0,
                  bool unique = false, std::vector<int64_t> tags = {}, bool write_file = true,
                  const eng::Dictionary& extra = {}) {
        const std::string name = catalog_id.substr(catalog_id.find('.') + 1);
        const std::string rel = "items/" + kind + "/" + name + ".json";
        eng::Dictionary data;
        data.set("kind", kind);
        data.set("catalog_id", catalog_id);
        data.set("display_name", catalog_id);
        data.set("rarity", rarity);
        data.set("unique", unique);
        eng::Array tag_values;
        for (int64_t tag : tags) {
            tag_values.push_back(tag);
        }
        data.set("tags", tag_values);
        data.merge(extra, true);
        if (write_file) {
            eng::Files::make_dirs(dir.file("items/" + kind));
            eng::Files::write_text_atomic(dir.file(rel), eng::Json::stringify(data));
        }
        manifest.entries.push_back(game::ItemsDatabase::make_manifest_entry(data, rel));
    }

    /// Writes the manifest and the configuration files (call after the add_* calls).
    void write(const eng::Dictionary& offer_pool_config) {
        eng::Files::make_dirs(dir.file("items/_generated"));
        eng::Files::write_text_atomic(dir.file(game::ItemsDatabase::MANIFEST_PATH), manifest.to_json_text());
        eng::Files::make_dirs(dir.file("items/_shared/offer_pool/config"));
        eng::Files::write_text_atomic(dir.file(game::ItemsDatabase::OFFER_POOL_CONFIG_PATH),
                                      eng::Json::stringify(offer_pool_config));
    }

    /// A configuration listing `ids` in `pools`, with one flat curve per entry of `curves`.
    static eng::Dictionary pool_config(const std::vector<std::string>& ids,
                                       std::vector<int64_t> pools = {0, 1},
                                       const std::vector<std::vector<double>>& curves = {{1, 1, 1, 1}}) {
        eng::Array entries;
        for (const std::string& id : ids) {
            eng::Array pool_values;
            for (int64_t pool : pools) {
                pool_values.push_back(pool);
            }
            eng::Dictionary entry;
            entry.set("catalog_id", id);
            entry.set("pools", pool_values);
            entries.push_back(entry);
        }
        eng::Array curve_values;
        for (const auto& curve : curves) {
            eng::Array weights;
            for (double w : curve) {
                weights.push_back(w);
            }
            curve_values.push_back(weights);
        }
        eng::Dictionary weights_by_pool;
        weights_by_pool.set("0", curve_values);
        weights_by_pool.set("1", curve_values);
        eng::Dictionary config;
        config.set("offer_pool_entries", entries);
        config.set("rarity_weights_by_pool", weights_by_pool);
        return config;
    }

    ScopedTempDir dir;
    game::ItemManifest manifest;
};

}  // namespace test
