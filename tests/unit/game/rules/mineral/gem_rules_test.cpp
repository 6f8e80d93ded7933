/*
 * Checks the rules carried by gem pegs: levelling at round start and round end, imperishable
 * charges, cash and score from hits on other minerals, and a star that copies the rules of other
 * gems. The tests place pegs in a RuleFamiliesHarness, rebuild it, then drive it with
 * round_start(), round_end() or hit(). Results are read from item levels and charges, the rule's
 * own state slot, the board's wallet and log, or the settlement trace. The copying test has an
 * extra step: ItemsDatabase must generate the copies before the rebuild, or they would not take
 * part in hits.
 */
#include "game/rules/mineral/mineral_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actions/rule_context.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/mineral/amethyst_round_average_gem_level.h"
#include "game/rules/mineral/emerald_round_mineral_level.h"
#include "game/rules/mineral/emerald_round_start_alternating_guard.h"
#include "game/rules/mineral/gold_mineral_aura.h"
#include "game/rules/mineral/obsidian_adjacent_mineral_imperishable.h"
#include "game/rules/mineral/ocean_star_equipped_gem_aura.h"
#include "game/rules/mineral/ruby_mineral_hit_aura.h"
#include "game/rules/mineral/sapphire_ball_score_aura.h"
#include "game/run/items_database.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/rules_fixtures.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using game::Item;
using test::RuleFamiliesHarness;

// Gives the peg both the mineral and the gem tag, since some rules ask for one and some for the
// other. The peg is also entered in the run's layout, which is where the star's copies are drawn
// from.
std::shared_ptr<game::PegItem> gem(RuleFamiliesHarness& h, int64_t slot, const std::string& id,
                                   int64_t level = 1, std::vector<game::ItemRuleRef> rules = {}) {
    auto peg = std::make_shared<game::PegItem>();
    peg->catalog_id = id;
    peg->display_name = id;
    peg->tags = {Item::Tag::MINE, Item::Tag::GEM};
    peg->level = level;
    peg->rules = std::move(rules);
    h.place_peg(slot, peg);
    h.board.run.peg_layout.push_back({peg->id(), slot});
    return peg;
}

game::ActionFrameRef round_end(RuleFamiliesHarness& h, bool relics_only) {
    game::ActionPayload payload;
    // The key is left out for a normal round end instead of being set to false, so the rules also
    // meet a payload without it.
    if (relics_only) {
        payload.set("relics_only", game::ActionValue(true));
    }
    return h.resolver.resolve_now(game::GameplayAction::make("round_end", std::move(payload)));
}

// Sources are compared by address, so the caller must pass the very item on the board; a clone
// with the same id would sum to 0. Filtering by source lets one hit be split between several rules
// that write to the same lane.
double lane_from(const game::ActionFrameRef& frame, const std::string& lane, const Item* source) {
    double sum = 0.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        sum += entry->lane == lane && entry->source_item.get() == source ? entry->value : 0.0;
    }
    return sum;
}

TEST(GemRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_mineral_rules(factory);
    for (const char* name :
         {"AmethystRoundAverageGemLevel", "EmeraldRoundMineralLevel", "EmeraldRoundStartAlternatingGuard",
          "GoldMineralAura", "ObsidianAdjacentMineralImperishable", "OceanStarEquippedGemAura",
          "RubyMineralHitAura", "SapphireBallScoreAura"}) {
        EXPECT_TRUE(factory.make_rule(name)) << name;
    }
    EXPECT_EQ(factory.make_rule("SapphireBallScoreAura")->get_rule_id(), "sapphire_ball_score_aura");
}

// Levels 1, 2 and 4 average 7 / 3, rounded up to 3. The level 4 gem is lowered to 3, so this evens
// out in both directions. An extra gem level is added only where the rule raised a gem: 1 and 2
// end at 3 + 1 = 4, while the lowered one stays at 3.
TEST(GemRules, AmethystEqualisesGemsToTheRoundedUpAverage) {
    struct Case {
        int64_t extra_levels;
        std::vector<int64_t> expected;
    };
    for (const Case& c : {Case{0, {3, 3, 3}}, Case{1, {4, 4, 3}}}) {
        RuleFamiliesHarness h;
        h.board.extra_gem_levels = c.extra_levels;
        std::vector<std::shared_ptr<game::PegItem>> gems = {
            gem(h, 0, "peg.amethyst", 1, {std::make_shared<game::AmethystRoundAverageGemLevel>()}),
            gem(h, 1, "peg.ruby", 2), gem(h, 2, "peg.sapphire", 4)};
        // A hidden empty slot holding a gem must not drag the average down.
        gem(h, 3, "peg.hidden")->board_slot_empty = true;
        // Counting the hidden level 1 gem would give 8 / 4 = 2, so the expected 3 proves that it
        // is left out.
        h.rebuild();
        h.round_start();
        for (size_t i = 0; i < gems.size(); ++i) {
            EXPECT_EQ(gems[i]->level, c.expected[i]) << "extra " << c.extra_levels << " gem " << i;
        }
    }
}

TEST(GemRules, EmeraldLevelsMineralsOncePerRoundEnd) {
    RuleFamiliesHarness h;
    auto emerald = gem(h, 0, "peg.emerald", 1, {std::make_shared<game::EmeraldRoundMineralLevel>()});
    auto ruby = gem(h, 1, "peg.ruby", 1);
    auto plain = h.place_peg_with(2, "peg.stone");
    h.rebuild();
    // The order matters little, but both calls are needed: if the relics-only round end also
    // levelled, ruby and emerald would finish at 3 instead of 2.
    round_end(h, false);
    round_end(h, true);
    EXPECT_EQ(ruby->level, 2) << "the relics-only round end levels nothing";
    EXPECT_EQ(emerald->level, 2) << "a mineral itself";
    EXPECT_EQ(plain->level, 1);
}

TEST(GemRules, EmeraldGuardAlternatesByRound) {
    test::ScopedShippedTexts shipped_texts;
    for (const int64_t round : {1, 2, 3, 4}) {
        RuleFamiliesHarness h;
        // The round number has to be set before round_start(), because the rule picks its effect
        // from it at that moment.
        h.board.run.level_round = round;
        auto& ball = h.add_ball();
        auto emerald =
            gem(h, 0, "peg.emerald", 1, {std::make_shared<game::EmeraldRoundStartAlternatingGuard>()});
        auto ruby = gem(h, 1, "peg.ruby");
        h.rebuild();
        h.round_start();
        // Even rounds give the minerals one imperishable charge, the emerald included; odd rounds
        // give the ball's item a pending regeneration instead. Both sides are checked in each
        // round, so an effect that fired every round would fail.
        const bool even = round % 2 == 0;
        EXPECT_EQ(ruby->imperishable_charges, even ? 1 : 0) << round;
        EXPECT_EQ(emerald->imperishable_charges, even ? 1 : 0) << round;
        EXPECT_EQ(ball.carried_item->pending_regeneration_refires > 0, !even) << round;
        EXPECT_EQ(h.board.shown("Imperishable +1"), even) << round;
    }
}

TEST(GemRules, ObsidianShieldsItsGridNeighboursThatHoldPegs) {
    RuleFamiliesHarness h;  // rows 5, 6, 5, 6, 5: slot 0's neighbours are 1, 5 and 6
    auto obsidian =
        gem(h, 0, "peg.obsidian", 1, {std::make_shared<game::ObsidianAdjacentMineralImperishable>()});
    auto right = h.place_peg_with(1, "peg.stone");
    auto below = h.place_peg_with(5, "peg.stone");
    auto hidden = h.place_peg_with(6, "peg.empty");
    // Slot 6 does touch the obsidian, so only this flag keeps its peg from getting charges.
    hidden->board_slot_empty = true;
    // Slot 3 lies in the same row as the obsidian but not next to it, which separates adjacency
    // from sharing a row.
    auto far = h.place_peg_with(3, "peg.stone");
    h.rebuild();
    h.round_start();
    EXPECT_EQ(right->imperishable_charges, 2);
    EXPECT_EQ(below->imperishable_charges, 2);
    EXPECT_EQ(hidden->imperishable_charges, 0);
    EXPECT_EQ(far->imperishable_charges, 0);
    // The obsidian is a mineral itself, yet it does not shield its own peg.
    EXPECT_EQ(obsidian->imperishable_charges, 0);
}

TEST(GemRules, GoldPaysForHitsOnOtherMineralsByTheirOwnTags) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball();
    auto gold = gem(h, 0, "peg.gold", 1, {std::make_shared<game::GoldMineralAura>()});
    gem(h, 1, "peg.ruby");
    h.place_peg_with(2, "peg.stone")->tags = {Item::Tag::GEM};  // a gem, but no mineral
    h.rebuild();
    // Each pass makes one hit that counts and two that don't: one on the gold itself and one on a
    // peg tagged only as a gem. Were those counted, the tenth hit would fall in the fourth pass
    // and the wallet would no longer be empty after the loop.
    for (int i = 0; i < 9; ++i) {
        h.hit(ball, 1);
        h.hit(ball, 0);
        h.hit(ball, 2);
    }
    EXPECT_DOUBLE_EQ(h.board.wallet, 0.0);
    // The tenth counted hit pays 1 and sets the progress back to 0, so the next payment needs ten
    // more.
    h.hit(ball, 1);
    EXPECT_DOUBLE_EQ(h.board.wallet, 1.0);
    EXPECT_EQ(gold->rule_state[0].get("hit_progress").as_int(), 0);
}

TEST(GemRules, RubyAndSapphireAddToHitsOnOtherMinerals) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    auto ruby_rule = std::make_shared<game::RubyMineralHitAura>();
    ruby_rule->hit_score_layers_per_level = 5;  // level 2: 10 layers, the ball's whole score
    auto ruby = gem(h, 0, "peg.ruby", 2, {ruby_rule});
    auto sapphire = gem(h, 1, "peg.sapphire", 2, {std::make_shared<game::SapphireBallScoreAura>()});
    gem(h, 2, "peg.emerald");
    h.rebuild();
    auto frame = h.hit(ball, 2);
    // Ruby and sapphire write to the same lane in this one hit, so the shares are told apart by
    // their source: 10 from the ruby and 6 from the sapphire.
    EXPECT_DOUBLE_EQ(lane_from(frame, "hit_base_score_add", ruby.get()), 10.0);
    EXPECT_DOUBLE_EQ(lane_from(frame, "hit_base_score_add", sapphire.get()), 6.0) << "level 2 x 3";
    auto own = h.hit(ball, 0);
    EXPECT_DOUBLE_EQ(lane_from(own, "hit_base_score_add", ruby.get()), 0.0) << "not on its own peg";
}

TEST(GemRules, OceanStarCopiesOtherGemsFoldingEqualRubies) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    auto star_rule = std::make_shared<game::OceanStarEquippedGemAura>();
    auto star = gem(h, 0, "peg.ocean_star", 3, {star_rule});
    // Two rubies of equal level with the same rule should become one copy with a repeat count,
    // where the single sapphire gets a copy of its own.
    gem(h, 1, "peg.ruby", 1, {std::make_shared<game::RubyMineralHitAura>()});
    gem(h, 2, "peg.ruby", 1, {std::make_shared<game::RubyMineralHitAura>()});
    gem(h, 3, "peg.sapphire", 1, {std::make_shared<game::SapphireBallScoreAura>()});
    h.place_peg_with(4, "peg.stone");
    // The stone is put in the layout too, so its absence from the copies comes from its not being
    // a gem and not from its being unknown to the run.
    h.board.run.peg_layout.push_back({h.slots[4]->item->id(), 4});

    game::ItemsDatabase database(&h.board.run);
    for (int pass = 0; pass < 2; ++pass) {  // a second refresh replaces the copies, never stacks them
        database.refresh_generated_rules(&h.board);
        ASSERT_EQ(star->rules.size(), 3u) << "its own rule, one folded ruby, one sapphire";
    }
    // The star's own rule stays at index 0 and the copies follow it in layout order, so index 1 is
    // the folded ruby and index 2 the sapphire.
    auto ruby_copy = std::dynamic_pointer_cast<game::RubyMineralHitAura>(star->rules[1]);
    ASSERT_NE(ruby_copy, nullptr);
    EXPECT_EQ(ruby_copy->repeat_count, 2);
    // Copies are hidden from the ordinary item text; the star lists them itself in its
    // supplemental description, checked below.
    EXPECT_FALSE(ruby_copy->is_visible_in_item_text());
    EXPECT_EQ(star->rules[2]->get_rule_id(), "sapphire_ball_score_aura");
    // The generated mark has to survive cloning, because a refresh replaces the old copies and
    // must not take them for the star's own rules.
    const auto cloned = star->clone_item();
    EXPECT_FALSE(game::OceanStarEquippedGemAura::is_generated(cloned->rules[0].get()));
    EXPECT_TRUE(game::OceanStarEquippedGemAura::is_generated(cloned->rules[1].get()))
        << "a cloned star still tells its copies from its own rules";

    test::RulesScopedTexts texts;
    texts.add("rule.ocean_star_equipped_gem_aura.copied_effects", "Copied: %s");
    texts.add("rule.ocean_star_equipped_gem_aura.copied_effect_count", "%s x%s");
    texts.add("rule.join.comma", ", ");
    auto context = game::RuleTextContext::make(star.get(), star_rule, 0, &h.board.run);
    const std::string text = star_rule->render_supplemental_description(context.get());
    // The count text is used only for a repeated copy, so the single sapphire appears without
    // "x1".
    EXPECT_EQ(text, "Copied: peg.ruby x2, peg.sapphire");

    // The level-3 star is a sapphire source of its own: 3 x 3 on the ball base.
    auto sapphire_copy = std::dynamic_pointer_cast<game::SapphireBallScoreAura>(star->rules[2]);
    ASSERT_NE(sapphire_copy, nullptr);
    game::RuleContext port;
    // The copy scales with the level of the item passed in, here the star at 3, and not with the
    // level 1 sapphire it was copied from.
    EXPECT_DOUBLE_EQ(sapphire_copy->get_hit_score_ball_base_bonus(port, *star), 9.0);

    // Its registered copies act for it: a hit on another mineral scores for the star too.
    h.rebuild();
    auto frame = h.hit(ball, 1);
    EXPECT_GT(lane_from(frame, "hit_base_score_add", star.get()), 0.0);
}

TEST(GemRules, OceanStarBeamsToTheOtherGemsOnHitsElsewhere) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball();
    auto star = gem(h, 0, "peg.ocean_star", 1, {std::make_shared<game::OceanStarEquippedGemAura>()});
    gem(h, 1, "peg.ruby");
    h.place_peg_with(2, "peg.stone");
    h.rebuild();
    // Any recognisable number would do; it lets the test see that the cached state belongs to the
    // current shot.
    h.board.shot = 4;
    h.hit(ball, 2);
    EXPECT_TRUE(h.board.logged("vfx:ocean_star_aura"));
    EXPECT_EQ(star->rule_state[0].get("ocean_star_aura_cache_shot_sequence").as_int(), 4);
    EXPECT_EQ(star->rule_state[0].get("ocean_star_aura_cache_origin_slot").as_int(), 0);
    // The cache holds the ruby's slot alone: the star is the origin and not a target, and the
    // stone is no gem.
    EXPECT_EQ(star->rule_state[0].get("ocean_star_aura_cache_gem_slots").as_array().size(), 1u);
    // Without clearing, the entry from the first hit would still be found and the check below
    // would fail.
    h.board.log.clear();
    h.hit(ball, 0);
    EXPECT_FALSE(h.board.logged("vfx:ocean_star_aura")) << "not on its own peg";
}

}  // namespace
