// What the shipped cards tell the player: every card says something, in the player's language
// only, and a card shows the numbers its rules act with, read from the definition it ships with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/translation.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"
#include "game/items/rules/rule_tunables.h"
#include "game/itemtext/item_description.h"
#include "game/run/item_manifest.h"
#include "game/run/items_database.h"
#include "tests/support/player_language.h"
#include "tests/support/shipped_content_fixture.h"

namespace {

/// The text a player reads: rich-text tags dropped, "[lb]" and "[rb]" back to brackets.
std::string plain(std::string_view rich) {
    // Copies character by character and treats "[" as the start of a tag: "[b]+5[/b] [lb]x[rb]"
    // comes out as "+5 [x]".
    std::string out;
    for (size_t i = 0; i < rich.size(); ++i) {
        if (rich[i] != '[') {
            out.push_back(rich[i]);
            continue;
        }
        const size_t end = rich.find(']', i);
        // A bracket that is never closed is no tag, so the rest of the text is kept as it stands.
        if (end == std::string_view::npos) {
            out.append(rich.substr(i));
            break;
        }
        const std::string_view tag = rich.substr(i + 1, end - i - 1);
        out += tag == "lb" ? "[" : (tag == "rb" ? "]" : "");
        // Lands on the closing bracket; the loop's own increment then steps past it.
        i = end;
    }
    return out;
}

/// A tunable of the definition's first rule of `rule_class`, as a number.
double tunable(const game::Item& item, const std::string& rule_class, const std::string& name) {
    // Null rules are skipped, and when two rules share the class the earlier one in the list
    // supplies the number.
    for (const game::ItemRuleRef& rule : item.rules) {
        if (rule && rule->rule_class() == rule_class) {
            game::RuleTunables tunables;
            rule->describe_tunables(tunables);
            return tunables.get(name).as_float();
        }
    }
    // ASSERT macros need a function returning void, so the failure is recorded by hand and 0 is
    // returned; the caller goes on, but the test is already marked as failed.
    ADD_FAILURE() << item.catalog_id << " carries no " << rule_class;
    return 0.0;
}

// Uses the game's formatter instead of std::to_string, which would turn 5 into "5.000000".
std::string number(double value) {
    return game::ItemRule::format_number(value);
}

using ShippedCardTextsTest = test::ShippedContentTest;

TEST_F(ShippedCardTextsTest, EveryCardSaysSomethingInThePlayersLanguageOnly) {
    for (const char* locale : {"en", "zh"}) {
        // Set before the definitions are loaded and their texts built, so a whole pass over the
        // manifest runs in one language.
        eng::Translation::instance().set_locale(locale);
        for (const game::ItemManifestEntry& entry : manifest().entries) {
            const game::ItemRef item = game::ItemsDatabase::load_definition(entry.path);
            ASSERT_TRUE(item) << entry.path;
            for (const std::string& rich : {game::ItemDescription::card_text_rich_left(item.get()),
                                            game::ItemDescription::detail_text_rich_dark(item.get())}) {
                // Tags go first: their names are Latin letters and could be taken for English
                // words on a Chinese card, and a text made of tags alone has to count as blank.
                const std::string text = plain(rich);
                EXPECT_FALSE(text.empty()) << entry.path << " (" << locale << ") shows a blank card";
                // Wrapped in a string so that the characters are compared, not the two pointers.
                if (std::string(locale) == "en") {
                    EXPECT_FALSE(test::has_chinese(text)) << entry.path << ": " << text;
                } else {
                    EXPECT_FALSE(test::has_latin_word(text)) << entry.path << ": " << text;
                }
            }
        }
    }
    // The translation object is shared by the whole process, so the pass in Chinese must not carry
    // over into later tests.
    eng::Translation::instance().set_locale("en");
}

// Cards that once left a number out, named a word the player does not use, or showed nothing:
// each shows what its shipped rule acts with, in English and in Chinese.
TEST_F(ShippedCardTextsTest, CardsShowTheNumbersTheirShippedRulesUse) {
    // One card with the fragment expected in each language. The fragments are functions of the
    // loaded item, so they are worked out from its tunables at check time, and a new number in the
    // definition needs no edit here.
    struct Case {
        const char* path;
        std::function<std::string(const game::Item&)> english;
        std::function<std::string(const game::Item&)> chinese;
    };
    const Case cases[] = {
        {"items/relic/demolition_ledger/demolition_ledger.json",
         [](const game::Item& i) {
             return "+" + number(tunable(i, "AllItemScoreOnDestroyCounter", "score_bonus")) + " score";
         },
         [](const game::Item& i) {
             return "+" + number(tunable(i, "AllItemScoreOnDestroyCounter", "score_bonus")) + "分数";
         }},
        {"items/peg/ember/ember.json",
         [](const game::Item& i) {
             // The rule counts in layers while the card speaks of a multiplier, at 0.1 per layer:
             // 5 layers are looked for as 0.5 followed by "x".
             return number(tunable(i, "ScoreGrowthOnDestroySourceHitScore", "hit_score_per_layer") * 0.1) +
                    "x";
         },
         [](const game::Item& i) {
             return number(tunable(i, "ScoreGrowthOnDestroySourceHitScore", "hit_score_per_layer") * 0.1) +
                    "倍";
         }},
        {"items/ball/solar_flare/solar_flare.json",
         [](const game::Item& i) {
             // Same scale as the ember case, a tenth per layer, but read from hit_score_layers.
             return number(tunable(i, "SolarFlareSpacePegGrowth", "hit_score_layers") * 0.1) + "x";
         },
         [](const game::Item& i) {
             return number(tunable(i, "SolarFlareSpacePegGrowth", "hit_score_layers") * 0.1) + "倍";
         }},
        {"items/peg/sun/sun.json",
         [](const game::Item& i) {
             return "Flare " + number(tunable(i, "SunBehavior", "triggers_before_consume"));
         },
         [](const game::Item& i) {
             return "第" + number(tunable(i, "SunBehavior", "triggers_before_consume")) + "次";
         }},
        {"items/peg/emerald/emerald.json",
         [](const game::Item& i) {
             return "Echo +" +
                    number(tunable(i, "EmeraldRoundStartAlternatingGuard", "ball_regeneration_layers"));
         },
         [](const game::Item& i) {
             return "回响 +" +
                    number(tunable(i, "EmeraldRoundStartAlternatingGuard", "ball_regeneration_layers"));
         }},
        {"items/peg/star/star.json",
         [](const game::Item& i) {
             // The two languages look for different tunables on this card: the English fragment
             // carries hits_per_charge, the Chinese one bucket_multiplier.
             return "Every " + number(tunable(i, "StarBucketMultiplierCharge", "hits_per_charge")) + " hits";
         },
         [](const game::Item& i) {
             return "x" + number(tunable(i, "StarBucketMultiplierCharge", "bucket_multiplier"));
         }},
        {"items/bucket/demon_debt_great/demon_debt_great.json",
         [](const game::Item& i) { return "x" + number(tunable(i, "DemonBucketScoreValue", "base_value")); },
         [](const game::Item& i) { return "x" + number(tunable(i, "DemonBucketScoreValue", "base_value")); }},
    };
    eng::Translation& catalogue = eng::Translation::instance();
    for (const Case& c : cases) {
        const game::ItemRef item = game::ItemsDatabase::load_definition(c.path);
        // Stops the test on a failed load, since the item is dereferenced below.
        ASSERT_TRUE(item) << c.path;
        catalogue.set_locale("en");
        // The item is loaded once and its card text built anew after each locale change; the text
        // has to be requested after the switch to come out in that language.
        const std::string english = plain(game::ItemDescription::card_text_rich_left(item.get()));
        // A substring search, so the card may say more around the fragment, but the number and the
        // word beside it must stand together exactly as built above.
        EXPECT_NE(english.find(c.english(*item)), std::string::npos) << c.path << ": " << english;
        catalogue.set_locale("zh");
        const std::string chinese = plain(game::ItemDescription::card_text_rich_left(item.get()));
        EXPECT_NE(chinese.find(c.chinese(*item)), std::string::npos) << c.path << ": " << chinese;
    }
    catalogue.set_locale("en");
}

}  // namespace
