#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "game/flow/csv_translation_loader.h"
#include "game/run/item_manifest.h"
#include "game/run/items_database.h"

namespace test {

/// A test of the shipped content as a player meets it: the source tree's content folder, a fresh
/// definition cache and the shipped translation tables, all put back afterwards.
class ShippedContentTest : public ::testing::Test {
protected:
    static inline const std::string CONTENT_DIR = std::string(BRIMWOLD_SOURCE_DIR) + "/content/";

    void SetUp() override {
        eng::Paths::set_content_dir(CONTENT_DIR);
        game::ItemsDatabase::reset_process_caches();
        eng::Translation::instance().clear();
        game::CsvTranslationLoader().reload_translations();
    }
    void TearDown() override {
        eng::Translation::instance().clear();
        game::ItemsDatabase::reset_process_caches();
        eng::Paths::reset();
    }

    /// The committed catalogue.
    static game::ItemManifest manifest() {
        return game::ItemManifest::from_dictionary(
            eng::Json::read_file(CONTENT_DIR + game::ItemsDatabase::MANIFEST_PATH));
    }
};

}  // namespace test
