/*
 * Checks the rules that create minerals or level them through ball hits: mines and gold ore that
 * transform after enough hits, a ball that turns an empty peg into a mineral, and a crystal that
 * levels random gems. Most tests fill a small catalogue, place pegs in a RuleFamiliesHarness,
 * rebuild it, hit a slot repeatedly and then look at which item the slot holds and at the counters
 * in the rule's state. The picker, ore texture and board gem helpers are called directly. Where
 * the outcome is random, the tests check a range or a total instead of an exact result.
 */
#include "game/rules/mineral/mineral_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/items/rules/rule_factory.h"
#include "game/rules/mineral/crystal_gem_hit_level_random.h"
#include "game/rules/mineral/crystal_mineralize_empty_peg.h"
#include "game/rules/mineral/gold_ore_hit_count_transform.h"
#include "game/rules/mineral/gold_ore_stage_textures.h"
#include "game/rules/mineral/mine_hit_count_transform.h"
#include "game/rules/mineral/mineral_discovery_picker.h"
#include "game/rules/mineral/mineral_level_helpers.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using game::Item;
using test::RuleFamiliesHarness;

// The list starts with amethyst on purpose for these tests: the rules yield ruby first, so the
// discovery order cannot simply be the order of the templates.
const std::vector<std::string> MINERALS = {"peg.amethyst", "peg.emerald", "peg.sapphire", "peg.ruby"};

std::shared_ptr<game::PegItem> definition(const std::string& id, bool gem = true) {
    auto peg = std::make_shared<game::PegItem>();
    peg->catalog_id = id;
    peg->tags = gem ? std::vector<Item::Tag>{Item::Tag::MINE, Item::Tag::GEM}
                    : std::vector<Item::Tag>{Item::Tag::MINE};
    return peg;
}

// Transforming rules look up their results by id, so a mineral missing here could not be created.
// Gold is a mineral without the gem tag, unlike the other four.
void stock_catalogue(RuleFamiliesHarness& h) {
    for (const std::string& id : MINERALS) {
        h.board.catalogue[id] = definition(id);
    }
    h.board.catalogue["peg.gold"] = definition("peg.gold", false);
}

std::shared_ptr<game::MineHitCountTransform> mine_rule(int64_t hits = 1) {
    auto rule = std::make_shared<game::MineHitCountTransform>();
    rule->hits_to_transform = hits;
    rule->mineral_templates = MINERALS;
    return rule;
}

// Reads the item now in the slot, which after a transformation is a different object from the peg
// that was placed. An empty slot gives an empty string.
std::string slot_id(RuleFamiliesHarness& h, int64_t slot) {
    const auto& item = h.slots[static_cast<size_t>(slot)]->item;
    return item ? item->catalog_id : "";
}

TEST(MineralRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_mineral_rules(factory);
    for (const char* name : {"CrystalGemHitLevelRandom", "CrystalMineralizeEmptyPeg",
                             "GoldOreHitCountTransform", "MineHitCountTransform", "MineralBallHitScore"}) {
        EXPECT_TRUE(factory.make_rule(name)) << name;
    }
}

TEST(MineralRules, MinesOfAFreshRunGiveRubySapphireEmeraldThenUnseenKinds) {
    RuleFamiliesHarness h;
    stock_catalogue(h);
    auto& ball = h.add_ball();
    for (int64_t slot = 0; slot < 5; ++slot) {
        // One hit is enough for these mines, so each pass of the loop below makes exactly one
        // discovery.
        h.place_peg_with(slot, "peg.mine", mine_rule());
    }
    h.rebuild();
    std::vector<std::string> made;
    for (int64_t slot = 0; slot < 5; ++slot) {
        // The run remembers what earlier mines gave, so the order of the hits decides the results:
        // each new mineral counts as seen for the mines that follow.
        h.hit(ball, slot);
        made.push_back(slot_id(h, slot));
    }
    EXPECT_EQ(made[0], "peg.ruby");
    EXPECT_EQ(made[1], "peg.sapphire");
    EXPECT_EQ(made[2], "peg.emerald");
    EXPECT_EQ(made[3], "peg.amethyst") << "the one kind the run has not seen";
    EXPECT_NE(std::find(MINERALS.begin(), MINERALS.end(), made[4]), MINERALS.end()) << "then any kind";
    EXPECT_TRUE(h.board.logged("vfx:peg.crystal_star_converge"));
}

TEST(MineralRules, ABoughtRubyCountsAsSeenAndAMineKeepsItsLevel) {
    RuleFamiliesHarness h;
    stock_catalogue(h);
    // Marking ruby as seen makes the mine skip the first step of the fresh-run order and give
    // sapphire.
    h.board.run.register_permanent_item_seen(h.board.catalogue["peg.ruby"].get());
    auto& ball = h.add_ball();
    auto mine = h.place_peg_with(0, "peg.mine", mine_rule(10));
    mine->level = 4;
    h.rebuild();
    for (int i = 0; i < 9; ++i) {
        h.hit(ball, 0);
    }
    // Nine of ten hits leave the mine in place with its progress stored, which pins the change to
    // exactly the tenth hit.
    EXPECT_EQ(slot_id(h, 0), "peg.mine");
    EXPECT_EQ(mine->rule_state[0].get("hit_progress").as_int(), 9);
    h.hit(ball, 0);
    EXPECT_EQ(slot_id(h, 0), "peg.sapphire");
    // The new mineral takes over the level 4 of the mine it replaces.
    EXPECT_EQ(h.slots[0]->item->level, 4);
    // This reads the old mine object, still held by the test although the slot now has another
    // item. Its counter must be cleared as well.
    EXPECT_EQ(mine->rule_state[0].get("hit_progress").as_int(), 0);
}

TEST(MineralRules, AMineWithEveryUniqueMineralOwnedStartsAgainWithoutTransforming) {
    RuleFamiliesHarness h;
    auto ruby = definition("peg.ruby");
    ruby->unique = true;
    h.board.catalogue["peg.ruby"] = ruby;
    // The pool gets a clone, so ownership of a unique mineral has to be recognised by its id and
    // not by its address.
    h.board.run.item_pool.push_back(ruby->clone_item());
    auto& ball = h.add_ball();
    auto rule = mine_rule(2);
    // Neither template can be used: ruby is unique and already owned, and the other id is not in
    // the catalogue.
    rule->mineral_templates = {"peg.ruby", "peg.unknown"};
    auto mine = h.place_peg_with(0, "peg.mine", rule);
    h.rebuild();
    h.hit(ball, 0);
    h.hit(ball, 0);
    EXPECT_EQ(slot_id(h, 0), "peg.mine");
    // A full counter with nothing to give still resets, so the mine needs two more hits before it
    // tries again.
    EXPECT_EQ(mine->rule_state[0].get("hit_progress").as_int(), 0);
}

TEST(MineralRules, PickerWithoutRunPicksByOrderAndColoursByKind) {
    // The null entry stands for a template that was not found, and the picker must pass over it.
    std::vector<std::shared_ptr<game::PegItem>> templates = {nullptr, definition("peg.emerald"),
                                                             definition("peg.ruby")};
    EXPECT_EQ(game::MineralDiscoveryPicker::pick_template({}, nullptr), nullptr);
    // Ruby wins although emerald stands before it in the list, so the choice follows the discovery
    // order and not the position.
    EXPECT_EQ(game::MineralDiscoveryPicker::pick_template(templates, nullptr)->catalog_id, "peg.ruby");
    eng::Dictionary excluded;
    excluded.set("peg.ruby", true);
    excluded.set("peg.emerald", true);
    // Exclusion is stronger than the ruby named in the third argument, and with both templates
    // excluded the picker returns null and does not fall back to one of them.
    EXPECT_EQ(game::MineralDiscoveryPicker::pick_template(templates, nullptr, {"peg.ruby"}, excluded),
              nullptr);
    EXPECT_EQ(game::MineralDiscoveryPicker::vfx_color_for_mineral(templates[2].get()),
              eng::Color(1.0f, 0.25f, 0.35f, 1.0f));
    // A null mineral gets the default colour, so effects can ask for a colour without checking
    // first.
    EXPECT_EQ(game::MineralDiscoveryPicker::vfx_color_for_mineral(nullptr),
              eng::Color(0.8f, 0.95f, 1.0f, 1.0f));
}

TEST(MineralRules, OreTexturesSwitchAtQuarterProgress) {
    auto ore = std::make_shared<game::PegItem>();
    auto rule = std::make_shared<game::GoldOreHitCountTransform>();
    rule->progression_textures = {"gold_ore_stage_1", "gold_ore_stage_2", "gold_ore_stage_3",
                                  "gold_ore_stage_4"};
    ore->rules = {rule};
    struct Case {
        int64_t hits;
        int stage;
    };
    // The steps at 75, 150 and 225 are the quarters of 300 hits. Each is tested on both sides, for
    // example 74 gives stage 1 and 75 gives stage 2. At 999 the stage stays at 4 and does not run
    // past the last texture.
    for (const Case& c : {Case{0, 1}, Case{74, 1}, Case{75, 2}, Case{149, 2}, Case{150, 3}, Case{224, 3},
                          Case{225, 4}, Case{299, 4}, Case{999, 4}}) {
        // The progress is written straight into the state slot, which ensure_state_slot() creates
        // if needed, so no board or real hits are required.
        ore->ensure_state_slot(0)["hit_progress"] = c.hits;
        EXPECT_EQ(ore->get_runtime_peg_texture(), game::GoldOreStageTextures::stage(c.stage)) << c.hits;
    }
    EXPECT_NE(game::GoldOreStageTextures::stage(1), game::GoldOreStageTextures::stage(4));
    EXPECT_EQ(game::GoldOreStageTextures::named("gold_ore_stage_9"), nullptr);
}

TEST(MineralRules, OrePaysEveryThirdHitAndTurnsIntoGoldAtItsLastHit) {
    // The second pass has an empty target, so it shows that payment and counter reset do not
    // depend on the transformation taking place.
    for (const bool with_target : {true, false}) {
        RuleFamiliesHarness h;
        stock_catalogue(h);
        auto& ball = h.add_ball();
        auto rule = std::make_shared<game::GoldOreHitCountTransform>();
        rule->hits_to_transform = 9;
        rule->target_template = with_target ? "peg.gold" : "";
        auto ore = h.place_peg_with(0, "peg.gold_ore", rule);
        h.rebuild();
        for (int i = 0; i < 8; ++i) {
            h.hit(ball, 0);
        }
        // Hits 3 and 6 have paid by now. The ninth is both a paying hit and the last one, so it
        // must pay its 1 before or along with the change, giving 3.
        EXPECT_DOUBLE_EQ(h.board.wallet, 2.0) << "uncapped cash every 3 hits";
        h.hit(ball, 0);
        EXPECT_DOUBLE_EQ(h.board.wallet, 3.0);
        EXPECT_EQ(slot_id(h, 0), with_target ? "peg.gold" : "peg.gold_ore");
        EXPECT_EQ(ore->rule_state[0].get("hit_progress").as_int(), 0);
        EXPECT_EQ(ore->rule_state[0].get("cash_progress").as_int(), 0);
    }
}

TEST(MineralRules, CrystalBallMineralizesOnlyPlainEmptyPegsAndIsLost) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    stock_catalogue(h);
    auto rule = std::make_shared<game::CrystalMineralizeEmptyPeg>();
    rule->mineral_templates = MINERALS;
    auto& ball = h.add_ball(10.0, {rule});
    h.place_peg_with(0, "peg.stone");
    h.place_peg(1, std::make_shared<game::PegItem>());  // the plain "peg.empty" of an unused slot
    h.rebuild();
    h.hit(ball, 0);
    EXPECT_EQ(slot_id(h, 0), "peg.stone");
    // A hit on a real peg must not use up the ball; it is lost only when it creates a mineral.
    EXPECT_FALSE(h.board.logged("destroy_ball_perm:1"));

    auto frame = h.hit(ball, 1);
    const auto& mineral = h.slots[1]->item;
    EXPECT_EQ(mineral->catalog_id, "peg.ruby") << "the first of its own discovery order the catalogue has";
    // The level is drawn at random, so only its range of 1 to 3 is fixed, and the shown text below
    // is built from the level that was actually drawn.
    EXPECT_GE(mineral->level, 1);
    EXPECT_LE(mineral->level, 3);
    EXPECT_TRUE(h.board.logged("destroy_ball_perm:1")) << "lost from the run, by itself";
    EXPECT_TRUE(h.board.shown("Mineral Lv " + std::to_string(mineral->level)));
    // The hit that creates the mineral scores as well, although the ball is destroyed by it.
    EXPECT_GT(RuleFamiliesHarness::lane_entries(frame, "hit_base_score_add"), 0u);
}

TEST(MineralRules, CrystalAuraLevelsRandomGemsAtTheTwentiethHitOnOtherGems) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball();
    auto crystal = h.place_peg(0, definition("peg.crystal"));
    crystal->rules = {std::make_shared<game::CrystalGemHitLevelRandom>()};
    auto ruby = h.place_peg(1, definition("peg.ruby"));
    h.place_peg(2, definition("peg.gold", false));
    h.rebuild();
    h.hit(ball, 0);
    h.hit(ball, 2);
    // The state is read with a default of 0, because hits that do not count may never have written
    // the key.
    EXPECT_EQ(crystal->ensure_state_slot(0).get("hit_progress", int64_t{0}).as_int(), 0)
        << "neither its own peg nor a non-gem counts";
    for (int i = 0; i < 19; ++i) {
        h.hit(ball, 1);
    }
    // Both gems are still at level 1 after 19 counted hits, so the sum is 2.
    EXPECT_EQ(crystal->level + ruby->level, 2);
    h.hit(ball, 1);
    // Each draw may fall on the crystal or the ruby, the same one more than once, so only the
    // total of 2 + 3 = 5 is certain.
    EXPECT_EQ(crystal->level + ruby->level, 2 + 3) << "three draws of one level each";
    EXPECT_EQ(crystal->rule_state[0].get("hit_progress").as_int(), 0);
}

TEST(MineralRules, BoardGemsSkipHiddenEmptySlots) {
    RuleFamiliesHarness h;
    h.place_peg(0, definition("peg.ruby"));
    auto hidden = h.place_peg(1, definition("peg.ruby"));
    hidden->board_slot_empty = true;
    h.place_peg(2, definition("peg.gold", false));
    h.place_peg(3, definition("peg.sapphire"));
    const auto gems = game::MineralLevelHelpers::get_board_gems(&h.board);
    // Four pegs are placed and two are left: the hidden ruby is skipped for its empty slot and
    // gold for lacking the gem tag. The result follows slot order, ruby from slot 0 and then
    // sapphire from slot 3.
    ASSERT_EQ(gems.size(), 2u);
    EXPECT_EQ(gems[0]->catalog_id, "peg.ruby");
    EXPECT_EQ(gems[1]->catalog_id, "peg.sapphire");
    // A null board gives an empty list and a null item has no tag, so callers need no null check
    // of their own for these two helpers.
    EXPECT_TRUE(game::MineralLevelHelpers::get_board_gems(nullptr).empty());
    EXPECT_TRUE(game::MineralLevelHelpers::is_mineral(gems[0].get()));
    EXPECT_FALSE(game::MineralLevelHelpers::has_effective_tag(nullptr, Item::Tag::GEM));
}

}  // namespace
