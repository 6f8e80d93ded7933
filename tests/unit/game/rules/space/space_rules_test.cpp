/*
 * Plays hits, launches, landings and destroy payouts against the space rules and checks the chain
 * of effects that follows. Actions run through the harness's resolver; the fake board logs
 * destroys, pulses and visual effects and lists the balls it spawns, and the rules keep their
 * memory in the item's rule_state. A probe rule on bystander pegs records the chain hits that a
 * burst sends out. Templates for balls or pegs that a rule may create are put on the board before
 * the hit that needs them. Several cases also write into rule_state by hand, to show how a rule
 * treats data left by an earlier session.
 */
#include "game/rules/space/space_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "game/actions/gameplay_action.h"
#include "game/items/destroy_event.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/peg_item.h"
#include "game/items/rule_kind.h"
#include "game/items/rules/rule_factory.h"
#include "game/rules/space/asteroid_belt_behavior.h"
#include "game/rules/space/black_hole_consume_growth.h"
#include "game/rules/space/lyra_space_peg_hit_score.h"
#include "game/rules/space/neutron_star_pulse_spawn.h"
#include "game/rules/space/solar_flare_space_peg_growth.h"
#include "game/rules/space/space_debris_behavior.h"
#include "game/rules/space/star_bucket_multiplier_charge.h"
#include "game/rules/space/sun_behavior.h"
#include "game/rules/space/supernova_behavior.h"
#include "game/rules/support/rule_ball_handle.h"
#include "game/rules/support/rule_helpers.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"
#include "tests/support/scoped_virtual_clock.h"

namespace {

using test::RuleFamiliesHarness;

size_t count_logged(const RuleFamiliesHarness& h, const std::string& prefix) {
    size_t count = 0;
    for (const std::string& line : h.board.log) {
        // rfind with position 0 can only match at the start of the line, so this is a prefix test.
        // The prefix destroy_ball_temp therefore counts both Absorb and Split lines, whatever
        // follows it.
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

/// Resolves the temporary-destroy payout of `ball`, as the board does after a ball destroy.
game::ActionFrameRef pay_out_ball_destroy(RuleFamiliesHarness& h, test::ResolverFakeBall& ball,
                                          game::PegActor* source_peg = nullptr) {
    // The ball stands both as the thing destroyed and as the ball behind it, with the item it
    // carries at this moment. A null source_peg means that no peg is named as the cause.
    auto event = game::DestroyEvent::make_temp(&ball, game::DestroyEvent::Source::BALL_SELF,
                                               ball.carried_item, &ball, source_peg);
    auto payout = game::DestroyPayoutEvent::from_ball_destroy(event);
    // The same payout object goes in under both event keys, so a rule finds it by either name. The
    // action resolves before the call returns, so the plain ball pointer only has to stay valid
    // that long.
    return h.resolver.resolve_now(
        game::GameplayAction::make("destroy_payout", {{"destroy_event", game::ActionValue(payout)},
                                                      {"destroy_payout_event", game::ActionValue(payout)},
                                                      {"ball", game::ActionValue(&ball)}}));
}

// The item has no rules, and its multiplier stays at the default. A test that finds another
// multiplier on a ball made from it knows that the rule under test put it there.
std::shared_ptr<game::BallItem> ball_template(const std::string& catalog_id, double score = 1.0) {
    auto item = std::make_shared<game::BallItem>();
    item->catalog_id = catalog_id;
    item->display_name = "Template";
    item->score_value = score;
    return item;
}

/// A peg rule that writes down every hit its peg takes: the depth and the ball item that scores it.
class HitProbe : public game::RuleKind<HitProbe> {
public:
    static constexpr const char* RULE_CLASS = "HitProbe";
    static constexpr const char* DEFAULT_RULE_ID = "hit_probe";
    struct Seen {
        int64_t depth = 0;
        // Keeps the scoring item alive, so it can still be inspected after the ball that carried
        // it has gone.
        std::shared_ptr<game::BallItem> ball_item;
    };
    // Held by shared pointer so that one probe on several pegs, or a copy of it, writes to a
    // single list. Tests can then count hits over all probed pegs together.
    std::shared_ptr<std::vector<Seen>> seen = std::make_shared<std::vector<Seen>>();

    void setup_rules(game::RuleRegistry& registry, game::Item* owner, int64_t rule_index) override {
        // Bound to the role of the struck peg, so a probe stays silent when some other peg is hit.
        game::RuleHelpers::bind(registry, owner, this, rule_index, "hit_probe", game::ActionType::PEG_HIT,
                                game::ActionPhase::MODIFY, game::ActionRole::TARGET_PEG, &HitProbe::on_hit);
    }
    void on_hit(game::RuleContext& ctx) {
        const game::HitEventRef hit = game::RuleHelpers::valid_hit(ctx);
        // A hit that is not valid is still recorded, with depth -1, so the size of the list covers
        // those too. Depth 0 is a direct hit and 1 a hit caused by another effect.
        seen->push_back({hit ? hit->effect_chain_depth : -1, game::RuleHelpers::ball_item(ctx)});
    }
};

TEST(SpaceRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_space_rules(factory);
    // Saved or configured items can only get their rules by these strings, so a class missing from
    // the registration would fail here by name.
    for (const char* name : {"AsteroidBeltBehavior", "BlackHoleConsumeGrowth", "NeutronStarPulseSpawn",
                             "SolarFlareSpacePegGrowth", "SpaceDebrisBehavior", "StarBucketMultiplierCharge",
                             "SunBehavior", "SupernovaBehavior", "LyraSpacePegHitScore"}) {
        EXPECT_TRUE(factory.make_rule(name)) << name;
    }
}

TEST(SpaceRules, TheFirstBlackHoleBurstCarriesMultiplierTwoToEveryOtherPeg) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    h.board.templates["ball.standard"] = ball_template("ball.standard");
    auto& ball = h.add_ball(5.0);
    auto hole_rule = std::make_shared<game::BlackHoleConsumeGrowth>();
    auto hole = h.place_peg_with(10, "peg.black_hole", hole_rule);
    auto probe = std::make_shared<HitProbe>();
    // All three pegs share the one probe. Peg 20 is disabled below and must not add to the list,
    // which makes two entries the expected total.
    for (int64_t slot : {2, 3, 20}) {
        h.place_peg_with(slot, "peg.plain", probe);
    }
    h.slots[20]->disabled = true;
    h.rebuild();

    h.hit(ball, 10);
    // Read only after the hit, because a rule may not have written to its slot before that.
    const eng::Dictionary& state = hole->rule_state[0];
    EXPECT_DOUBLE_EQ(state.get("absorbed_multiplier").as_float(), 2.0) << "1 + the ball's multiplier 1";
    // A tenth of the ball's score of 5 is 0.5, which the lower limit raises to 1. The burst ball
    // then carries this score of 1 and the absorbed multiplier of 2.
    EXPECT_DOUBLE_EQ(state.get("absorbed_score").as_float(), 1.0) << "max(5 x 0.1, 1)";
    EXPECT_EQ(state.get("absorbed_count").as_int(), 1);
    EXPECT_TRUE(h.board.logged("destroy_ball_temp:Absorb:2"));
    EXPECT_TRUE(h.board.logged("vfx:peg.black_hole_burst"));
    ASSERT_EQ(probe->seen->size(), 2u) << "one chain hit on each of pegs 2 and 3, none on the disabled one";
    for (const HitProbe::Seen& seen : *probe->seen) {
        // The depth marks these as chain hits. Rules such as the black hole's look at it to avoid
        // answering an effect with another one.
        EXPECT_EQ(seen.depth, 1);
        ASSERT_TRUE(seen.ball_item);
        EXPECT_NE(seen.ball_item, ball.carried_item) << "scored as the burst ball";
        EXPECT_DOUBLE_EQ(seen.ball_item->multiplier_value, 2.0);
        EXPECT_DOUBLE_EQ(seen.ball_item->score_value, 1.0);
        EXPECT_TRUE(seen.ball_item->temp);
    }
    EXPECT_EQ(ball.carried_item->score_value, 5.0) << "the hitting ball keeps its own item";
    // The hint grows with its argument, from 32 at 1 to 96 at 601.
    EXPECT_DOUBLE_EQ(game::BlackHoleConsumeGrowth::event_horizon_hint(1.0), 32.0);
    EXPECT_DOUBLE_EQ(game::BlackHoleConsumeGrowth::event_horizon_hint(601.0), 96.0);
}

// The burst hits other pegs, and some of them may be black holes too. If a chain hit could set off
// a burst, two holes could keep triggering each other, so a depth above 0 must leave the hole
// untouched.
TEST(SpaceRules, ABlackHoleHitByAChainHitDoesNothing) {
    RuleFamiliesHarness h;
    h.board.templates["ball.standard"] = ball_template("ball.standard");
    auto& ball = h.add_ball(5.0);
    auto hole = h.place_peg_with(10, "peg.black_hole", std::make_shared<game::BlackHoleConsumeGrowth>());
    h.rebuild();
    auto event = game::HitEvent::make(&ball, h.slots[10].get(), true);
    // The event is built by hand because the depth has to be set before the resolver sees it.
    event->effect_chain_depth = 1;
    h.resolver.resolve_now(
        game::GameplayAction::make("peg_hit", {{"peg", game::ActionValue(h.slots[10].get())},
                                               {"ball", game::ActionValue(&ball)},
                                               {"hit_event", event}}));
    // A rule that did nothing may have left no state slot at all, so the vector is checked before
    // index 0 is used.
    EXPECT_FALSE(hole->rule_state.empty() ? false : hole->rule_state[0].has("absorbed_count"));
    EXPECT_EQ(count_logged(h, "destroy_ball_temp"), 0u);
}

TEST(SpaceRules, TheNeutronStarSweepsOnceWithinItsRearmTimeAndARestoredStarFiresAtOnce) {
    // The re-arm time is measured on a virtual clock, so the test moves time itself and does not
    // wait. It comes before the harness, so everything in the harness runs under it.
    test::ScopedVirtualClock clock;
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(5.0);
    auto star = h.place_peg_with(0, "peg.neutron_star", std::make_shared<game::NeutronStarPulseSpawn>());
    h.place_peg_with(8, "peg.plain");
    h.rebuild();
    // The star in slot 0 reacts to a hit on a different peg, which is why the hits go to slot 8.
    h.hit(ball, 8);
    EXPECT_EQ(count_logged(h, "pulse"), 1u);
    eng::Clock::advance_virtual_usec(790'000);
    h.hit(ball, 8);
    EXPECT_EQ(count_logged(h, "pulse"), 1u) << "0.79 s later the star is still re-arming";
    h.hit(ball, 0);
    EXPECT_EQ(count_logged(h, "pulse"), 1u) << "a hit on the star itself is no aura hit";
    // Brings the total to 790,000 + 10,000 microseconds, exactly 0.8 s. The star fires at that
    // very moment, so the limit itself counts as ready.
    eng::Clock::advance_virtual_usec(10'000);
    h.hit(ball, 8);
    EXPECT_EQ(count_logged(h, "pulse"), 2u) << "0.8 s after the first sweep";

    // A run saved by an earlier start of the game: its clock ran far ahead of this one's.
    star->rule_state[0]["next_ready_at_msec"] = eng::Clock::monotonic_msec() + 3'600'000;
    h.hit(ball, 8);
    EXPECT_EQ(count_logged(h, "pulse"), 3u) << "a stored time far beyond one interval has expired";
}

// Leaving the start edge out of one direction means that two opposite sweeps from the same edge do
// not both claim a peg lying exactly on it.
TEST(SpaceRules, TheSweepSectorIncludesItsStartEdgeOnlyWhenClockwise) {
    game::NeutronStarPulseSpawn::Sector sector;
    sector.start_angle = 0.0;
    sector.spread = std::numbers::pi / 2.0;
    sector.depth = 200.0;
    const eng::Vector2 origin(0.0, 0.0);
    sector.clockwise = true;
    EXPECT_TRUE(sector.contains(origin, {100.0, 0.0}));
    // With y pointing down, (70, 70) lies at 45 degrees and (70, -70) at -45. The clockwise sector
    // covers 0 to 90, so only the first is inside. The point (300, 10) fits the angle but lies
    // about 300 away, past the depth of 200.
    EXPECT_TRUE(sector.contains(origin, {70.0, 70.0})) << "growing angle is clockwise on screen";
    EXPECT_FALSE(sector.contains(origin, {70.0, -70.0}));
    EXPECT_FALSE(sector.contains(origin, {300.0, 10.0})) << "beyond the depth";
    // The same start and spread now cover the angles from 0 down to -90, without 0 itself.
    sector.clockwise = false;
    EXPECT_FALSE(sector.contains(origin, {100.0, 0.0}));
    EXPECT_TRUE(sector.contains(origin, {70.0, -70.0}));
}

TEST(SpaceRules, TheStarChargesEveryFourthHitAndARoundStartDropsChargesOfBallsThatCannotLand) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    auto& bucket = h.add_bucket(1.0);
    auto star = h.place_peg_with(5, "peg.wishing_star", std::make_shared<game::StarBucketMultiplierCharge>());
    h.rebuild();
    for (int i = 0; i < 3; ++i) {
        h.hit(ball, 5);
    }
    // Three hits give no charge, so the landing pays the plain factor of 1. This landing also does
    // not reset the count: the next hit is still taken as the fourth.
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(h.land(ball, bucket)), 1.0);
    h.hit(ball, 5);
    EXPECT_TRUE(h.board.shown("Next bucket x4"));
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(h.land(ball, bucket)), 4.0);
    // The charge is used up by the landing it multiplied, so a second landing is back to 1.
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(h.land(ball, bucket)), 1.0) << "one landing only";

    // Charges are stored by the id of the ball item. One id here belongs to a ball of the run and
    // the other to none; without the cleanup at round start, such leftovers would pile up in the
    // saved state.
    eng::Dictionary charged{{ball.carried_item->id(), true}, {"burst_ball_9", true}};
    star->rule_state[0]["charged_ball_item_ids"] = charged;
    h.round_start();
    const eng::Dictionary kept = star->rule_state[0].get("charged_ball_item_ids").as_dictionary();
    EXPECT_TRUE(kept.has(ball.carried_item->id()));
    EXPECT_FALSE(kept.has("burst_ball_9")) << "a ball that is not in the run never lands again";
}

TEST(SpaceRules, TheSupernovaDecaysIntoWhatTheRunLacksOrLeavesTheRun) {
    for (bool owns_neutron_star : {false, true}) {
        // Each pass gets a new harness, so the pegs, log and state of the first do not affect the
        // second.
        RuleFamiliesHarness h;
        auto neutron = std::make_shared<game::PegItem>();
        neutron->catalog_id = "peg.neutron_star";
        // The peg that the supernova turns into has to be available as a template, or the
        // transformation would have nothing to place.
        h.board.templates["peg.neutron_star"] = neutron;
        auto& ball = h.add_ball(5.0);
        auto nova_rule = std::make_shared<game::SupernovaBehavior>();
        nova_rule->hits_to_burst = 2;
        h.place_peg_with(12, "peg.supernova", nova_rule);
        auto probe = std::make_shared<HitProbe>();
        // The run owns a black hole in both passes. In the first it lacks only the neutron star,
        // so that is what the supernova becomes. In the second it owns both, and the supernova is
        // destroyed for good.
        h.place_peg_with(14, "peg.black_hole", probe);
        if (owns_neutron_star) {
            h.place_peg_with(25, "peg.neutron_star", probe);
        }
        for (int64_t slot : {1, 2, 3, 4, 5}) {
            h.place_peg_with(slot, "peg.plain", probe);
        }
        h.rebuild();
        h.hit(ball, 12);
        // There are six probed pegs in the first pass and seven in the second, and only three of
        // them are hit. The probe is on every peg but the supernova itself, so the count does not
        // depend on which ones are drawn.
        EXPECT_EQ(probe->seen->size(), 3u) << "three chain hits on random pegs";
        EXPECT_EQ(count_logged(h, "perm_transform"), 0u);
        h.hit(ball, 12);
        if (owns_neutron_star) {
            EXPECT_TRUE(h.board.logged("destroy_peg_perm:2"));
        } else {
            EXPECT_TRUE(h.board.logged("perm_transform:12"));
        }
        EXPECT_TRUE(h.board.logged("vfx:peg.supernova_decay"));
    }
}

TEST(SpaceRules, AnAsteroidHitWithABallOfScoreTenPaysTwenty) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    ball.velocity = {0.0, 250.0};
    h.place_peg_with(9, "peg.asteroid_belt", std::make_shared<game::AsteroidBeltBehavior>());
    h.rebuild();
    // The payout of the destroyed asteroid is settled within the same hit() call, so the
    // difference in the board's score covers the hit and its payout together.
    const double before = h.board.score;
    h.hit(ball, 9);
    EXPECT_TRUE(h.board.logged("destroy_peg_temp:1:shown:self"));
    EXPECT_TRUE(h.board.logged("vfx:peg.asteroid_shatter"));
    // The hit itself scores nothing of the asteroid's; its payout scores 10 x 20 layers x 0.1.
    EXPECT_DOUBLE_EQ(h.board.score - before, 20.0);
}

TEST(SpaceRules, TheRememberedBallIsAPlainHandleThatAFreedOrRestoredBallDoesNotAnswer) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    auto asteroid = h.place_peg_with(9, "peg.asteroid_belt", std::make_shared<game::AsteroidBeltBehavior>());
    h.rebuild();
    h.hit(ball, 9);
    // The rule must remember which ball hit the asteroid until its payout. A raw pointer could
    // outlive the ball and could not be saved, so the state holds a dictionary that is checked
    // when it is turned back into a ball.
    const eng::Variant handle = asteroid->rule_state[0].get("source_ball");
    ASSERT_TRUE(handle.is_dictionary()) << "plain values only, so the save can hold them";
    EXPECT_EQ(game::RuleBallHandle::resolve(handle), &ball);

    eng::Dictionary restored = handle.as_dictionary();
    // The stored process value has to match the running one. A handle from another session is
    // refused even though its other values still fit the live ball.
    restored["process"] = restored.get("process").as_int() + 1;  // written by an earlier start
    EXPECT_EQ(game::RuleBallHandle::resolve(restored), nullptr);
    {
        auto gone = std::make_unique<test::ResolverFakeBall>();
        // The short-lived ball carries the same item as the live one, so a match on the item alone
        // is not enough. The handle is made while the ball exists and resolved after it is freed;
        // the answer must be null, not a dangling pointer.
        gone->carried_item = ball.carried_item;
        const eng::Variant freed = game::RuleBallHandle::make(gone.get());
        gone.reset();
        EXPECT_EQ(game::RuleBallHandle::resolve(freed), nullptr);
    }
    auto other = std::make_shared<game::BallItem>();
    const eng::Variant before_swap = game::RuleBallHandle::make(&ball);
    ball.carried_item = other;  // the pooled node now carries another ball
    EXPECT_EQ(game::RuleBallHandle::resolve(before_swap), nullptr);
}

TEST(SpaceRules, DebrisFliesSlowAndBouncesLessThroughPhysicsCommands) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(9.0, {std::make_shared<game::SpaceDebrisBehavior>()});
    // The speed is 50 in the direction (0.6, 0.8). The rule changes only the length: 560 x 0.6 =
    // 336 and 560 x 0.8 = 448.
    ball.velocity = {30.0, 40.0};
    h.rebuild();
    h.roll(ball);
    EXPECT_DOUBLE_EQ(ball.gravity, 0.55);
    EXPECT_DOUBLE_EQ(ball.bounce, 0.65) << "lowered from 1.0 by the command's bounce field";
    // Gravity and bounce are changed at launch, but the speed waits for this separate action, sent
    // by hand here once the drop velocity is known.
    h.resolver.resolve_now(game::GameplayAction::make(
        "ball_drop_velocity_ready", {{"ball", game::ActionValue(&ball)}, {"ball_item", ball.carried_item}}));
    EXPECT_NEAR(ball.velocity.x, 336.0, 1e-9);
    EXPECT_NEAR(ball.velocity.y, 448.0, 1e-9);
}

TEST(SpaceRules, TheDebrisFanIsMinusSixtyZeroPlusSixtyWithAThirdEach) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    h.board.templates["ball.mini_debris"] = ball_template("ball.mini_debris");
    auto debris = std::make_shared<game::SpaceDebrisBehavior>();
    auto& ball = h.add_ball(9.0, {debris});
    // Score 9, damage 3 and multiplier 1 are shared among three pieces, which gives 3, 1 and a
    // third for each.
    ball.carried_item->damage = 3.0;
    ball.velocity = {0.0, 500.0};
    ball.position = {160.0, 380.0};
    h.place_peg_with(7, "peg.plain");
    h.rebuild();
    h.roll(ball);
    h.hit(ball, 7);
    EXPECT_TRUE(h.board.logged("destroy_ball_temp:Split:1"));
    h.hit(ball, 7);
    EXPECT_EQ(count_logged(h, "destroy_ball_temp"), 1u) << "one split a launch";
    // The hit only asks for the ball's destruction. The pieces come from the payout, so it is
    // resolved by hand here, with the struck peg as the cause.
    pay_out_ball_destroy(h, ball, h.slots[7].get());
    ASSERT_EQ(h.board.spawns.size(), 3u);
    const double expected_degrees[] = {-60.0, 0.0, 60.0};
    for (size_t i = 0; i < 3; ++i) {
        const auto& piece = *h.board.spawned_balls[i];
        const eng::Vector2 forward(0.0, 1.0);
        // The arc tangent of cross and dot gives the signed angle from the old direction to the
        // new one, so the left and right pieces can be told apart; an angle from the dot product
        // alone would be 60 for both.
        const double turn =
            std::atan2(forward.cross(piece.velocity), forward.dot(piece.velocity)) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(turn, expected_degrees[i], 1e-9);
        EXPECT_NEAR(piece.velocity.length(), 350.0, 1e-9) << "0.7 of the speed at the split";
        EXPECT_NEAR(piece.carried_item->score_value, 3.0, 1e-9);
        EXPECT_NEAR(piece.carried_item->damage, 1.0, 1e-9);
        EXPECT_NEAR(piece.carried_item->multiplier_value, 1.0 / 3.0, 1e-9);
        // The pieces carry no rules, so they cannot split again. The low gravity is therefore
        // given to them directly and not by a rule of their own.
        EXPECT_TRUE(piece.carried_item->rules.empty());
        EXPECT_DOUBLE_EQ(piece.gravity, 0.55);
        // Ties the score of a piece back to the ball it came from.
        EXPECT_EQ(h.board.spawns[i].split_settlement_source_ball_id, ball.carried_item->id());
        EXPECT_NEAR((h.board.spawns[i].target - ball.position).length(), 42.0, 1e-9);
    }
}

TEST(SpaceRules, SolarFlareGrowsOnlyPegsThatAreSpaceThemselves) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::SolarFlareSpacePegGrowth>()});
    auto space = h.place_peg_with(1, "peg.space");
    // The tag on the peg decides; being hit by a ball with this rule does not turn a peg into a
    // space peg. The tagged one goes from 1 to 1.05, the other stays at 1.
    space->tags = {game::Item::Tag::SPACE};
    auto plain = h.place_peg_with(2, "peg.plain");
    h.rebuild();
    auto frame = h.hit(ball, 1);
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_sum(frame, "hit_base_score_add"), 1.0)
        << "one layer of a score of 10";
    h.hit(ball, 2);
    auto* registry = h.board.get_stat_modifier_registry();
    EXPECT_NEAR(space->get_multiplier_value(registry), 1.05, 1e-9);
    EXPECT_DOUBLE_EQ(plain->get_multiplier_value(registry), 1.0);
    EXPECT_TRUE(h.board.shown("+0.05x"));
}

TEST(SpaceRules, TheSunFiresAFlareEveryEighthHitAndLeavesTheShotFromItsThirdOn) {
    RuleFamiliesHarness h;
    h.board.templates["ball.solar_flare"] = ball_template("ball.solar_flare");
    auto& ball = h.add_ball(10.0);
    auto sun_rule = std::make_shared<game::SunBehavior>();
    sun_rule->solar_flare_template = "ball.solar_flare";
    auto sun = h.place_peg_with(14, "peg.sun", sun_rule);
    h.rebuild();
    for (int trigger = 1; trigger <= 3; ++trigger) {
        // Every eighth hit fires one flare, so after 8, 16 and 24 hits the log holds 1, 2 and 3
        // delayed spawns. Only the third also removes the sun, and it does so temporarily.
        for (int i = 0; i < 8; ++i) {
            h.slots[14]->item = sun;  // stands again for the next shot
            h.hit(ball, 14);
        }
        EXPECT_EQ(count_logged(h, "delayed_spawn"), static_cast<size_t>(trigger))
            << "the flare waits for its beam";
        EXPECT_EQ(count_logged(h, "destroy_peg_temp"), trigger == 3 ? 1u : 0u);
    }
    // The play area is kept in the state as plain numbers, and its left side must lie left of its
    // right side.
    const eng::Dictionary rect = sun->rule_state[0].get("board_play_rect").as_dictionary();
    EXPECT_LT(rect.get("left").as_float(), rect.get("right").as_float());

    // The board's walls, drop area and buckets win over the defaults around the sun; a rectangle
    // that would be empty opens downwards and to the right.
    const eng::Vector2 at(300.0, 500.0);
    // Only left and top are given, so the other two come from the sun's position: 300 + 260 = 560
    // and 500 + 360 = 860.
    auto board_rect = game::SunBehavior::play_rect(at, {{"left", 22.0}, {"top", 100.0}});
    EXPECT_DOUBLE_EQ(board_rect.left, 22.0);
    EXPECT_DOUBLE_EQ(board_rect.right, 560.0);
    EXPECT_DOUBLE_EQ(board_rect.top, 100.0);
    EXPECT_DOUBLE_EQ(board_rect.bottom, 860.0);
    // A right side of 10 and a bottom of 50 would fall before the default left and top. The
    // rectangle is then rebuilt from left and top with a width of 520 and a height of 420, so it
    // does not turn inside out.
    board_rect = game::SunBehavior::play_rect(at, {{"right", 10.0}, {"bottom", 50.0}});
    EXPECT_DOUBLE_EQ(board_rect.right, board_rect.left + 520.0);
    EXPECT_DOUBLE_EQ(board_rect.bottom, board_rect.top + 420.0);
    // The way from (300, 400) to (100, 500) is (-200, 100). Bouncing off the side wall turns x
    // around and leaves y pointing down.
    const eng::Vector2 reflected =
        game::SunBehavior::reflected_direction({300.0, 400.0}, {100.0, 500.0}, true);
    EXPECT_GT(reflected.x, 0.0) << "off the left wall, back into the board";
    EXPECT_GT(reflected.y, 0.0);
}

TEST(SpaceRules, LyraScoresTheBallsShareOnSpacePegsOnly) {
    RuleFamiliesHarness h;
    h.add_relic(std::make_shared<game::LyraSpacePegHitScore>());
    auto& ball = h.add_ball(10.0);
    h.place_peg_with(0, "peg.star")->tags = {game::Item::Tag::SPACE};
    h.place_peg_with(1, "peg.plain");
    h.rebuild();
    // Two layers of a tenth each from a ball score of 10 make 2.0. The rule sits on a relic, so it
    // works for a ball and a peg that have no rules themselves.
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_sum(h.hit(ball, 0), "hit_base_score_add"), 2.0);
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_sum(h.hit(ball, 1), "hit_base_score_add"), 0.0);
}

}  // namespace
