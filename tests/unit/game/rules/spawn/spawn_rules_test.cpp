/*
 * Runs ball-spawning rules on a fake board and checks what the board recorded. A test puts a rule
 * on a peg, a ball or a relic, calls rebuild, then simulates hits; the rule answers through the
 * board, which keeps its calls as text in log, its spawn requests in spawns and the resulting
 * balls in spawned_balls. One test skips the hit and sends a destroy payout straight to the
 * resolver. The spawn lists grow over a whole test, so later expectations count from what earlier
 * hits left behind.
 */
#include "game/rules/spawn/spawn_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "game/actions/gameplay_action.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/rule_factory.h"
#include "game/rules/spawn/chicken_spawn_egg_balls.h"
#include "game/rules/spawn/mitosis_copy_on_hit.h"
#include "game/rules/spawn/slime_split_on_bumps.h"
#include "game/rules/spawn/split_layer_bonus.h"
#include "game/rules/support/rule_ball_handle.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using test::RuleFamiliesHarness;

// Signed angle from one vector to the other. Cross and dot both grow with the two lengths, so the
// lengths cancel inside atan2 and velocities of different speeds can be compared directly. The
// sign tells the side of the turn, which the slime test relies on and the chicken test drops with
// abs.
double degrees_between(eng::Vector2 from, eng::Vector2 to) {
    return std::atan2(from.cross(to), from.dot(to)) * 180.0 / std::numbers::pi;
}

// Compares pointers, so a clone with the same catalog id as an owned item does not count as owned.
bool in_pool(const RuleFamiliesHarness& h, const std::shared_ptr<game::BallItem>& item) {
    for (const game::ItemRef& owned : h.board.run.item_pool) {
        if (owned == item) {
            return true;
        }
    }
    return false;
}

TEST(SpawnRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_spawn_rules(factory);
    for (const char* name :
         {"ChickenSpawnEggBalls", "MitosisCopyOnHit", "SlimeSplitOnBumps", "SplitLayerBonus"}) {
        EXPECT_TRUE(factory.make_rule(name)) << name;
    }
}

TEST(SpawnRules, AChickenHitBelowSpeedTwoHundredSendsItsEggsAtFourHundred) {
    RuleFamiliesHarness h;
    auto egg = std::make_shared<game::BallItem>();
    egg->catalog_id = "ball.egg";
    h.board.templates["ball.egg"] = egg;
    auto& ball = h.add_ball(10.0);
    ball.velocity = {60.0, 80.0};  // speed 100
    auto chicken_rule = std::make_shared<game::ChickenSpawnEggBalls>();
    chicken_rule->ball_template = "ball.egg";
    auto chicken = h.place_peg_with(8, "peg.chicken", chicken_rule);
    // Rebuild comes after the last item is placed and before the first hit; the other tests keep
    // the same order.
    h.rebuild();
    h.hit(ball, 8);
    EXPECT_TRUE(h.board.logged("destroy_peg_temp:1:shown:self"));
    // ASSERT rather than EXPECT: with no spawned eggs the loop below would pass without checking
    // anything.
    ASSERT_EQ(h.board.spawned_balls.size(), 3u);
    for (const auto& spawned : h.board.spawned_balls) {
        // The ball's speed of 100 is under 200, so the egg gets the flat 400 and not a multiple of
        // the ball's speed.
        EXPECT_NEAR(spawned->velocity.length(), 400.0, 1e-9);
        EXPECT_LE(std::abs(degrees_between(ball.velocity, spawned->velocity)), 15.0 + 1e-9);
        EXPECT_TRUE(spawned->carried_item->is_generated_by(chicken.get()));
        EXPECT_NE(spawned->carried_item, egg) << "each egg is a clone of the definition";
        EXPECT_FALSE(in_pool(h, spawned->carried_item)) << "an egg is never owned";
    }
    // From 200 upwards the hitting speed is expected to carry over, as 250 does here; 199 is just
    // below and is replaced by 400. Exactly 200 is not covered.
    EXPECT_DOUBLE_EQ(game::ChickenSpawnEggBalls::egg_speed(250.0), 250.0);
    EXPECT_DOUBLE_EQ(game::ChickenSpawnEggBalls::egg_speed(199.0), 400.0);
}

TEST(SpawnRules, MitosisCopiesTheHittingBallOnceAndCopiesCannotBeCopied) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    // A value other than 1 shows that the copy halves the ball's own scale: 0.8 becomes 0.4 below,
    // where a fixed 0.5 would fail.
    ball.carried_item->effect_chance_scale = 0.8;
    h.place_peg_with(8, "peg.mitosis", std::make_shared<game::MitosisCopyOnHit>());
    h.rebuild();
    h.hit(ball, 8);
    EXPECT_TRUE(h.board.logged("destroy_peg_round:1:shown"));
    ASSERT_EQ(h.board.spawns.size(), 1u);
    const auto& spawn = h.board.spawns.front();
    EXPECT_EQ(spawn.generation_kind, "copy");
    EXPECT_EQ(spawn.feedback_text, "Copy");
    ASSERT_TRUE(spawn.ball_item);
    EXPECT_FALSE(spawn.ball_item->can_be_copied);
    EXPECT_TRUE(spawn.ball_item->temp);
    EXPECT_DOUBLE_EQ(spawn.ball_item->effect_chance_scale, 0.4);
    // A different id proves the copy is an item of its own, so marking it temp and not copyable
    // leaves the hitting ball's item alone.
    EXPECT_NE(spawn.ball_item->id(), ball.carried_item->id());
    EXPECT_FALSE(in_pool(h, spawn.ball_item));
    // The copy may start up to 10 to either side of the ball, but never at a larger y than the
    // ball has.
    EXPECT_LE(std::abs(spawn.target.x - ball.position.x), 10.0);
    EXPECT_LE(spawn.target.y, ball.position.y);

    // The copy hitting a fresh mitosis peg does nothing.
    h.place_peg_with(9, "peg.mitosis", std::make_shared<game::MitosisCopyOnHit>());
    // Gives the spawned ball the very item that was checked above, so the second hit is made with
    // can_be_copied false.
    h.board.spawned_balls.front()->carried_item = spawn.ball_item;
    h.rebuild();
    // The first peg's destroy entry is already in the log, so only entries added by the second hit
    // are examined.
    const size_t log_before = h.board.log.size();
    h.hit(*h.board.spawned_balls.front(), 9);
    for (size_t i = log_before; i < h.board.log.size(); ++i) {
        // rfind with position 0 can only match at the start, so this reads as "does not begin with
        // destroy_peg" and covers both the temp and the round form.
        EXPECT_NE(h.board.log[i].rfind("destroy_peg", 0), 0u) << h.board.log[i];
    }
}

TEST(SpawnRules, AMitosisPayoutWithoutASourceBallCopiesTheRememberedBallOnlyWhileItIsStillThere) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    auto mitosis = h.place_peg_with(8, "peg.mitosis", std::make_shared<game::MitosisCopyOnHit>());
    h.rebuild();
    // Another rule's destroy of the peg names no ball: the payout falls back to the remembered one.
    const auto pay_out_without_ball = [&] {
        // Puts the peg back into its slot, so the second payout starts from the same board as the
        // first, whatever the first did to the slot.
        h.slots[8]->item = mitosis;
        auto event = std::make_shared<game::PegDestroyEvent>();
        event->init_temp(h.slots[8].get(), game::PegDestroyEvent::Source::RELIC);
        auto payout = game::DestroyPayoutEvent::from_peg_destroy(event);
        h.resolver.resolve_now(
            game::GameplayAction::make("destroy_payout", {{"destroy_event", game::ActionValue(payout)},
                                                          {"destroy_payout_event", game::ActionValue(payout)},
                                                          {"peg", game::ActionValue(h.slots[8].get())}}));
    };
    // Stands in for a hit: the handle is written by hand into the state of the peg's first rule,
    // where the payout looks for its ball.
    mitosis->ensure_state_slot(0)["source_ball"] = game::RuleBallHandle::make(&ball);
    pay_out_without_ball();
    EXPECT_EQ(h.board.spawns.size(), 1u);

    // The same handle read back from a save written by an earlier start names no ball.
    eng::Dictionary restored = mitosis->rule_state[0].get("source_ball").as_dictionary();
    // The handle carries the number of the process that made it. Raising it by one makes the
    // handle foreign while the ball itself is still on the board, so only the process check can
    // stop the copy.
    restored["process"] = restored.get("process").as_int() + 1;
    mitosis->rule_state[0]["source_ball"] = restored;
    pay_out_without_ball();
    // Still the one spawn from the first payout; the second added none.
    EXPECT_EQ(h.board.spawns.size(), 1u);
}

TEST(SpawnRules, TheSlimesFifthHitMakesThreeClonesSharingItsValues) {
    RuleFamiliesHarness h;
    auto slime = std::make_shared<game::SlimeSplitOnBumps>();
    auto& ball = h.add_ball(9.0, {slime});
    ball.carried_item->catalog_id = "ball.slime";
    ball.velocity = {0.0, 200.0};
    h.place_peg_with(3, "peg.plain");
    h.rebuild();
    // Four hits only raise the counter to 4. The fifth, made separately below, splits the slime
    // and sets the counter back to 0.
    for (int i = 0; i < 4; ++i) {
        h.hit(ball, 3);
    }
    EXPECT_TRUE(h.board.spawns.empty());
    EXPECT_EQ(ball.carried_item->rule_state[0].get("progress").as_int(), 4);
    h.hit(ball, 3);
    ASSERT_EQ(h.board.spawns.size(), 3u);
    EXPECT_EQ(ball.carried_item->rule_state[0].get("progress").as_int(), 0);
    // The clones fan out in this order, about 31.5 degrees to each side of the slime's own
    // direction and one straight on. The loop matches them by index, so the spawn order is part of
    // what is tested.
    const double expected_radians[] = {-0.55, 0.0, 0.55};
    for (size_t i = 0; i < 3; ++i) {
        const auto& clone = *h.board.spawned_balls[i];
        EXPECT_NEAR(degrees_between(ball.velocity, clone.velocity) * std::numbers::pi / 180.0,
                    expected_radians[i], 1e-9);
        EXPECT_NEAR(clone.velocity.length(), 130.0, 1e-9) << "0.65 of the slime's speed";
        // The score of 9 given to add_ball is divided among three clones, 3 each.
        EXPECT_NEAR(clone.carried_item->score_value, 3.0, 1e-9);
        EXPECT_TRUE(clone.carried_item->rules.empty()) << "a clone never splits again";
        EXPECT_DOUBLE_EQ(clone.carried_item->effect_chance_scale, 0.0);
        // Each clone names the slime's item id as the ball its split is settled against.
        EXPECT_EQ(h.board.spawns[i].split_settlement_source_ball_id, ball.carried_item->id());
        EXPECT_EQ(h.board.spawns[i].generation_kind, "split");
        EXPECT_NEAR((h.board.spawns[i].target - ball.position).length(), 18.0, 1e-9);
        EXPECT_FALSE(in_pool(h, clone.carried_item));
    }
    EXPECT_EQ(ball.carried_item->score_value, 9.0) << "the slime itself flies on unchanged";
}

TEST(SpawnRules, SplitLayerBonusIsStoredOncePerRelicForTheLaunch) {
    RuleFamiliesHarness h;
    EXPECT_DOUBLE_EQ(
        h.board.run.ensure_rule_value_store().resolve_real(1.0, nullptr, nullptr, "split_layers"), 1.0);
    auto first = h.add_relic(std::make_shared<game::SplitLayerBonus>());
    // Separate instance ids keep the two relics apart, so that each can store its own bonus.
    first->item_instance_id = "wedge_1";
    auto second = h.add_relic(std::make_shared<game::SplitLayerBonus>());
    second->item_instance_id = "wedge_2";
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    // Ten hits with a varying last argument must not stack the bonus: the result is 1 + 1 + 1 = 3,
    // one layer from each relic however often the ball hits.
    for (int i = 0; i < 10; ++i) {
        h.hit(ball, 0, i % 2 == 0);
    }
    game::RuleValueStore& store = h.board.run.ensure_rule_value_store();
    EXPECT_DOUBLE_EQ(store.resolve_real(1.0, nullptr, nullptr, "split_layers"), 3.0);
    // The bonuses are stored with the duration "launch", so clearing that duration brings back the
    // plain base of 1.
    store.clear_modifiers_by_duration("launch");
    EXPECT_DOUBLE_EQ(store.resolve_real(1.0, nullptr, nullptr, "split_layers"), 1.0);
}

}  // namespace
