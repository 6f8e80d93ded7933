/*
 * Loads a fixed list of item definitions and checks that their cards render finished text in
 * English and Chinese, then looks closely at the orange peg. The first test walks from path to
 * definition to rule, builds a card-mode context for the rule and inspects the rendered string.
 * The second drives one orange item through its slice counts and compares the textures it hands
 * out. Both go through the global translation object, so the locale has to be set before a text is
 * rendered.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "game/items/item_rule.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/itemtext/item_description.h"
#include "game/run/items_database.h"
#include "tests/support/shipped_item_text_test.h"

namespace {

/// The shipped items of the echo, growth and bucket field rules.
const std::vector<std::string> ITEM_PATHS = {
    "items/peg/orange/orange.json",
    "items/peg/rebound/rebound.json",
    "items/peg/aegis/aegis.json",
    "items/relic/metronome/metronome.json",
    "items/relic/phantom_urn/phantom_urn.json",
    "items/relic/forge_heart/forge_heart.json",
    "items/relic/echo_shell/echo_shell.json",
    "items/relic/tortoise_shell/tortoise_shell.json",
    "items/relic/phoenix_feather/phoenix_feather.json",
    "items/relic/lone_star/lone_star.json",
    "items/peg/scavenger/scavenger.json",
    "items/ball/snowball/snowball.json",
    "items/peg/ember/ember.json",
    "items/peg/vulture/vulture.json",
    "items/peg/blue_cheese/blue_cheese.json",
    "items/peg/loyal/loyal.json",
    "items/peg/substitute/substitute.json",
    "items/peg/portal/portal.json",
    "items/peg/relay/relay.json",
    "items/ball/arrow/arrow.json",
    "items/ball/marker/marker.json",
    "items/ball/dealer/dealer.json",
    "items/peg/void/void.json",
    "items/peg/escape_pod/escape_pod.json",
    "items/peg/beacon/beacon.json",
};

class EchoItemCardsTest : public test::ShippedItemTextTest {};

TEST_F(EchoItemCardsTest, EveryCardShowsItsRuleTextInBothLocales) {
    for (const char* locale : {"en", "zh"}) {
        eng::Translation::instance().set_locale(locale);
        for (const std::string& path : ITEM_PATHS) {
            const game::ItemRef item = game::ItemsDatabase::load_definition(path);
            ASSERT_TRUE(item) << path;
            // An empty rule list would let the loop below run zero times and pass without checking
            // a text.
            ASSERT_FALSE(item->rules.empty()) << path;
            for (size_t i = 0; i < item->rules.size(); ++i) {
                auto context =
                    game::RuleTextContext::make(item.get(), item->rules[i], static_cast<int64_t>(i), nullptr,
                                                game::RuleTextContext::Mode::CARD);
                const std::string text = item->rules[i]->render_description(context.get());
                EXPECT_FALSE(text.empty()) << path;
                // Neither a raw "rule." key nor an unfilled "%" placeholder may reach the card; a
                // literal percent sign in the wording fails here as well.
                EXPECT_EQ(text.find("rule."), std::string::npos) << path << ": " << text;
                EXPECT_EQ(text.find('%'), std::string::npos) << path << ": " << text;
            }
            EXPECT_FALSE(game::ItemDescription::card_text_rich(item.get()).empty()) << path;
        }
    }
}

TEST_F(EchoItemCardsTest, TheOrangeCardSaysEchoPlusOneAndItsFourPicturesDiffer) {
    // The test above leaves the locale at "zh", while the "Echo +1" looked for here is English.
    eng::Translation::instance().set_locale("en");
    const auto orange = std::dynamic_pointer_cast<game::PegItem>(
        game::ItemsDatabase::load_definition("items/peg/orange/orange.json"));
    ASSERT_TRUE(orange);
    EXPECT_NE(game::ItemDescription::card_text_rich(orange.get()).find("Echo +1"), std::string::npos);
    std::set<const eng::Texture*> pictures;
    for (int64_t remaining = 4; remaining >= 1; --remaining) {
        // The slot is written before the picture is requested, because the picture is expected to
        // follow remaining_slices.
        orange->ensure_state_slot(0).set("remaining_slices", remaining);
        const eng::TextureRef picture = orange->get_runtime_peg_texture();
        ASSERT_TRUE(picture) << remaining;
        pictures.insert(picture.get());
    }
    // The set compares texture addresses, not pixels: if counts 2 and 1 shared one texture, it
    // would hold 3 entries.
    EXPECT_EQ(pictures.size(), 4u);
}

}  // namespace
