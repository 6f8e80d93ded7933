/*
 * Checks which item ids count as discovered and when they reach the disk. The service keeps its
 * set in a process-wide cache and saves it through the background writer. New ids come in one at a
 * time through record_discovery or from a whole run through merge_run_discoveries, which also
 * returns the set. Headless mode and an active scenario each change what is recorded or written.
 */
#include "game/run/collection_progress_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/background_file_writer.h"
#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "game/items/item.h"
#include "game/items/run_state.h"
#include "tests/support/game_state_fake_scenario.h"
#include "tests/support/scoped_user_dir.h"

namespace game {
namespace {

// The cache and the headless switch are static and outlive a test, so both are put back at the
// end. The reset at the start makes the first service call read the file of this test's own user
// folder.
class CollectionTest : public ::testing::Test {
protected:
    CollectionTest() { CollectionProgressService::reset_cache(); }
    ~CollectionTest() override {
        CollectionProgressService::reset_cache();
        CollectionProgressService::set_headless(false);
    }

    // The file as the background writer leaves it: whatever is queued is written first.
    std::string path() const {
        // Because path() flushes, checks that go through it, even those for a missing file, see
        // the settled state and cannot pass merely because a write is still waiting.
        eng::BackgroundFileWriter::flush_all();
        return eng::Paths::user_path(CollectionProgressService::SAVE_PATH);
    }
    std::string file_text() const { return eng::Files::read_text(path()).value_or(""); }
    eng::ConfigFile stored() const {
        eng::ConfigFile file;
        file.load(path());
        return file;
    }

    test::ScopedUserDir user_dir;
};

TEST_F(CollectionTest, RecordDiscoveryWritesOnlyNewNonEmptyIds) {
    CollectionProgressService::record_discovery("");
    EXPECT_FALSE(eng::Files::exists(path()));
    CollectionProgressService::record_discovery("ball.copper");
    EXPECT_EQ(stored().get_value("discovered", "ball.copper"), eng::Variant(true));
    // With the file gone, a repeated write would show up as a new file. The id is still in the
    // cache, so none is expected.
    eng::Files::remove_file(path());
    CollectionProgressService::record_discovery("ball.copper");
    EXPECT_FALSE(eng::Files::exists(path())) << "an id already discovered writes nothing";
}

TEST_F(CollectionTest, KeysNotSetToTrueAreNotDiscoveredAndVanishAtTheNextSave) {
    // Saved before the first service call of this test, so the service loads these three entries:
    // true, false and a text that only looks like a yes.
    eng::ConfigFile file;
    file.set_value("discovered", "ball.iron", true);
    file.set_value("discovered", "peg.wood", false);
    file.set_value("discovered", "peg.star", "yes");
    ASSERT_TRUE(file.save(path()));
    CollectionProgressService::record_discovery("relic.crown");
    const eng::ConfigFile after = stored();
    // ball.iron from the old file and relic.crown just added. The other two were dropped on
    // loading, so saving the set leaves them out.
    EXPECT_EQ(after.get_section_keys("discovered").size(), 2u);
    EXPECT_TRUE(after.has_section_key("discovered", "ball.iron"));
    EXPECT_TRUE(after.has_section_key("discovered", "relic.crown"));
}

TEST_F(CollectionTest, MergeAddsSeenAndOwnedItemsAndReturnsTheSet) {
    RunState run;
    // A seen count must be above zero to matter: 2 adds the compass, 0 leaves the crown out.
    run.seen_permanent_item_counts.set("relic.compass", 2);
    run.seen_permanent_item_counts.set("relic.crown", 0);
    auto item = std::make_shared<Item>();
    item->catalog_id = "peg.brick";
    // This item has no seen count, so being in the pool is enough for its id to be added.
    run.item_pool.push_back(item);
    const eng::Dictionary discovered = CollectionProgressService::merge_run_discoveries(run);
    EXPECT_EQ(discovered.size(), 2u);
    EXPECT_TRUE(discovered.has("relic.compass"));
    EXPECT_TRUE(discovered.has("peg.brick"));
    EXPECT_FALSE(discovered.has("relic.crown"));
    EXPECT_TRUE(stored().has_section_key("discovered", "peg.brick"));
}

TEST_F(CollectionTest, HeadlessKeepsDiscoveriesInTheCacheWithoutWriting) {
    CollectionProgressService::set_headless(true);
    CollectionProgressService::record_discovery("ball.glass");
    // An empty run adds nothing, so the returned set shows just what the cache holds.
    RunState run;
    EXPECT_TRUE(CollectionProgressService::merge_run_discoveries(run).has("ball.glass"));
    EXPECT_FALSE(eng::Files::exists(path()));
}

TEST_F(CollectionTest, DuringAScenarioOnlyMergingRecords) {
    // While the scenario object is active, record_discovery drops its id, so ball.golden is
    // missing even from the cached set. Merging still takes ids from the run and saves them.
    test::GameStateFakeScenario scenario;
    CollectionProgressService::record_discovery("ball.golden");
    RunState run;
    run.seen_permanent_item_counts.set("ball.silver", 1);
    const eng::Dictionary discovered = CollectionProgressService::merge_run_discoveries(run);
    EXPECT_FALSE(discovered.has("ball.golden"));
    EXPECT_TRUE(discovered.has("ball.silver"));
    EXPECT_TRUE(stored().has_section_key("discovered", "ball.silver"));
}

TEST_F(CollectionTest, AnUnreadableFileIsMovedAsideAndTheCollectionStartsEmpty) {
    // Broken on purpose so that parsing fails when the service first loads it.
    ASSERT_TRUE(eng::Files::write_text_atomic(path(), "[discovered\nthis is = = not toml"));
    CollectionProgressService::record_discovery("peg.bell");
    EXPECT_TRUE(eng::Files::exists(path() + ".corrupt"));
    const eng::ConfigFile after = stored();
    // Only the new id: nothing is salvaged from the broken text, which is kept beside the file
    // under ".corrupt".
    EXPECT_EQ(after.get_section_keys("discovered").size(), 1u);
    EXPECT_TRUE(after.has_section_key("discovered", "peg.bell"));
}

}  // namespace
}  // namespace game
