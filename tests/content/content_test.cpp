// Checks of the shipped content: the committed manifest, the catalogue ids, the rule kinds
// and tunables of every definition, tags against the manifest, and the item texts.
#include <cctype>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/csv_reader.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "game/flow/csv_translation_loader.h"
#include "game/fx/world/framework/world_vfx_id_table.h"
#include "game/items/item.h"
#include "game/items/keywords/keyword_registry.h"
#include "game/items/rules/rule_factory.h"
#include "game/itemtext/item_description.h"
#include "game/itemtext/keyword_text.h"
#include "game/rules/score/current_ball_score_hit_score.h"
#include "game/run/item_manifest.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool_config.h"
#include "tests/support/log_capture.h"
#include "tools/manifest_generator/manifest_generator.h"

namespace {

// Ends in a slash because the tests append relative paths straight onto it, so a manifest entry's
// path becomes a full file path with no separator added at the call site.
const std::string CONTENT_DIR = std::string(BRIMWOLD_SOURCE_DIR) + "/content/";

/// Every rule family the content may name: the catalogue's own factory.
game::RuleFactory& content_rule_factory() {
    // Returns a reference to the database's own factory, not a copy, so a rule kind is judged
    // against the same registrations the catalogue uses when it loads items.
    return game::ItemsDatabase::rule_factory();
}

// Fixture that points the process-wide content path at the source tree and drops the item
// database's caches around each test, so definitions are loaded from the shipped files and nothing
// cached carries over to the next test.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        content_rule_factory();
        eng::Paths::set_content_dir(CONTENT_DIR);
        // Dropped after the content directory is set, so that whatever the database loads next
        // comes from that directory and not from an earlier one.
        game::ItemsDatabase::reset_process_caches();
    }
    void TearDown() override {
        game::ItemsDatabase::reset_process_caches();
        eng::Paths::reset();
    }

    // Parses the manifest file afresh on each call instead of asking the database for its copy.
    // The tests that walk the catalogue loop over the result's entries directly: naming a data
    // member of the returned temporary keeps the whole manifest alive for the loop, which an
    // accessor function returning a reference would not guarantee.
    static game::ItemManifest committed_manifest() {
        return game::ItemManifest::from_dictionary(
            eng::Json::read_file(CONTENT_DIR + game::ItemsDatabase::MANIFEST_PATH));
    }
};

TEST_F(ContentTest, CommittedManifestIsUpToDate) {
    // Rebuilds the manifest in memory from the definitions; nothing is written here, and the
    // committed file is then compared with it as text. A changed definition therefore fails this
    // test until the manifest is generated again and committed.
    const tools::ManifestGenerator::Result result = tools::ManifestGenerator::generate(CONTENT_DIR);
    // The streamed message is evaluated only when the expectation fails, that is when the list has
    // at least one problem, so front() is never reached on an empty list.
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();
    const std::optional<std::string> committed =
        eng::Files::read_text(CONTENT_DIR + game::ItemsDatabase::MANIFEST_PATH);
    ASSERT_TRUE(committed);
    // Compares the whole text, so a difference in layout or order counts as much as one in a
    // value. The failure message gives the command that regenerates the file.
    EXPECT_EQ(*committed, result.manifest.to_json_text())
        << "run brimwold_manifest content content/" << game::ItemsDatabase::MANIFEST_PATH;
}

TEST_F(ContentTest, CatalogueIdsAreUniqueAndTheNamedOnesExist) {
    std::map<std::string, int> counts;
    for (const game::ItemManifestEntry& entry : committed_manifest().entries) {
        EXPECT_FALSE(entry.catalog_id.empty()) << entry.path;
        // operator[] starts a new id at 0, so an id met twice ends at 2 and fails the loop below.
        ++counts[entry.catalog_id];
    }
    for (const auto& [id, count] : counts) {
        EXPECT_EQ(count, 1) << "duplicate catalogue id " << id;
    }
    std::vector<std::string> required = {"ball.standard",
                                         "peg.empty",
                                         "peg.ban",
                                         "peg.two_dollar_store",
                                         "relic.sacrifice",
                                         "relic.bostco_card",
                                         "bucket.empty",
                                         "bucket.penalty_x1",
                                         "bucket.x100_jackpot",
                                         "bucket.demon_boon_small",
                                         "bucket.demon_boon_great",
                                         "bucket.demon_debt_small",
                                         "bucket.demon_debt_great",
                                         "bucket.demon_greed"};
    // These suffixes are joined to the common prefix, so "x1_0" becomes the required id
    // "bucket.x1_0".
    for (const char* deck : {"x1_0", "x1_1", "x2_1", "x2_2", "x3_2", "x4_2", "x5_3", "x8_4", "x10_5", "x12_6",
                             "x15_7", "x20_8"}) {
        required.push_back(std::string("bucket.") + deck);
    }
    for (const std::string& id : required) {
        // On a map, count() tells whether the key is present (0 or 1), not how many entries share
        // the id; repeats are caught by the loop above. Unlike operator[], it adds nothing for a
        // missing id.
        EXPECT_EQ(counts.count(id), 1u) << "missing " << id;
    }
}

TEST_F(ContentTest, RulesNameKnownKindsAndTunables) {
    const game::RuleFactory& factory = content_rule_factory();
    for (const game::ItemManifestEntry& entry : committed_manifest().entries) {
        // Reads the raw JSON instead of loading the item, so the number of rules written in the
        // file can be compared with the number the factory made.
        const eng::Dictionary data = eng::Json::read_file(CONTENT_DIR + entry.path);
        const eng::Variant rules = data.get("rules");
        // Created inside the loop and ahead of the factory call, so the captured lines belong to
        // this entry's rules alone.
        test::ScopedLogCapture log;
        const std::vector<game::ItemRuleRef> made =
            factory.make_rules_from_content(rules, entry.path, "rules");
        EXPECT_EQ(made.size(), rules.as_array().size()) << entry.path;
        // Any line logged while the rules are built is a failure, even when the counts above
        // agree.
        for (const std::string& line : log.lines) {
            ADD_FAILURE() << line;
        }
    }
}

TEST_F(ContentTest, ManifestTagsAndKindsMatchTheDefinitions) {
    for (const game::ItemManifestEntry& entry : committed_manifest().entries) {
        const game::ItemRef item = game::ItemsDatabase::load_definition(entry.path);
        ASSERT_TRUE(item) << entry.path;
        std::vector<int64_t> tags;
        for (game::Item::Tag tag : item->tags) {
            tags.push_back(static_cast<int64_t>(tag));
        }
        // Vectors compare element by element, so order matters: tags 2, 5 in the definition do not
        // match 5, 2 in the manifest. The enum values are cast to integers first because the
        // manifest side is compared as numbers.
        EXPECT_EQ(tags, entry.tags) << entry.path;
        EXPECT_EQ(static_cast<int64_t>(item->item_type), entry.item_type) << entry.path;
        EXPECT_EQ(static_cast<int64_t>(item->rarity), entry.rarity) << entry.path;
        EXPECT_EQ(item->catalog_id, entry.catalog_id) << entry.path;
        EXPECT_EQ(item->unique, entry.unique) << entry.path;
    }
}

TEST_F(ContentTest, EffectsAnItemWarmsAreOnesTheBoardPlays) {
    // Guards against an empty pass: if no item had an effect id, the inner loop would never run
    // and the test would succeed without checking anything.
    bool any = false;
    for (const game::ItemManifestEntry& entry : committed_manifest().entries) {
        const game::ItemRef item = game::ItemsDatabase::load_definition(entry.path);
        ASSERT_TRUE(item) << entry.path;
        for (const std::string& vfx_id : item->prewarm_vfx_ids) {
            any = true;
            EXPECT_NE(game::WorldVfxIdTable::find(vfx_id), nullptr) << entry.path << " warms " << vfx_id;
        }
    }
    EXPECT_TRUE(any) << "no definition reads its \"prewarm_vfx\"";
}

TEST_F(ContentTest, ItemTextsExistInEveryLocale) {
    const std::optional<std::string> table =
        eng::Files::read_text(CONTENT_DIR + "localization/items.csv.txt");
    ASSERT_TRUE(table);
    const auto records = eng::CsvReader::read_all(*table);
    ASSERT_FALSE(records.empty());
    const std::vector<std::string>& header = records[0];
    std::map<std::string, std::vector<std::string>> texts;
    // Starts at 1 because record 0 is the header. Rows are keyed by their first cell; should a key
    // appear twice, the later row replaces the earlier one.
    for (size_t i = 1; i < records.size(); ++i) {
        if (!records[i].empty()) {
            texts[records[i][0]] = records[i];
        }
    }
    for (const game::ItemManifestEntry& entry : committed_manifest().entries) {
        const game::ItemRef item = game::ItemsDatabase::load_definition(entry.path);
        ASSERT_TRUE(item) << entry.path;
        for (const std::string& key : {item->display_name, item->description_key}) {
            // An empty key is allowed and means there is nothing to look up. The standard ball
            // relies on this: the last test requires its description key to be empty.
            if (key.empty()) {
                continue;
            }
            auto found = texts.find(key);
            ASSERT_NE(found, texts.end()) << "no text for " << key << " (" << entry.path << ")";
            for (const char* locale : {"en", "zh"}) {
                const auto column = std::find(header.begin(), header.end(), locale);
                ASSERT_NE(column, header.end()) << locale;
                // The header position of the locale is also the cell position in a row. With a
                // header of key, en, zh, the zh text is cell 2, and a row of two cells fails the
                // size check before that cell is read.
                const auto index = static_cast<size_t>(column - header.begin());
                EXPECT_TRUE(index < found->second.size() && !found->second[index].empty())
                    << key << " has no " << locale << " text";
            }
        }
    }
}

/// The first text of the shape of a translation key ("rule.some_rule", "item.peg.x.desc") in
/// `text`, or "" when there is none: what a card shows when a key has no translation.
std::string raw_key_in(const std::string& text) {
    // Prefixes are tried in this order over the whole text, so a "rule." key is returned ahead of
    // an "item." key that stands earlier in it.
    for (const char* prefix : {"rule.", "item.", "keyword.", "badge.", "feedback."}) {
        for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
            // A prefix counts only at the start of a word: in "overrule.x" the match at 4 follows
            // an "e" and is skipped. The cast to unsigned char is needed because the bytes of
            // Chinese text may be negative as plain char, which isalnum must not be given.
            if (at > 0 &&
                (std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0 || text[at - 1] == '_')) {
                continue;
            }
            size_t end = at;
            while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) != 0 ||
                                         std::isdigit(static_cast<unsigned char>(text[end])) != 0 ||
                                         text[end] == '_' || text[end] == '.')) {
                ++end;
            }
            const std::string candidate = text.substr(at, end - at);
            // Rejects ordinary prose such as "this rule. Then", where the scan stops at the space
            // and leaves just "rule.", the bare prefix.
            if (candidate.size() > std::string(prefix).size() && candidate.back() != '.') {
                return candidate;
            }
        }
    }
    return "";
}

// What the player reads on every card, popover and keyword card of the shipped items: no raw text
// key, no unknown rule class or keyword behind it, in both locales.
TEST_F(ContentTest, ShippedCardsShowTextsNeverKeysAndNameOnlyKnownRulesAndKeywords) {
    game::CsvTranslationLoader().reload_translations();
    // Tries the helper itself first, once on plain text and once on a key inside markup. In the
    // second, the match at 8 follows "]" and the scan stops at the next "[", giving the bare key.
    // Without this, a helper that found nothing would let the card checks below pass.
    EXPECT_TRUE(raw_key_in("Landing here scores x2.").empty());
    EXPECT_EQ(raw_key_in("[center]rule.no_special_rule[/center]"), "rule.no_special_rule");
    for (const char* locale : {"en", "zh"}) {
        eng::Translation::instance().set_locale(locale);
        for (const game::ItemManifestEntry& entry : committed_manifest().entries) {
            // Opened before the definition is loaded and read after the last text is built, so
            // messages from loading, keyword lookups and text building all count against this
            // entry.
            test::ScopedLogCapture log;
            const game::ItemRef item = game::ItemsDatabase::load_definition(entry.path);
            ASSERT_TRUE(item) << entry.path;
            for (const game::ItemRuleRef& rule : item->rules) {
                EXPECT_TRUE(rule != nullptr) << entry.path << ": a rule of an unknown class";
            }
            // The two keyword lists are checked against different tables: behaviour ids must have
            // a definition in the registry, display ids an entry in the keyword texts.
            for (const std::string& keyword : item->behavior_keyword_ids) {
                EXPECT_NE(game::KeywordRegistry::get_definition(keyword), nullptr)
                    << entry.path << ": unknown keyword " << keyword;
            }
            for (const std::string& keyword : item->keyword_ids) {
                EXPECT_NE(game::KeywordText::find(keyword), nullptr)
                    << entry.path << ": unknown keyword " << keyword;
            }
            for (const std::string& text : {game::ItemDescription::card_text_rich(item.get()),
                                            game::ItemDescription::card_text_rich_left(item.get()),
                                            game::ItemDescription::detail_text_rich_dark(item.get()),
                                            eng::Translation::instance().tr(item->display_name)}) {
                EXPECT_EQ(raw_key_in(text), "") << entry.path << " (" << locale << "): " << text;
            }
            for (const eng::Dictionary& card :
                 game::ItemDescription::keyword_explanations_rich_dark(item.get())) {
                for (const char* field : {"title_rich", "detail_rich"}) {
                    const std::string text = card.get(field).as_string();
                    EXPECT_EQ(raw_key_in(text), "") << entry.path << " (" << locale << "): " << text;
                }
            }
            for (const std::string& line : log.lines) {
                ADD_FAILURE() << entry.path << ": " << line;
            }
        }
    }
    // The translation instance is shared by the whole process, so the locale left at "zh" by the
    // loop is set back for whatever runs next.
    eng::Translation::instance().set_locale("en");
}

TEST_F(ContentTest, OfferPoolsCanAlwaysFillTheirRolls) {
    bool loaded = false;
    const game::OfferPoolConfig config =
        game::OfferPoolConfig::load(game::ItemsDatabase::OFFER_POOL_CONFIG_PATH, &loaded);
    ASSERT_TRUE(loaded);
    for (int64_t pool : {0, 1}) {
        ASSERT_GE(config.rarity_weights_by_pool.at(pool).size(), 5u) << pool;
    }
    std::set<std::string> rule_kinds_seen;
    // Reads the same file again as raw JSON, because the check needs the kind names as written
    // there. This path needs the content prefix, while the config loader above takes the relative
    // one.
    const eng::Dictionary data =
        eng::Json::read_file(CONTENT_DIR + game::ItemsDatabase::OFFER_POOL_CONFIG_PATH);
    const eng::Variant rules = data.get("rules");
    for (const eng::Variant& rule : rules.as_array()) {
        rule_kinds_seen.insert(rule.as_dictionary().get("kind").as_string());
    }
    // An exact match in both directions: a kind that no longer appears in the file fails, and so
    // does a new one until it is added here.
    EXPECT_EQ(rule_kinds_seen, (std::set<std::string>{"OwnedItemUnlockRule", "OwnedTagCountUnlockRule",
                                                      "ProgressUnlockRule"}));
    // Every listed id is in the catalogue; commons of each kind are open in both rolled pools.
    std::map<int64_t, std::set<int64_t>> open_common_kinds;
    for (const game::OfferPoolEntry& entry : config.offer_pool_entries) {
        const game::ItemManifestEntry* manifest_entry =
            game::ItemsDatabase::get_entry_by_catalog_id(entry.catalog_id);
        ASSERT_TRUE(manifest_entry) << entry.catalog_id;
        for (int64_t pool : entry.pools) {
            // An entry counts separately for each pool it lists, so one that is locked in pool 0
            // but open in pool 1 adds its item type to pool 1 alone.
            if (manifest_entry->rarity == 0 && !entry.locked_in(pool)) {
                open_common_kinds[pool].insert(manifest_entry->item_type);
            }
        }
    }
    for (int64_t pool : {0, 1}) {
        // Equality also rules out extra types: an open common of type 2 would fail, as would the
        // loss of the last one of type 0, 1 or 3. A pool with no open commons yields an empty set
        // through operator[] and fails the comparison.
        EXPECT_EQ(open_common_kinds[pool], (std::set<int64_t>{0, 1, 3})) << pool;
    }
}

}  // namespace

// "A plain ball that scores what it hits": the standard ball carries the hit rule, and its card
// says so through the rule's own text with the number, not through a hand-written line.
TEST_F(ContentTest, PlainBallScoresItsHitsThroughARuleItsCardShows) {
    const game::ItemRef ball = game::ItemsDatabase::load_definition("items/ball/standard/standard.json");
    ASSERT_TRUE(ball);
    const game::CurrentBallScoreHitScore* rule = nullptr;
    for (const auto& candidate : ball->rules) {
        // The cast gives null for a rule of another class, which leaves the earlier find in place.
        // The raw pointer stays usable below because the ball, held to the end of the test, keeps
        // its rules.
        if (auto* hit_rule = dynamic_cast<const game::CurrentBallScoreHitScore*>(candidate.get())) {
            rule = hit_rule;
        }
    }
    ASSERT_NE(rule, nullptr) << "ball.standard has no CurrentBallScoreHitScore";
    EXPECT_GT(rule->hit_score_layers, 0);
    EXPECT_TRUE(ball->description_key.empty()) << "a hand-written description would hide the rule text";

    eng::Translation& catalogue = eng::Translation::instance();
    game::CsvTranslationLoader(catalogue).reload_translations();
    // The phrases searched for below are English, so the locale is fixed before the card is built.
    catalogue.set_locale("en");
    const std::string card =
        game::ItemDescription::describe_rich(ball.get(), nullptr, game::ItemDescription::Mode::CARD);
    // Called once the card holds its own string and before the checks, so the shared catalogue is
    // cleared whether or not they pass.
    catalogue.clear();
    // The number is taken from the rule, not written here, so rebalancing the ball does not break
    // the test: with 3 layers the card must contain "3 layers".
    EXPECT_NE(card.find(std::to_string(rule->hit_score_layers) + " layers"), std::string::npos) << card;
    EXPECT_NE(card.find("hit score"), std::string::npos) << card;
}
