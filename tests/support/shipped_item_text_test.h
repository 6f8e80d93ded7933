#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/csv_reader.h"
#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "game/run/items_database.h"

namespace test {

/// A test on the item texts of the shipped content in the source tree: the catalogue reads the
/// definitions there, and the translation catalogue holds the English and Chinese texts of the
/// rules table. The locale and the content folder are put back afterwards.
class ShippedItemTextTest : public ::testing::Test {
protected:
    static inline const std::string CONTENT_DIR = std::string(BRIMWOLD_SOURCE_DIR) + "/content/";

    void SetUp() override {
        eng::Paths::set_content_dir(CONTENT_DIR);
        game::ItemsDatabase::reset_process_caches();
        auto& translation = eng::Translation::instance();
        _previous_locale = translation.get_locale();
        const std::optional<std::string> table =
            eng::Files::read_text(CONTENT_DIR + "localization/rules.csv.txt");
        ASSERT_TRUE(table);
        const auto records = eng::CsvReader::read_all(*table);
        for (size_t i = 1; i < records.size(); ++i) {
            if (records[i].size() >= 3) {
                translation.add_message("en", records[i][0], records[i][1]);
                translation.add_message("zh", records[i][0], records[i][2]);
            }
        }
    }
    void TearDown() override {
        eng::Translation::instance().set_locale(_previous_locale);
        game::ItemsDatabase::reset_process_caches();
        eng::Paths::reset();
    }

    /// Every shipped definition in manifest order: balls, pegs, relics, buckets.
    static std::vector<game::ItemRef> shipped_items() {
        std::vector<game::ItemRef> items;
        for (const auto* entries :
             {&game::ItemsDatabase::get_ball_entries(), &game::ItemsDatabase::get_peg_entries(),
              &game::ItemsDatabase::get_relic_entries(), &game::ItemsDatabase::get_bucket_entries()}) {
            for (const auto& entry : *entries) {
                if (game::ItemRef item = game::ItemsDatabase::load_entry(entry)) {
                    items.push_back(item);
                }
            }
        }
        return items;
    }

private:
    std::string _previous_locale;
};

}  // namespace test
