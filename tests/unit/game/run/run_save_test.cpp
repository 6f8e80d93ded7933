/*
 * Takes saves through RunSaveService in both directions: old versions are migrated, damaged ones
 * are refused or repaired, and runs are saved, loaded and compared. Most tests start from a
 * fixture payload, either written to the save path and loaded from there or handed straight to
 * restore_game_state. Others play a run through a driver and use its autosave. Saves are written
 * in the background, so the helper that reads the file flushes the writer first. The last part
 * fills saves almost to the size limit and requires that they load and can be saved again.
 */
#include "game/run/run_save_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/background_file_writer.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_deck.h"
#include "game/items/gameplay_state_store.h"
#include "game/items/peg_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool_config.h"
#include "game/run/progression.h"
#include "game/run/save_field_reader.h"
#include "game/run/shop_session.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/flow_state_setup.h"
#include "tests/support/game_state_run_driver.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace game {
namespace {

using FlowState = GameState::FlowState;

// The path starts from a directory fixed when the tests are compiled, so the working directory
// does not matter.
std::string fixture_path(const std::string& name) {
    return std::string(BRIMWOLD_SOURCE_DIR) + "/tests/fixtures/saves/" + name;
}

// An unreadable fixture comes back as empty text and does not fail here; the test that uses it
// fails later.
std::string fixture_text(const std::string& name) {
    return eng::Files::read_text(fixture_path(name)).value_or("");
}

eng::Dictionary fixture(const std::string& name) {
    return eng::Json::parse_object(fixture_text(name), name);
}

/// The file's text without its "saved_at" line, the one field that differs between two saves.
std::string without_saved_at(const std::string& text) {
    std::string result;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Keeps the newline with its line, and takes the rest of the text when the last line has
        // none.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        // This relies on the writer putting each field on its own line. In a file written as one
        // line the whole text would be dropped, and two different saves would compare equal.
        if (line.find("\"saved_at\"") == std::string::npos) {
            result += line;
        }
        start = end;
    }
    return result;
}

std::vector<std::string> catalog_ids(const std::vector<ItemRef>& items) {
    std::vector<std::string> ids;
    for (const ItemRef& item : items) {
        // An empty item becomes an empty string instead of being skipped, so positions in the list
        // still match.
        ids.push_back(item ? item->catalog_id : "");
    }
    return ids;
}

class RunSaveTest : public ::testing::Test {
protected:
    // The collection cache is static and outlives a test, so it is emptied to keep one test's
    // discoveries out of the next. The members are built before this body runs, so the test's own
    // user folder is already in place.
    RunSaveTest() { CollectionProgressService::reset_cache(); }

    // Puts the text at the save path without going through the service, so it can be content the
    // service would never write. The function returns void because ASSERT_TRUE needs that, and a
    // failure leaves this helper but not the calling test.
    void install_save(const std::string& text) {
        eng::Files::make_dirs(eng::Paths::user_path(RunSaveService::SAVES_DIR));
        ASSERT_TRUE(eng::Files::write_text_atomic(RunSaveService::file_path(), text));
    }
    std::shared_ptr<GameState> restore_fixture(const std::string& name) {
        install_save(fixture_text(name));
        return service.load_game_state();
    }
    std::string save_text() {
        // Without the flush the read could find the file of the previous save, or none, because
        // the write may still be queued.
        eng::BackgroundFileWriter::flush_all();
        return eng::Files::read_text(RunSaveService::file_path()).value_or("");
    }

    // Declared first so that the user folder is in place before the service exists and is taken
    // down after it.
    test::ScopedUserDir user_dir;
    test::EconomyShippedContent content;
    RunSaveService service;
};

// The result refers into the payload, which must therefore outlive it: keep the payload in a named
// variable. The payload must contain a run_state.
const eng::Dictionary& run_record(const eng::Dictionary& payload) {
    return payload.lookup("run_state")->as_dictionary();
}

TEST_F(RunSaveTest, VersionOneShopDiscountBecomesOneModifierPerDiscountCard) {
    const eng::Dictionary migrated = RunSaveService::migrate_payload(fixture("schema_1.json"));
    ASSERT_FALSE(migrated.empty());
    EXPECT_EQ(migrated.get("schema_version"), eng::Variant(4));
    const eng::Dictionary& run = run_record(migrated);
    EXPECT_FALSE(run.has("shop_discount"));
    const eng::Dictionary& modifiers = run.lookup("global_modifiers")->as_dictionary();
    // The single discount field is replaced by one entry per owned card, each keyed by a fixed
    // prefix and the id of its card.
    ASSERT_EQ(modifiers.size(), 2u);
    for (const char* id : {"bostco_card_7", "bostco_card_8"}) {
        const eng::Dictionary& modifier =
            modifiers.lookup(std::string("shop_discount_purchase_cost@") + id)->as_dictionary();
        // The discount is stored as a negative share of the purchase cost, so -0.15 takes 15
        // percent off.
        EXPECT_DOUBLE_EQ(modifier.get("value").as_float(), -0.15);
        EXPECT_EQ(modifier.get("source_item_id"), eng::Variant(id));
        EXPECT_EQ(modifier.get("source_catalog_id"), eng::Variant("relic.bostco_card"));
        EXPECT_EQ(modifier.get("stat_id"), eng::Variant("shop_purchase_cost"));
        EXPECT_EQ(modifier.get("operation"), eng::Variant("base_percent_add"));
        EXPECT_EQ(modifier.get("duration"), eng::Variant("global_run"));
        EXPECT_EQ(modifier.get("target_scope"), eng::Variant("all_items"));
    }
    // The later steps ran too: the text score became 0, six old slots became 4 + 2.
    EXPECT_EQ(run.get("score"), eng::Variant(0.0));
    EXPECT_EQ(run.get("base_balls_per_run"), eng::Variant(4));
    EXPECT_EQ(run.get("ball_slot_bonus"), eng::Variant(2));

    // The same fixture now goes through the file and the full restore, where base 4 plus bonus 2
    // must add up to the six slots of the old save.
    auto state = restore_fixture("schema_1.json");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->run_state->balls_per_run(), 6);
    EXPECT_EQ(state->run_state->stat_modifier_registry->global_modifiers().size(), 2u);
    EXPECT_EQ(state->run_state->item_pool.size(), 4u);
}

TEST_F(RunSaveTest, VersionOneDiscountWithoutACardIsKeptAsOneLegacyModifierUnlessZero) {
    const eng::Dictionary legacy = RunSaveService::migrate_payload(fixture("schema_1_no_card.json"));
    const eng::Dictionary& modifiers = run_record(legacy).lookup("global_modifiers")->as_dictionary();
    ASSERT_EQ(modifiers.size(), 1u);
    const eng::Dictionary& modifier = modifiers.lookup("legacy_shop_discount_purchase_cost")->as_dictionary();
    EXPECT_DOUBLE_EQ(modifier.get("value").as_float(), -0.2);
    // No card can be named as the source, so the id stays empty and the entry sits under a key of
    // its own.
    EXPECT_EQ(modifier.get("source_item_id"), eng::Variant(""));

    // No "schema_version" counts as version 1 and passes through all three steps.
    const eng::Dictionary none = RunSaveService::migrate_payload(fixture("schema_1_no_discount.json"));
    EXPECT_EQ(none.get("schema_version"), eng::Variant(4));
    // With no discount to carry over, the map is there but empty; a modifier of value zero would
    // be a needless entry.
    EXPECT_TRUE(run_record(none).lookup("global_modifiers")->as_dictionary().empty());
}

TEST_F(RunSaveTest, VersionThreeBallSlotsBecomeBaseFourPlusABonus) {
    auto six = service.restore_game_state(fixture("schema_3_six_slots.json"));
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->run_state->base_balls_per_run, 4);
    EXPECT_EQ(six->run_state->ball_slot_bonus, 2);
    EXPECT_EQ(six->run_state->balls_per_run(), 6);

    auto two = restore_fixture("schema_3.json");
    ASSERT_NE(two, nullptr);
    // The bonus may be negative: two old slots become 4 - 2, and the run still has exactly two.
    EXPECT_EQ(two->run_state->ball_slot_bonus, -2);
    EXPECT_EQ(two->run_state->balls_per_run(), 2);
    EXPECT_EQ(two->run_state->equipped_ball_ids,
              (std::vector<std::string>{"standard_ball_1", "copper_ball_2"}));
    EXPECT_DOUBLE_EQ(two->run_state->score, 0.0) << "an object score loads as 0";
    EXPECT_EQ(two->flow_state(), FlowState::REWARD);
    EXPECT_EQ(catalog_ids(two->reward_roll_results),
              (std::vector<std::string>{"relic.telescope", "peg.brick"}))
        << "a result without template is dropped";
}

TEST_F(RunSaveTest, VersionTwoScoreIsClampedToAFiniteNumberAndMapKeysWin) {
    auto state = restore_fixture("schema_2.json");
    ASSERT_NE(state, nullptr);
    // A score beyond the limit loads as 1e300, which is still finite, so later arithmetic on it
    // does not start from infinity.
    EXPECT_DOUBLE_EQ(state->run_state->score, 1e300);
    // The modifier is found under its key in the map, and its own key field must agree with that
    // key after loading.
    const auto modifier = state->run_state->stat_modifier_registry->get_global_modifier(
        "shop_discount_purchase_cost@bostco_card_3");
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->key, "shop_discount_purchase_cost@bostco_card_3");
    EXPECT_EQ(state->run_state->current_level, 2);
    // 375 is what Progression gives for level 2, round 4.
    EXPECT_DOUBLE_EQ(state->target_score, 375.0);
}

TEST_F(RunSaveTest, UnusableFilesAreRefusedLoggedAndMovedAsideBeforeTheNextSave) {
    struct Case {
        const char* file;
        const char* line;
    };
    // The first two files do not yield a JSON object. The other two parse, but version 5 is above
    // the current 4, and no migration step starts at version 0.
    const Case cases[] = {
        {"damaged/truncated.json", "RunSaveService: failed to parse save file"},
        {"damaged/list.json", "RunSaveService: failed to parse save file"},
        {"damaged/schema_5.json", "RunSaveService: incompatible schema version: 5"},
        {"damaged/schema_0.json", "RunSaveService: missing migration from schema version 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Frees the name from the previous case. With the name taken, the next file would be set
        // aside under a numbered one and the comparison below would read the old file.
        eng::Files::remove_file(RunSaveService::file_path() + ".corrupt");
        install_save(fixture_text(c.file));
        test::ScopedLogCapture log;
        // Loading the payload is already enough to move the file; no game state has to be built
        // for that.
        EXPECT_TRUE(service.load_save_payload().empty());
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(log.levels.front(), eng::LogLevel::ERROR);
        EXPECT_FALSE(service.has_save());
        EXPECT_EQ(eng::Files::read_text(RunSaveService::file_path() + ".corrupt"), fixture_text(c.file));
        // The same content handed over without a file gives no game state either.
        EXPECT_EQ(service.restore_game_state(fixture(c.file)), nullptr);
    }
    EXPECT_TRUE(service.load_save_payload().empty()) << "no file: no save, no message";
}

// schema_4.json with the value at `path` ("run_state.wallet_cash") replaced by the JSON `value`,
// or removed when `value` is null.
std::string schema_4_with(std::initializer_list<std::pair<std::string_view, const char*>> changes) {
    // Each change applies to the result of the ones before it, starting from a fresh copy of the
    // fixture.
    eng::Dictionary payload = fixture("schema_4.json");
    for (const auto& [path, value] : changes) {
        // Only the first dot splits the path, so a change reaches a top-level field or one level
        // below it.
        const size_t dot = path.find('.');
        eng::Dictionary* parent = &payload;
        eng::Dictionary inner;
        if (dot != std::string_view::npos) {
            // This is a copy of the inner object. The edit does not reach the payload until the
            // copy is set back at the end of the loop.
            inner = payload.get(std::string(path.substr(0, dot))).as_dictionary();
            parent = &inner;
        }
        const std::string key(dot == std::string_view::npos ? path : path.substr(dot + 1));
        // A null pointer removes the key, while the text "null" stores a JSON null. The two lead
        // to different messages: "is missing" and "null, not a number".
        if (value == nullptr) {
            parent->erase(key);
        } else {
            // The value is parsed as JSON, so a text needs its own quotes: 0 is a number and
            // \"28\" is a text. It must be valid JSON, because the result is used unchecked.
            parent->set(key, *eng::Json::parse(value));
        }
        if (dot != std::string_view::npos) {
            payload.set(std::string(path.substr(0, dot)), inner);
        }
    }
    return eng::Json::stringify(payload);
}

// Continue on a save that parses but could never be played, or whose version cannot be trusted:
// one error line naming the field and its value, the file kept aside byte for byte, a new run (no
// game state), and Continue no longer offered. What the other fields would have said stays unsaid.
TEST_F(RunSaveTest, ARunThatCouldNeverPlayIsRefusedKeptAsideAndContinueGoes) {
    struct Case {
        const char* name;
        std::string text;
        const char* line;
    };
    // Named so that its characters stay alive while schema_4_with parses the pointer it is given.
    const std::string wood_peg_only = "[{\"id\": \"wood_peg_3\", \"catalog_id\": \"peg.wood\"}]";
    // Ball slots are judged by their sum. 0 + 0 gives none and 2 - 7 gives -5, and both are
    // reported as "no ball slot" although the bases 0 and 2 are within 0 to 10. A base of
    // 9000000000000000000 fits a 64-bit integer but is refused by its own range first, before it
    // can enter a sum.
    const Case cases[] = {
        {"no ball slot",
         schema_4_with({{"run_state.base_balls_per_run", "0"}, {"run_state.ball_slot_bonus", "0"}}),
         "RunSaveService: unusable save file: no ball slot"},
        {"negative slots",
         schema_4_with({{"run_state.base_balls_per_run", "2"}, {"run_state.ball_slot_bonus", "-7"}}),
         "RunSaveService: unusable save file: no ball slot"},
        {"slots out of range", schema_4_with({{"run_state.base_balls_per_run", "9000000000000000000"}}),
         "RunSaveService: unusable save file: run_state.base_balls_per_run is 9000000000000000000: out of "
         "range (0 "
         "to 10)"},
        {"no owned ball",
         schema_4_with({{"items", wood_peg_only.c_str()}, {"run_state.equipped_ball_ids", "[]"}}),
         "RunSaveService: unusable save file: no owned ball"},
        {"cash as text", schema_4_with({{"run_state.wallet_cash", "\"28\""}}),
         "RunSaveService: unusable save file: run_state.wallet_cash is \"28\": a text, not a number"},
        {"cash not finite", schema_4_with({{"run_state.wallet_cash", "null"}}),
         "RunSaveService: unusable save file: run_state.wallet_cash is null: null, not a number"},
        {"level zero", schema_4_with({{"run_state.current_level", "0"}}),
         "RunSaveService: unusable save file: run_state.current_level is 0: out of range (1 to 1000000)"},
        {"round off the level", schema_4_with({{"run_state.level_round", "9"}}),
         "RunSaveService: unusable save file: run_state.level_round is 9: out of range (1 to 5)"},
        {"equipped ball of no item", schema_4_with({{"run_state.equipped_ball_ids", "[\"ghost_ball_9\"]"}}),
         "RunSaveService: unusable save file: run_state.equipped_ball_ids names \"ghost_ball_9\", which is "
         "no item "
         "of the save"},
        {"equipped id not a text",
         schema_4_with({{"run_state.equipped_ball_ids", "[\"standard_ball_1\", 17]"}}),
         "RunSaveService: unusable save file: run_state.equipped_ball_ids[1] is 17: a number, not a text"},
        // A byte flip renames a key: the field it held is missing, and that is damage, not a default.
        {"relics renamed", schema_4_with({{"run_state.equipped_relic_ids", nullptr}}),
         "RunSaveService: unusable save file: run_state.equipped_relic_ids is missing"},
        {"run_state a list", schema_4_with({{"run_state", "[]"}}),
         "RunSaveService: unusable save file: run_state is []: a list, not an object"},
        {"items an object", schema_4_with({{"items", "{}"}}),
         "RunSaveService: unusable save file: items is {}: an object, not a list"},
        {"empty object", "{}", "RunSaveService: save file is empty"},
        {"version as text", schema_4_with({{"schema_version", "\"4\""}}),
         "RunSaveService: schema version is not a number: \"4\""},
        {"version not whole", schema_4_with({{"schema_version", "3.9999"}}),
         "RunSaveService: schema version is not a whole number: 3.9999"},
        {"no version", schema_4_with({{"schema_version", nullptr}}),
         "RunSaveService: save file has no schema_version"},
        // Migrating a current payload again would rewrite its ball slots.
        {"old version on a current save", schema_4_with({{"schema_version", "2"}}),
         "RunSaveService: schema version 2 does not match the save: run_state.base_balls_per_run came with "
         "version "
         "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Files::remove_file(RunSaveService::file_path() + ".corrupt");
        install_save(c.text);
        // The contents are not judged here: a regular file at the path is offered until a load
        // finds that it cannot be used.
        ASSERT_TRUE(service.has_save());
        test::ScopedLogCapture log;
        EXPECT_EQ(service.load_game_state(), nullptr);
        // The load stops at the fault that makes the save unusable. A second line would mean that
        // other fields were reported as well.
        ASSERT_EQ(log.lines.size(), 1u);
        // Finding the text at position 0 means the logged line starts with it. The rest of the
        // line names the file and is checked below.
        EXPECT_EQ(log.lines[0].rfind(c.line, 0), 0u) << log.lines[0];
        EXPECT_EQ(log.levels[0], eng::LogLevel::ERROR);
        EXPECT_NE(
            log.lines[0].find("kept aside as " + RunSaveService::file_path() + ".corrupt; a new run starts"),
            std::string::npos)
            << log.lines[0];
        EXPECT_FALSE(service.has_save());
        // The copy set aside must equal the installed text exactly, so nothing may be parsed and
        // written again on the way.
        EXPECT_EQ(eng::Files::read_text(RunSaveService::file_path() + ".corrupt"), c.text);
    }
}

TEST_F(RunSaveTest, AFolderALinkOrAnOversizedFileAtTheSavePathIsSetAsideWithOneLine) {
    // Creates a folder under the very name of the save file, not just the folder around it.
    eng::Files::make_dirs(RunSaveService::file_path());
    {
        test::ScopedLogCapture log;
        // Asking for a save is enough to move the folder away, which also frees the path for the
        // link created next.
        EXPECT_FALSE(service.has_save()) << "a folder is no save to continue";
        EXPECT_TRUE(
            log.contains("RunSaveService: cannot use the save file: it is a folder, not a regular file"));
        EXPECT_TRUE(eng::Files::is_dir(RunSaveService::file_path() + ".corrupt"));
    }
    std::filesystem::create_symlink(fixture_path("schema_4.json"), RunSaveService::file_path());
    {
        test::ScopedLogCapture log;
        EXPECT_EQ(service.load_game_state(), nullptr) << "a link is never followed out of the user folder";
        EXPECT_TRUE(log.contains(
            "RunSaveService: cannot use the save file: it is a link leading outside the user folder"));
        EXPECT_FALSE(service.has_save());
        // The folder already holds ".corrupt", so the link gets the next number. It is the link
        // itself that is moved, not the file it points to.
        EXPECT_TRUE(std::filesystem::is_symlink(RunSaveService::file_path() + ".corrupt.2"));
    }
    // The padding alone is as long as the limit, so the opening text and the closing brace push
    // the file over it. The size is what gets reported, although the trailing comma would not
    // parse either.
    const std::string huge =
        "{\"schema_version\": 4," + std::string(RunSaveService::MAX_SAVE_BYTES, ' ') + "}";
    install_save(huge);
    test::ScopedLogCapture log;
    EXPECT_EQ(service.load_game_state(), nullptr);
    EXPECT_TRUE(log.contains("RunSaveService: cannot use the save file: it is larger than " +
                             std::to_string(RunSaveService::MAX_SAVE_BYTES) + " bytes (" +
                             std::to_string(huge.size()) + " bytes)"));
    EXPECT_FALSE(service.has_save());
    // Third in the row: neither of the two entries set aside earlier is overwritten.
    EXPECT_EQ(eng::Files::regular_file_size(RunSaveService::file_path() + ".corrupt.3"), huge.size());
}

TEST_F(RunSaveTest, HugeSavedNumbersAreClampedBeforeAnythingCountsOnThem) {
    // Reading the next id does not use it up, so the same value can be expected after the restore.
    const int64_t next_id = Item::next_id_number();
    test::ScopedLogCapture log;
    auto state = service.restore_game_state(fixture("damaged/huge_numbers.json"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->run_state->current_level, Progression::MAX_LEVEL);
    EXPECT_EQ(state->run_state->bumps_this_round, RunSaveService::MAX_SAVED_NUMBER);
    EXPECT_EQ(state->run_state->content_roll_counters.get("offers"),
              eng::Variant(RunSaveService::MAX_SAVED_NUMBER));
    // Had the huge suffix been taken over, new ids would continue from it and could overflow.
    EXPECT_EQ(Item::next_id_number(), next_id) << "an out-of-range id suffix leaves the counter alone";
    EXPECT_TRUE(log.contains("Item: restored id suffix out of range"));
    // Even the largest integer must end at 4, the last index of five entries, without overflowing
    // on the way.
    EXPECT_EQ(OfferPoolConfig::curve_index(std::numeric_limits<int64_t>::max(), 1, 5), 4);
    // Cash is set so that it plays no part, and then the shop is entered at the highest level to
    // show that the clamped value is usable for rolling offers.
    state->run_state->wallet_cash = 1000.0;
    state->enter_shop(true);
    EXPECT_FALSE(state->shop_session->offer_items.empty()) << "a reward roll at the top level still rolls";
}

TEST_F(RunSaveTest, AMigrationThatGivesNoObjectOrDoesNotAdvanceFails) {
    const eng::Dictionary payload = fixture("schema_3_six_slots.json");
    // The table maps a starting version to its step. This step returns a plain number where an
    // object is required.
    const RunSaveService::MigrationTable invalid = {
        {3, [](const eng::Dictionary&) { return eng::Variant(3); }}};
    // This step hands its input back, so the version stays at 3. Without the check for progress
    // the same step would be due again each time.
    const RunSaveService::MigrationTable stuck = {
        {3, [](const eng::Dictionary& p) { return eng::Variant(p); }}};
    test::ScopedLogCapture log;
    EXPECT_TRUE(RunSaveService::migrate_payload(payload, invalid).empty());
    EXPECT_TRUE(log.contains("RunSaveService: migration from schema version 3 returned invalid payload"));
    EXPECT_TRUE(RunSaveService::migrate_payload(payload, stuck).empty());
    EXPECT_TRUE(log.contains("RunSaveService: migration from schema version 3 did not advance"));
    EXPECT_EQ(payload.get("schema_version"), eng::Variant(3)) << "the input is never changed";
    // An empty result is also the sign of failure, so callers test for emptiness instead of
    // catching an error.
    EXPECT_TRUE(RunSaveService::migrate_payload({}).empty());
}

TEST_F(RunSaveTest, RestoresEveryFieldOfAVersionFourSave) {
    test::ScopedLogCapture log;
    auto state = restore_fixture("schema_4.json");
    ASSERT_NE(state, nullptr);
    // An entry whose template no longer exists is reported and left out; it does not make the
    // whole save unusable.
    EXPECT_TRUE(log.contains("RunSaveService: template not found for catalog_id: peg.removed_from_the_game"));
    const RunState& run = *state->run_state;
    EXPECT_EQ(run.run_seed, 777001);
    // The count is stored per roll name. Restoring it lets the next roll of that name continue
    // where the run stopped instead of repeating the first one.
    EXPECT_EQ(run.content_roll_count("shop:L1:R2:refresh1"), 1);
    EXPECT_EQ(run.balls_per_run(), 5);
    EXPECT_EQ(run.current_level, 1);
    EXPECT_EQ(run.level_round, 2);
    EXPECT_DOUBLE_EQ(run.wallet_cash, 17.25);
    EXPECT_DOUBLE_EQ(run.luck, 3.5);
    EXPECT_EQ(run.seen_permanent_item_counts.size(), 4u);
    EXPECT_EQ(run.once_offer_item_seen_count("relic.sacrifice"), 1);
    EXPECT_DOUBLE_EQ(run.round_cash_earned, 4.0);
    EXPECT_DOUBLE_EQ(run.cash_cap_bonus, 1.5);
    EXPECT_EQ(run.bumps_this_round, 3);
    EXPECT_EQ(run.bumps_highest_this_run, 9);
    EXPECT_EQ(run.gem_level_gain_total, 2);
    EXPECT_TRUE(run.skip_default_pegs);
    EXPECT_EQ(run.equipped_ball_ids, (std::vector<std::string>{"standard_ball_1", "copper_ball_2"}));
    ASSERT_NE(run.bucket_deck, nullptr);
    EXPECT_EQ(run.bucket_deck->draw_pile, (std::vector<std::string>{"bucket.empty", "bucket.penalty_x1"}));
    // The empty string is a field position without a bucket id. Dropping it would shorten the
    // pile.
    EXPECT_EQ(run.bucket_deck->field_pile, (std::vector<std::string>{"bucket.empty", ""}));
    EXPECT_TRUE(run.bucket_deck->initialized);
    EXPECT_EQ(run.bucket_deck->progression_batch_index, 1);
    EXPECT_DOUBLE_EQ(run.stat_modifier_registry->get_global_modifier("test_global")->value, 2.0);
    ASSERT_EQ(run.rule_value_store->size(), 1u);
    EXPECT_EQ(run.rule_value_store->get_modifier("rv_one")->priority, 3);
    EXPECT_EQ(run.gameplay_state_store->get_state("stimulant_bucket_extra_multiplier").get("value"),
              eng::Variant(1.5));

    ASSERT_EQ(run.item_pool.size(), 4u);
    auto copper = state->database->get_ball_by_id("copper_ball_2");
    ASSERT_NE(copper, nullptr);
    EXPECT_DOUBLE_EQ(copper->multiplier_value, 1.25);
    EXPECT_EQ(copper->level, 2);
    EXPECT_EQ(copper->times_used, 1);
    EXPECT_EQ(copper->imperishable_charges, 1);
    EXPECT_DOUBLE_EQ(copper->shop_purchase_price, 6.0);
    // Rule state is matched to rules by position, so the second entry has to stay even though it
    // is empty.
    ASSERT_EQ(copper->rule_state.size(), 2u);
    EXPECT_EQ(copper->rule_state[0].get("count"), eng::Variant(3));
    EXPECT_TRUE(copper->rule_state[1].empty());
    EXPECT_DOUBLE_EQ(copper->stat_block->modifiers().find("upgrade")->value, 1.0);
    EXPECT_DOUBLE_EQ(copper->damage, 2.0);
    // 80 fired and 19 pending add up to 99, the same total the damaged save below arrives at with
    // 0 and 99.
    EXPECT_EQ(copper->regeneration_refires_this_round, 80);
    EXPECT_EQ(copper->pending_regeneration_refires, 19);

    auto wood = state->database->get_peg_by_id("wood_peg_3");
    ASSERT_NE(wood, nullptr);
    EXPECT_DOUBLE_EQ(wood->health, 2.0);
    EXPECT_DOUBLE_EQ(wood->max_health, 3.0);
    EXPECT_TRUE(wood->has_health);
    EXPECT_EQ(wood->stat_block->modifiers().find("peg_score"), nullptr) << "a peg's score is never read";
    // -1.0 is the fallback when no base score exists, so the check holds for an absent score and
    // for a derived one, but not if 99 is taken over.
    EXPECT_NE(wood->stat_block->get_base_value("score", -1.0), 99.0);
    EXPECT_EQ(state->database->get_peg_by_id("two_dollar_store_peg_4")->level, 1);
    EXPECT_EQ(run.peg_layout.size(), 2u);

    // A saved SELL keeps its number; the flow resumes it as the shop with the saved offers.
    EXPECT_EQ(state->flow_state(), FlowState::SELL);
    const ShopSession& shop = *state->shop_session;
    EXPECT_EQ(catalog_ids(shop.offer_items),
              (std::vector<std::string>{"ball.marble", "peg.stone", "relic.crown"}));
    EXPECT_EQ(shop.offer_sold, (std::vector<bool>{true, false, true}))
        << "the dropped offer took its flag along";
    EXPECT_EQ(shop.free_offer_index, 1) << "the free offer follows its offer";
    EXPECT_DOUBLE_EQ(shop.refresh_cost, 10.0);
    EXPECT_EQ(shop.offer_refresh_count, 1);
    EXPECT_EQ(state->start_roll_results.size(), 2u);

    // Starting the driver on a restored state resumes it, and the resumed flow has to show the
    // saved offers, not roll new ones.
    test::GameStateRunDriver driver(state);
    driver.start();
    EXPECT_EQ(driver.state->flow_state(), FlowState::SHOP);
    EXPECT_EQ(catalog_ids(driver.shop().offer_items), catalog_ids(shop.offer_items));
}

// Fields the run can do without load as their default or nearest value, each with a line naming
// the field and the value, so damage never loads in silence.
TEST_F(RunSaveTest, ADamagedSaveNeverReadsOutOfRange) {
    test::ScopedLogCapture log;
    auto state = service.restore_game_state(fixture("damaged/out_of_range.json"));
    ASSERT_NE(state, nullptr);
    // These are fragments, not whole lines. They show the three outcomes: clamped, replaced by a
    // default, or dropped, as with the repeated item.
    for (const char* line : {
             "RunSaveService: run_state.run_seed is -5: out of range (0 to ",
             "RunSaveService: run_state.relic_slots is 999: out of range (0 to 6); clamped",
             "RunSaveService: run_state.score is \"lots\": a text, not a number",
             "RunSaveService: run_state.luck is \"lucky\": a text, not a number",
             "RunSaveService: run_state.equipped_ball_ids names \"standard_ball_1\" twice; once is kept",
             "RunSaveService: items[0].rule_state is \"nope\": a text, not a list",
             "RunSaveService: items[0].stat_block is [1,2]: a list, not an object",
             "RunSaveService: dropped item with repeated id: standard_ball_1",
         }) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    const RunState& run = *state->run_state;
    EXPECT_EQ(run.current_level, 1);
    EXPECT_EQ(run.level_round, 5);
    // The target belongs to level 1, round 5, the values the two fields were brought to, so it
    // cannot disagree with them.
    EXPECT_DOUBLE_EQ(state->target_score, 126.0);
    EXPECT_EQ(run.balls_per_run(), RunState::MAX_BALLS_PER_RUN);
    EXPECT_EQ(run.relic_slots, RunState::RELIC_SLOTS);
    EXPECT_EQ(run.total_peg_slots, RunState::DEFAULT_TOTAL_PEG_SLOTS);
    EXPECT_DOUBLE_EQ(run.score, 0.0);
    EXPECT_DOUBLE_EQ(run.luck, 0.0);
    EXPECT_EQ(run.equipped_ball_ids, (std::vector<std::string>{"standard_ball_1"})) << "a repeated id goes";
    EXPECT_TRUE(run.equipped_relic_ids.empty());
    EXPECT_EQ(run.bucket_deck->progression_batch_index, 0);
    EXPECT_EQ(state->flow_state(), FlowState::BOOTSTRAPPING);

    ASSERT_EQ(run.item_pool.size(), 4u) << "the repeated id is dropped";
    auto ball = state->database->get_ball_by_id("standard_ball_1");
    EXPECT_EQ(ball->catalog_id, "ball.standard");
    EXPECT_EQ(ball->regeneration_refires_this_round, 0);
    // With no refires used this round, up to 99 may still be pending.
    EXPECT_EQ(ball->pending_regeneration_refires, 99);
    EXPECT_FALSE(run.item_pool.back()->id().empty()) << "an item without id gets a new one";

    // Two pegs keep their places, and slot 26 is still accepted as a position on the board.
    const std::vector<RunState::PegPlacement> layout = {{"wood_peg_2", 13}, {"stone_peg_3", 26}};
    EXPECT_EQ(run.peg_layout, layout);

    const ShopSession& shop = *state->shop_session;
    EXPECT_EQ(catalog_ids(shop.offer_items), (std::vector<std::string>{"ball.marble", "peg.stone"}));
    EXPECT_EQ(shop.offer_sold, (std::vector<bool>{true, false}));
    // -1 means that no offer is free.
    EXPECT_EQ(shop.free_offer_index, -1);
}

TEST_F(RunSaveTest, SaveLoadSaveGivesTheSameFileApartFromSavedAt) {
    test::GameStateRunDriver driver;
    driver.start();
    driver.confirm_start_balls();
    driver.run().luck = 0.1 + 0.2;  // a real without a short decimal form
    // 1.0 / 3.0 also has no exact decimal form, so the text must carry enough digits to read back
    // the same number.
    driver.run().ensure_gameplay_state_store().set_state("probe", {{"hits", 3}, {"ratio", 1.0 / 3.0}});
    driver.clear_round();
    driver.skip_reward();
    driver.run().wallet_cash = 300.0;
    // Buying, refreshing and granting a free offer give the shop a state that a fresh one would
    // not have, so the save has more than defaults to preserve.
    ASSERT_NE(driver.buy(0), nullptr);
    ASSERT_TRUE(driver.refresh());
    driver.state->set_one_shop_offer_free();
    driver.state->trigger_autosave(RunSaveService::SavePoint::SHOP_MUTATION);
    const std::string first = save_text();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.find("{\n\t\"schema_version\": 4,\n"), 0u) << "tab-indented, version first";
    // A peg's score is derived, never written.
    int pegs_seen = 0;
    const eng::Dictionary saved = eng::Json::parse_object(first, "save");
    for (const eng::Variant& entry : saved.lookup("items")->as_array()) {
        const eng::Dictionary& item = entry.as_dictionary();
        // Type 1 marks a peg in the saved item records.
        if (item.get("item_type") == eng::Variant(1)) {
            ++pegs_seen;
            const eng::Dictionary& block = item.lookup("stat_block")->as_dictionary();
            EXPECT_FALSE(block.lookup("base_values")->as_dictionary().has("score"));
            EXPECT_TRUE(item.has("peg_health"));
            EXPECT_FALSE(item.has("ball_damage"));
        }
    }
    // The five starting pegs, plus one more when the bought offer was a peg.
    EXPECT_GE(pegs_seen, 5);

    auto restored = service.restore_game_state(service.load_save_payload());
    ASSERT_NE(restored, nullptr);
    // This writes over the first file, which is why its text was read into a variable before.
    restored->trigger_autosave(RunSaveService::SavePoint::SHOP_MUTATION);
    EXPECT_EQ(without_saved_at(save_text()), without_saved_at(first));

    // The second pass stays in memory and compares the first save with the second, not with the
    // fixture. Loading the fixture drops an entry without a template, so its own text could not
    // come back unchanged.
    auto fixture_state = service.restore_game_state(fixture("schema_4.json"));
    const eng::Dictionary once =
        service.make_save_payload(*fixture_state, RunSaveService::SavePoint::SHOP_ENTER);
    auto again = service.restore_game_state(once);
    eng::Dictionary twice = service.make_save_payload(*again, RunSaveService::SavePoint::SHOP_ENTER);
    // The time of saving may differ between the two payloads, so it is made equal before
    // comparing.
    twice.set("saved_at", once.get("saved_at"));
    EXPECT_EQ(eng::Json::stringify(twice), eng::Json::stringify(once));
}

TEST_F(RunSaveTest, AContinuedRunRollsTheSameOffersAsTheUninterruptedOne) {
    test::GameStateRunDriver original;
    original.start();
    original.confirm_start_balls();
    original.clear_round();
    original.skip_reward();
    // Set after the save was made, so the file does not contain it. The continued run needs the
    // same amount set by hand, or the purchases and refreshes of the two runs could differ.
    original.run().wallet_cash = 500.0;
    ASSERT_EQ(original.state->flow_state(), FlowState::SHOP);

    // Loads what the original run saved by itself on its way to the shop; nothing in this test
    // asks for a save.
    test::GameStateRunDriver continued(service.restore_game_state(service.load_save_payload()));
    ASSERT_NE(continued.state, nullptr);
    continued.start();
    continued.run().wallet_cash = 500.0;
    EXPECT_EQ(catalog_ids(continued.shop().offer_items), catalog_ids(original.shop().offer_items));

    // Both runs take the same steps from here. A roll counter that was lost in the save would show
    // up as different offers after the refresh.
    for (test::GameStateRunDriver* driver : {&original, &continued}) {
        ASSERT_TRUE(driver->refresh());
        ASSERT_TRUE(driver->next_round());
        driver->clear_round();
    }
    // The shop of the new round has not been entered yet, so this compares the refreshed offers.
    // The new ones are compared after the reward is skipped.
    EXPECT_EQ(catalog_ids(continued.shop().offer_items), catalog_ids(original.shop().offer_items));
    EXPECT_EQ(catalog_ids(continued.state->reward_roll_results),
              catalog_ids(original.state->reward_roll_results));
    // The draw pile is compared in order, because its order decides which buckets come next.
    EXPECT_EQ(continued.run().bucket_deck->draw_pile, original.run().bucket_deck->draw_pile);
    original.skip_reward();
    continued.skip_reward();
    EXPECT_EQ(catalog_ids(continued.shop().offer_items), catalog_ids(original.shop().offer_items));
}

TEST_F(RunSaveTest, ItemsMadeAfterARestoreNeverReuseARestoredId) {
    eng::Dictionary payload = fixture("schema_4.json");
    // 500 above the current counter, so no item made earlier in this process can have the id.
    const std::string high_id = "standard_ball_" + std::to_string(Item::next_id_number() + 500);
    eng::Array items = payload.get("items").as_array();
    // Arrays and objects are edited as copies here, so each one has to be set back into its
    // parent.
    eng::Dictionary first = items[0].as_dictionary();
    first.set("id", high_id);
    items[0] = first;
    payload.set("items", items);
    eng::Dictionary run = run_record(payload);
    // The equipped list must follow the renamed ball. A list naming an id that belongs to no item
    // makes the whole save unusable.
    run.set("equipped_ball_ids", eng::Array{high_id});
    payload.set("run_state", run);

    auto state = service.restore_game_state(payload);
    ASSERT_NE(state, nullptr);
    EXPECT_NE(state->database->get_item_by_id(high_id), nullptr);
    // The restore must push the counter beyond the number in the id: after 500 more items the ids
    // would otherwise meet.
    EXPECT_GT(Item::next_id_number(), std::stoll(high_id.substr(high_id.rfind('_') + 1)));
    // Puts the flow directly into the shop, without the steps that normally lead there, because
    // only the id of the bought item matters.
    test::put_flow_state(*state, FlowState::SHOP);
    state->run_state->wallet_cash = 1000.0;
    state->enter_shop(true);
    ItemRef bought = state->buy_shop_offer(0);
    ASSERT_NE(bought, nullptr);
    const int64_t owners =
        std::count_if(state->run_state->item_pool.begin(), state->run_state->item_pool.end(),
                      [&](const ItemRef& item) { return item->id() == bought->id(); });
    // Two owners of one id would mean that a lookup by id could return the wrong item.
    EXPECT_EQ(owners, 1);
    const std::string suffix = bought->id().substr(bought->id().rfind('_') + 1);
    EXPECT_GT(std::stoll(suffix), std::stoll(high_id.substr(high_id.rfind('_') + 1)));
}

TEST_F(RunSaveTest, SaveMergesDiscoveriesAndAFailedWriteWarns) {
    GameState state;
    state.roll_starting_balls();
    state.confirm_starting_balls();
    state.trigger_autosave(RunSaveService::SavePoint::START_BALL_ROLL);
    EXPECT_TRUE(service.has_save());
    // An empty run adds nothing of its own, so whatever comes back was stored by the autosave
    // before.
    const eng::Dictionary discovered = CollectionProgressService::merge_run_discoveries(RunState());
    EXPECT_TRUE(discovered.has("ball.standard"));
    EXPECT_EQ(eng::Json::parse_object(save_text(), "save").get("save_point"),
              eng::Variant("START_BALL_ROLL"));

    service.delete_save();
    EXPECT_FALSE(service.has_save());
    service.delete_save();  // nothing to delete: no harm

    // A folder standing where the file goes makes the write fail; play goes on.
    ASSERT_TRUE(eng::Files::make_dirs(RunSaveService::file_path()));
    test::ScopedLogCapture log;
    state.trigger_autosave(RunSaveService::SavePoint::BOARD_READY);
    // The write fails in the background, so the message is sure to be in the log only after the
    // flush.
    eng::BackgroundFileWriter::flush_all();
    EXPECT_TRUE(log.contains("RunSaveService: failed to write save file: " + RunSaveService::file_path()));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A save at the cap built from the cheapest entry of one kind, many times over (what a byte flip,
// a broken editor or a hostile file can make of a save).
struct CapShape {
    const char* name;
    // Makes one entry from its number, and says where the entries go.
    std::string (*entry)(size_t n);
    // Opens the document and leaves one list or object unclosed for the entries; the text after
    // them closes everything again.
    const char* before;
    const char* after;
};

std::string save_at_the_cap(const CapShape& shape) {
    std::string text = shape.before;
    // Stops 1024 bytes short of the limit, so the text handed to the load is just under it and is
    // not refused for its size.
    const size_t room = RunSaveService::MAX_SAVE_BYTES - 1024;
    for (size_t n = 0;; ++n) {
        // A comma goes before each entry except the first, so the text stays valid JSON wherever
        // the loop stops.
        const std::string entry = (n == 0 ? "" : ",") + shape.entry(n);
        // The closing text is counted before the entry is added, so there is always room to end
        // the document properly.
        if (text.size() + entry.size() + std::strlen(shape.after) > room) {
            break;
        }
        text += entry;
    }
    return text + shape.after;
}

const char* const RUN_HEAD =
    "{\"schema_version\": 4, \"flow_state\": 5, \"items\": [{\"id\": \"standard_ball_1\", \"catalog_id\": "
    "\"ball.standard\"}], \"run_state\": {\"base_balls_per_run\": 4, \"ball_slot_bonus\": 0, "
    "\"current_level\": 1, "
    "\"level_round\": 1, \"wallet_cash\": 0, \"equipped_ball_ids\": [\"standard_ball_1\"], "
    "\"equipped_relic_ids\": "
    "[], ";

// The fixed part of each shape is a run that can be played: one owned and equipped ball, four
// slots, level 1, round 1 and the required lists. The bulk of entries is therefore what gets
// tested. Entries in an object use their number as the key so that keys do not repeat, while
// entries in a list can be identical. In the shape for rule states the items come last, so the
// open list can stand at the end.
const CapShape CAP_SHAPES[] = {
    {"empty_modifiers", [](size_t n) { return "\"" + std::to_string(n) + "\":{}"; },
     "{\"schema_version\": 4, \"flow_state\": 5, \"items\": [{\"id\": \"standard_ball_1\", \"catalog_id\": "
     "\"ball.standard\"}], \"run_state\": {\"base_balls_per_run\": 4, \"ball_slot_bonus\": 0, "
     "\"current_level\": 1, "
     "\"level_round\": 1, \"wallet_cash\": 0, \"equipped_ball_ids\": [\"standard_ball_1\"], "
     "\"equipped_relic_ids\": "
     "[], \"global_modifiers\": {",
     "}}}"},
    {"long_modifier_keys",
     [](size_t n) { return "\"" + std::string(240, 'k') + std::to_string(n) + "\":{}"; },
     "{\"schema_version\": 4, \"flow_state\": 5, \"items\": [{\"id\": \"standard_ball_1\", \"catalog_id\": "
     "\"ball.standard\"}], \"run_state\": {\"base_balls_per_run\": 4, \"ball_slot_bonus\": 0, "
     "\"current_level\": 1, "
     "\"level_round\": 1, \"wallet_cash\": 0, \"equipped_ball_ids\": [\"standard_ball_1\"], "
     "\"equipped_relic_ids\": "
     "[], \"rule_value_modifiers\": {",
     "}}}"},
    {"flat_states", [](size_t) { return std::string("0"); },
     "{\"schema_version\": 4, \"flow_state\": 5, \"items\": [{\"id\": \"standard_ball_1\", \"catalog_id\": "
     "\"ball.standard\"}], \"run_state\": {\"base_balls_per_run\": 4, \"ball_slot_bonus\": 0, "
     "\"current_level\": 1, "
     "\"level_round\": 1, \"wallet_cash\": 0, \"equipped_ball_ids\": [\"standard_ball_1\"], "
     "\"equipped_relic_ids\": "
     "[], \"gameplay_states\": {\"big\": {\"v\": [",
     "]}}}}"},
    {"rule_state_slots", [](size_t) { return std::string("{\"a\":[0,0,0,0,0,0]}"); },
     "{\"schema_version\": 4, \"flow_state\": 5, \"run_state\": {\"base_balls_per_run\": 4, "
     "\"ball_slot_bonus\": 0, "
     "\"current_level\": 1, \"level_round\": 1, \"wallet_cash\": 0, \"equipped_ball_ids\": "
     "[\"standard_ball_1\"], "
     "\"equipped_relic_ids\": []}, \"items\": [{\"id\": \"standard_ball_1\", \"catalog_id\": "
     "\"ball.standard\", "
     "\"rule_state\": [",
     "]}]}"},
    {"bare_offers", [](size_t) { return std::string("{\"catalog_id\":\"ball.standard\"}"); },
     "{\"schema_version\": 4, \"flow_state\": 5, \"items\": [{\"id\": \"standard_ball_1\", \"catalog_id\": "
     "\"ball.standard\"}], \"run_state\": {\"base_balls_per_run\": 4, \"ball_slot_bonus\": 0, "
     "\"current_level\": 1, "
     "\"level_round\": 1, \"wallet_cash\": 0, \"equipped_ball_ids\": [\"standard_ball_1\"], "
     "\"equipped_relic_ids\": "
     "[]}, \"start_roll_results\": [",
     "]}"},
};

// Adds the shape as a parameter to the save fixture, so each shape gets a fresh user folder and
// service.
class SaveAtTheCapTest : public RunSaveTest, public ::testing::WithParamInterface<CapShape> {};

TEST_P(SaveAtTheCapTest, LoadsAndSavesAgainWithinTheCap) {
    const std::string text = save_at_the_cap(GetParam());
    ASSERT_LE(text.size(), RunSaveService::MAX_SAVE_BYTES);
    install_save(text);
    // Declared outside the block so that the state survives while the first log capture ends
    // before the second begins.
    std::shared_ptr<GameState> state;
    {
        test::ScopedLogCapture log;
        state = service.load_game_state();
        ASSERT_NE(state, nullptr) << (log.lines.empty() ? "" : log.lines.front());
        // One line is allowed on top of the limit, for the count of the faults that were not
        // listed.
        EXPECT_LE(log.lines.size(), SaveFieldReader::MAX_LINES + 1) << "the faults are counted, not listed";
    }
    test::ScopedLogCapture log;
    state->trigger_autosave(RunSaveService::SavePoint::SHOP_ENTER);
    const std::string again = save_text();
    // An entry that is tiny in the file may be written back longer, with its fields filled in. The
    // new file must still fit, or the next load would refuse it for its size.
    EXPECT_LE(again.size(), RunSaveService::MAX_SAVE_BYTES);
    // The first line is fetched only if the check fails, and in that case the log holds at least
    // one line.
    EXPECT_FALSE(log.contains("refused to write")) << log.lines.front();
    EXPECT_NE(service.load_game_state(), nullptr) << "what it saved loads again";
}

// The name of the shape becomes part of the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKindOfEntry, SaveAtTheCapTest, ::testing::ValuesIn(CAP_SHAPES),
                         [](const ::testing::TestParamInfo<CapShape>& shape) {
                             return std::string(shape.param.name);
                         });

}  // namespace
}  // namespace game
