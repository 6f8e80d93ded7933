// The shipped mineral pegs and transform balls: each loads with its family's tags, carries the
// rules it is sold for, and its card shows their texts with the numbers in them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "game/flow/csv_translation_loader.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"
#include "game/itemtext/item_description.h"
#include "game/rules/mineral/mineral_level_helpers.h"
#include "game/run/items_database.h"

namespace {

using game::Item;

// One shipped definition and what it must show: the exact tag list, and fragments that must each
// turn up somewhere on its card.
struct Shipped {
    std::string path;
    std::vector<Item::Tag> tags;
    std::vector<std::string> card_parts;
};

// Renders the rules without a context object, one per line. A null rule leaves a marker instead of
// being skipped, so it shows in the failure message, which prints the whole card.
std::string plain_card(Item& item) {
    std::string text;
    for (const auto& rule : item.rules) {
        text += rule ? rule->render_description(nullptr) + "\n" : "(missing rule)\n";
    }
    return text;
}

TEST(ShippedMinerals, EachLoadsWithItsTagsRulesAndNumberedCard) {
    // Translations sit in one shared instance, so the texts of earlier tests are dropped before
    // the shipped ones load. The locale must be English because the card fragments below are
    // English.
    eng::Translation::instance().clear();
    game::CsvTranslationLoader().reload_translations();
    eng::Translation::instance().set_locale("en");
    const Item::Tag mine = Item::Tag::MINE;
    const Item::Tag gem = Item::Tag::GEM;
    const std::vector<Shipped> shipped = {
        {"items/peg/mine/mine.json", {mine}, {"After 10 hits"}},
        {"items/peg/gold_ore/gold_ore.json", {mine}, {"Every 3 hits", "$1", "after 300 hits"}},
        {"items/peg/gold/gold.json", {mine, Item::Tag::MONEY}, {"Every 10 hits", "$1"}},
        {"items/peg/ruby/ruby.json", {mine, gem}, {"hit score"}},
        {"items/peg/emerald/emerald.json", {mine, gem}, {"gains 1 level", "1 imperishable", "Echo +1"}},
        {"items/peg/obsidian/obsidian.json", {mine, gem}, {"2 imperishable"}},
        {"items/peg/sapphire/sapphire.json", {mine, gem}, {"+3 per sapphire level"}},
        {"items/peg/crystal/crystal.json", {mine, gem}, {"Every 20 hits", "3 random gems"}},
        {"items/peg/amethyst/amethyst.json", {mine, gem}, {"average gem level"}},
        {"items/ball/axe/axe.json", {Item::Tag::TOOL}, {"x2.5"}},
        {"items/ball/demolition/demolition.json", {Item::Tag::TOOL}, {"+0.15"}},
        {"items/ball/crystal_seed/crystal_seed.json", {mine}, {"x2", "level 1 to 3"}},
    };
    for (const Shipped& s : shipped) {
        const game::ItemRef definition = game::ItemsDatabase::load_definition(s.path);
        ASSERT_NE(definition, nullptr) << s.path;
        // Vector equality: the order of the tags and their number count too, so an extra tag in a
        // definition fails just as a missing one does.
        EXPECT_EQ(definition->tags, s.tags) << s.path;
        EXPECT_FALSE(definition->rules.empty()) << s.path;
        const std::string card = plain_card(*definition);
        for (const std::string& part : s.card_parts) {
            EXPECT_NE(card.find(part), std::string::npos) << s.path << ": " << card;
        }
        // A card that still holds "rule." would be showing a text key where its text belongs.
        EXPECT_EQ(card.find("rule."), std::string::npos) << s.path << ": " << card;
        EXPECT_FALSE(game::ItemDescription::player_detail_lines_rich(definition.get(), nullptr,
                                                                     game::ItemDescription::Mode::CARD)
                         .empty())
            << s.path;
    }
    // The mineral helpers name their pegs by catalogue id, so an id that is renamed or dropped in
    // the catalogue fails here.
    for (const char* id : game::MineralLevelHelpers::MINERAL_CATALOG_IDS) {
        EXPECT_NE(game::ItemsDatabase::get_entry_by_catalog_id(id), nullptr) << id;
    }
    // Leaves the shared instance empty, so later tests do not read these texts.
    eng::Translation::instance().clear();
}

}  // namespace
