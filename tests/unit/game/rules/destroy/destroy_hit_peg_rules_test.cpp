/*
 * Checks the rules that make a ball destroy the pegs it hits and gain multiplier for it. One rule
 * adds a fixed amount per peg, doubled while the ball is isolated; the other multiplies by a
 * factor for the peg's rarity, and that gain lasts for one launch. Gains are compared with a base
 * read after the rebuild, so the tests do not rely on the starting multiplier. The last test skips
 * the hit and sends payout events straight to the resolver.
 */
#include "game/rules/destroy/destroy_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/items/rules/rule_factory.h"
#include "game/items/stat_block.h"
#include "game/rules/destroy/destroy_hit_peg_add_ball_multiplier.h"
#include "game/rules/destroy/destroy_hit_peg_temp_by_rarity.h"
#include "tests/support/rule_families_harness.h"

namespace {

using test::RuleFamiliesHarness;

// Reads the stat together with the board's modifier registry, so gains held there count as well as
// those on the item.
double multiplier(RuleFamiliesHarness& h, test::ResolverFakeBall& ball) {
    return ball.carried_item->get_stat_value("multiplier", h.board.get_stat_modifier_registry());
}

// Fills the slots from 0 in list order, so a test can hit a peg by its place in the list. Call it
// before the rebuild.
void place_pegs(RuleFamiliesHarness& h, std::initializer_list<game::Item::Rarity> rarities) {
    int64_t slot = 0;
    for (game::Item::Rarity rarity : rarities) {
        h.place_peg_with(slot++, "peg.plain")->rarity = rarity;
    }
}

TEST(DestroyHitPegRules, FourDestroyedPegsAddPointSixOrDoubleWhenIsolated) {
    struct Case {
        bool second_ball;
        bool second_is_bomb;
        double expected_gain;
    };
    // Four pegs at 0.15 each give 0.6 when another plain ball is in play. An isolated ball gets
    // 0.3 per peg, so 1.2, and a second ball tagged as a bomb does not end the isolation.
    for (const Case& c : {Case{false, false, 1.2}, Case{true, true, 1.2}, Case{true, false, 0.6}}) {
        RuleFamiliesHarness h;
        auto& ball = h.add_ball(10.0, {std::make_shared<game::DestroyHitPegAddBallMultiplier>()});
        if (c.second_ball) {
            h.add_ball(10.0, {},
                       c.second_is_bomb ? std::vector<game::Item::Tag>{game::Item::Tag::BOMB}
                                        : std::vector<game::Item::Tag>{});
        }
        place_pegs(h, {game::Item::Rarity::COMMON, game::Item::Rarity::COMMON, game::Item::Rarity::RARE,
                       game::Item::Rarity::EPIC});
        h.rebuild();
        const double base = multiplier(h, ball);
        for (int64_t slot = 0; slot < 4; ++slot) {
            h.hit(ball, slot);
            EXPECT_TRUE(h.board.logged("destroy_peg_round:3:shown")) << "destroyed for the round by the ball";
        }
        EXPECT_NEAR(multiplier(h, ball) - base, c.expected_gain, 1e-9) << c.second_ball << c.second_is_bomb;
        EXPECT_FALSE(h.board.texts.empty()) << "each gain shows the new multiplier";
    }
}

TEST(DestroyHitPegRules, RarityFactorsCompoundWithinALaunchAndEndWithIt) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::DestroyHitPegTempByRarity>()});
    place_pegs(h, {game::Item::Rarity::COMMON, game::Item::Rarity::MYTHIC});
    h.rebuild();
    const double base = multiplier(h, ball);
    h.hit(ball, 0);
    h.hit(ball, 1);
    // The factors multiply and do not add up: 1.2 for common times 2.5 for mythic gives 3.0.
    EXPECT_NEAR(multiplier(h, ball), base * 3.0, 1e-9) << "1.2 x 2.5";
    EXPECT_TRUE(h.board.logged("vfx:peg.axe_absorb"));

    // The gains are launch modifiers: the next player launch starts without them.
    ball.carried_item->stat_block->clear_modifiers_by_duration("launch");
    // The exact base comes back, so the factors were kept as modifiers beside the stat and never
    // written into it.
    EXPECT_DOUBLE_EQ(multiplier(h, ball), base);
}

TEST(DestroyHitPegRules, RarityTableAndPayoutsOfOtherBallsOrBlockedHits) {
    // The table is read straight from the rule, with no board or ball needed.
    game::DestroyHitPegTempByRarity rule;
    EXPECT_DOUBLE_EQ(rule.rarity_factor(game::Item::Rarity::COMMON), 1.2);
    EXPECT_DOUBLE_EQ(rule.rarity_factor(game::Item::Rarity::RARE), 1.4);
    EXPECT_DOUBLE_EQ(rule.rarity_factor(game::Item::Rarity::EPIC), 1.7);
    EXPECT_DOUBLE_EQ(rule.rarity_factor(game::Item::Rarity::MYTHIC), 2.5);

    RuleFamiliesHarness h;
    auto& axe = h.add_ball(10.0, {std::make_shared<game::DestroyHitPegTempByRarity>()});
    auto& other = h.add_ball(10.0, {std::make_shared<game::DestroyHitPegAddBallMultiplier>()});
    place_pegs(h, {game::Item::Rarity::EPIC, game::Item::Rarity::EPIC});
    h.rebuild();
    const double base = multiplier(h, axe);
    // Had this epic peg counted for the axe, its multiplier would have risen by a factor of 1.7.
    h.hit(other, 0);
    EXPECT_DOUBLE_EQ(multiplier(h, axe), base) << "another ball's destroy gives the axe nothing";
    h.hit(axe, 1, false);
    EXPECT_DOUBLE_EQ(multiplier(h, axe), base) << "an invalid hit destroys nothing";
    // The peg is still in its slot, so the invalid hit blocked the destroy itself and not just the
    // gain.
    EXPECT_NE(h.slots[1]->item, nullptr);
}

TEST(DestroyHitPegRules, ABonusCopyOfAPayoutGainsASecondTime) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::DestroyHitPegAddBallMultiplier>()});
    h.add_ball();  // a second plain ball: no doubling
    place_pegs(h, {game::Item::Rarity::COMMON});
    h.rebuild();
    const double base = multiplier(h, ball);
    auto event = std::make_shared<game::PegDestroyEvent>();
    // The event names the ball as the one that destroyed the peg, because a payout only feeds the
    // ball it belongs to.
    event->init_temp(h.slots[0].get(), game::PegDestroyEvent::Source::BALL, ball.carried_item, &ball,
                     nullptr);
    const auto payout = game::DestroyPayoutEvent::from_peg_destroy(event);
    // The original and its bonus copy are resolved one after the other. Each adds 0.15, so the
    // total is 0.3. A fresh payload is built on each pass because the action takes it over by
    // move.
    for (const auto& record : {payout, payout->make_bonus_copy()}) {
        game::ActionPayload payload;
        payload.set("destroy_payout_event", game::ActionValue(record));
        payload.set("source_ball", game::ActionValue(&ball));
        h.resolver.resolve_now(game::GameplayAction::make("destroy_payout", std::move(payload)));
    }
    EXPECT_NEAR(multiplier(h, ball) - base, 0.3, 1e-9);
}

}  // namespace
