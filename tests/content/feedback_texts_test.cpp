// The words that float up on the board, in both languages: every key the board can send has an
// English and a Chinese text, and what content and the rules' defaults name as a feedback text is
// one of those keys, never a word of one language.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/translation.h"
#include "game/items/item_rule.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_tunables.h"
#include "game/itemtext/feedback_text.h"
#include "game/run/item_manifest.h"
#include "game/run/items_database.h"
#include "tests/support/player_language.h"
#include "tests/support/shipped_content_fixture.h"

namespace {

bool is_feedback_key(const std::string& text) {
    for (const char* key : game::FeedbackText::keys()) {
        if (text == key) {
            return true;
        }
    }
    return false;
}

using FeedbackTextsTest = test::ShippedContentTest;

TEST_F(FeedbackTextsTest, EveryTextTheBoardCanFloatUpHasItsWordsInBothLanguages) {
    eng::Translation& catalogue = eng::Translation::instance();
    ASSERT_FALSE(game::FeedbackText::keys().empty());
    for (const char* key : game::FeedbackText::keys()) {
        catalogue.set_locale("en");
        ASSERT_TRUE(catalogue.has(key)) << key << " has no English text";
        const std::string english = catalogue.tr(key);
        catalogue.set_locale("zh");
        ASSERT_TRUE(catalogue.has(key)) << key << " has no Chinese text";
        const std::string chinese = catalogue.tr(key);
        EXPECT_FALSE(english.empty()) << key;
        EXPECT_FALSE(chinese.empty()) << key;
        EXPECT_FALSE(test::has_chinese(english)) << key << ": " << english;
        EXPECT_FALSE(test::has_latin_word(chinese)) << key << ": " << chinese;
        // A word in one language has its own word in the other; only bare numbers stay alike.
        if (test::has_latin_word(english)) {
            EXPECT_TRUE(test::has_chinese(chinese)) << key << ": " << chinese;
        }
    }
    catalogue.set_locale("en");
}

TEST_F(FeedbackTextsTest, ShippedItemsAndRuleDefaultsNameOnlyFeedbackKeys) {
    const auto is_feedback_tunable = [](const std::string& name) {
        return name.size() >= 13 && name.compare(name.size() - 13, 13, "feedback_text") == 0;
    };
    // The defaults every rule class starts from.
    game::RuleFactory& factory = game::ItemsDatabase::rule_factory();
    for (const std::string& kind : factory.rule_classes()) {
        const game::ItemRuleRef rule = factory.make_rule(kind);
        ASSERT_NE(rule, nullptr) << kind;
        game::RuleTunables tunables;
        rule->describe_tunables(tunables);
        for (const std::string& name : tunables.names()) {
            const std::string value = tunables.get(name).as_string();
            if (is_feedback_tunable(name) && !value.empty()) {
                EXPECT_TRUE(is_feedback_key(value)) << kind << "." << name << " = " << value;
            }
        }
    }
    // What the shipped definitions set.
    for (const game::ItemManifestEntry& entry : manifest().entries) {
        const eng::Dictionary data = eng::Json::read_file(CONTENT_DIR + entry.path);
        const eng::Variant rules = data.get("rules");
        for (const eng::Variant& rule : rules.as_array()) {
            for (const auto& [key, value] : rule.as_dictionary()) {
                const std::string name = key.as_string();
                if (is_feedback_tunable(name) && !value.as_string().empty()) {
                    EXPECT_TRUE(is_feedback_key(value.as_string())) << entry.path << ": " << name;
                }
            }
        }
    }
}

}  // namespace
