/*
 * Drives the three redirect rules through the fake board of the rule families harness and reads
 * the outcome from the board's log, the rule's state slot or the fake ball. A test places pegs
 * with their rules, adds a ball and calls rebuild before it sends hits, and calls it again after
 * changing the pegs. Relays are only logged by the fake board, so the depth test plays the
 * follow-up hits itself through chain_hit. The teleport cases each use a fresh harness, which
 * keeps their logs and counts apart.
 */
#include "game/rules/redirect/redirect_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/items/destroy_request.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/destroy/blue_cheese_behavior.h"
#include "game/rules/destroy/score_growth_on_destroy_source_hit_score.h"
#include "game/rules/destroy/self_multiplier_per_destroy_payout.h"
#include "game/rules/destroy/substitute_destroy_request.h"
#include "game/rules/redirect/directed_bounce_projectile.h"
#include "game/rules/redirect/teleport_ball_to_top_on_hit.h"
#include "game/rules/redirect/trigger_random_other_peg_hit.h"
#include "game/rules/score/conditional_self_growth.h"
#include "game/rules/score/growth_score_per_peg_hit.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using test::RuleFamiliesHarness;

// Matches whole log entries, not prefixes: an entry with arguments, such as the temporary destroy
// below, must be given in full.
size_t count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

/// A relayed (chain) hit of `depth` on the peg in `slot`.
game::ActionFrameRef chain_hit(RuleFamiliesHarness& h, test::ResolverFakeBall& ball, int64_t slot,
                               int64_t depth) {
    // The slot number is used directly as an index and the result is dereferenced, so a peg must
    // already stand there.
    test::ResolverFakePeg& peg = *h.slots[static_cast<size_t>(slot)];
    auto event = game::HitEvent::make(&ball, &peg, true);
    // The chain flag and depth are set by hand because no earlier hit produced this event; the
    // depth is what the relay rule compares with its limit.
    event->is_chain_hit = true;
    event->effect_chain_depth = depth;
    return h.resolver.resolve_now(
        game::GameplayAction::make("peg_hit", {{"peg", game::ActionValue(static_cast<game::PegActor*>(&peg))},
                                               {"ball", game::ActionValue(&ball)},
                                               {"hit_event", event}}));
}

TEST(RedirectRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_redirect_rules(factory);
    for (const char* name :
         {"DirectedBounceProjectile", "TeleportBallToTopOnHit", "TriggerRandomOtherPegHit"}) {
        // The factory is asked for the registered name and the rule for its own class name; the
        // two must agree.
        auto rule = factory.make_rule(name);
        ASSERT_TRUE(rule) << name;
        EXPECT_STREQ(rule->rule_class(), name);
    }
}

TEST(RedirectRules, TwoRelayPegsHandAHitBackAndForthUntilTheDepthLimit) {
    RuleFamiliesHarness h;
    h.place_peg_with(3, "peg.relay", std::make_shared<game::TriggerRandomOtherPegHit>());
    h.place_peg_with(4, "peg.relay", std::make_shared<game::TriggerRandomOtherPegHit>());
    auto& ball = h.add_ball();
    h.rebuild();
    int64_t depth = 0;
    // Depth grows only after a hit that logged a relay, so it ends as the number of relays made:
    // hits at depth 0 up to the limit minus one relay, and the hit at the limit does not. The
    // loop's bound of twice the limit lets a relay that never stops end the loop as well, with a
    // depth that fails the check below.
    int64_t slot = 3;
    // What the board's relay does with each queued chain: hit the other peg one level deeper.
    while (depth <= 2 * game::TriggerRandomOtherPegHit::MAX_RELAY_CHAIN_DEPTH) {
        const size_t before = count(h.board.log, "relay");
        chain_hit(h, ball, slot, depth);
        if (count(h.board.log, "relay") == before) {
            break;
        }
        slot = slot == 3 ? 4 : 3;
        ++depth;
    }
    EXPECT_EQ(depth, game::TriggerRandomOtherPegHit::MAX_RELAY_CHAIN_DEPTH);
}

TEST(RedirectRules, ARelayNeedsAnotherStandingPeg) {
    RuleFamiliesHarness h;
    h.place_peg_with(3, "peg.relay", std::make_shared<game::TriggerRandomOtherPegHit>());
    auto empty = h.place_peg_with(5, "peg.empty");
    // The peg object stays in slot 5 but its slot counts as empty, so it is no target. With the
    // relay peg itself also excluded, the hit has nowhere to go.
    empty->board_slot_empty = true;
    auto& ball = h.add_ball();
    h.rebuild();
    h.hit(ball, 3);
    EXPECT_FALSE(h.board.logged("relay"));
    h.place_peg_with(8, "peg.stone");
    h.rebuild();
    h.hit(ball, 3);
    EXPECT_TRUE(h.board.logged("relay"));
}

TEST(RedirectRules, TeleportLimitsCountPerBallAndPerRound) {
    {
        RuleFamiliesHarness h;
        h.place_peg_with(6, "peg.portal", std::make_shared<game::TeleportBallToTopOnHit>());
        auto& ball = h.add_ball();
        h.rebuild();
        for (int i = 0; i < 3; ++i) {
            h.hit(ball, 6);
        }
        EXPECT_EQ(count(h.board.log, "teleport"), 3u) << "no limits by default";
    }
    {
        RuleFamiliesHarness h;
        auto rule = std::make_shared<game::TeleportBallToTopOnHit>();
        // With a limit of 2, the first hit teleports and leaves the peg standing; the second
        // teleports and also removes it, so both entries are logged for that hit.
        rule->round_total_limit = 2;
        auto portal = h.place_peg_with(6, "peg.portal", rule);
        auto& ball = h.add_ball();
        h.rebuild();
        h.hit(ball, 6);
        EXPECT_EQ(count(h.board.log, "destroy_peg_temp:1:shown:self"), 0u);
        h.hit(ball, 6);
        EXPECT_EQ(count(h.board.log, "teleport"), 2u);
        EXPECT_EQ(count(h.board.log, "destroy_peg_temp:1:shown:self"), 1u) << "gone with its last teleport";
        // The same item goes back into its slot after its removal, so the round start reaches the
        // used rule and must clear the count it kept.
        h.place_peg(6, portal);
        h.rebuild();
        h.round_start();
        EXPECT_TRUE(portal->ensure_state_slot(0).empty());
    }
    {
        RuleFamiliesHarness h;
        auto rule = std::make_shared<game::TeleportBallToTopOnHit>();
        // Three hits give two teleports: the first ball's second hit is refused, while the other
        // ball still has its own allowance.
        rule->per_ball_limit = 1;
        auto portal = h.place_peg_with(6, "peg.portal", rule);
        auto& first = h.add_ball();
        auto& second = h.add_ball();
        h.rebuild();
        h.hit(first, 6);
        h.hit(first, 6);
        h.hit(second, 6);
        EXPECT_EQ(count(h.board.log, "teleport"), 2u);
        const eng::Variant counts = portal->ensure_state_slot(0).get("counts");
        ASSERT_TRUE(counts.is_dictionary());
        // The refused hit is not counted, so the first ball stays at 1 and not 2.
        EXPECT_EQ(counts.as_dictionary().get("ball:" + first.carried_item->id()).as_int(), 1)
            << "balls are kept by their item id";
    }
}

TEST(RedirectRules, ARollReachesTheBoardAsAProjectileFlight) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::DirectedBounceProjectile>()});
    h.rebuild();
    h.roll(ball);
    // The rule is built with its defaults, so this pins the default speed that reaches the ball.
    EXPECT_DOUBLE_EQ(ball.projectile_speed, 1100.0);
}

}  // namespace
