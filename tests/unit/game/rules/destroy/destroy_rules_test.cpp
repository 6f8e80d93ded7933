/*
 * Checks the rules that destroy balls and pegs, mainly by driving a RuleFamiliesHarness: a test
 * places pegs and balls carrying a rule, calls rebuild, then sends a hit or a gameplay action.
 * Effects are read back from the board's text log, the slots, the ball's fields or the returned
 * action frame. The harness belongs to one test, while the translation singleton and the global
 * random generator are shared by the whole process, so tests that use them load or seed them
 * first. The beam geometry and the break roll are static functions and are checked without a
 * board.
 */
#include "game/rules/destroy/destroy_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "game/actions/gameplay_action.h"
#include "game/flow/csv_translation_loader.h"
#include "game/items/destroy_request.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/destroy/area_destroy_on_first_hit.h"
#include "game/rules/destroy/blue_cheese_behavior.h"
#include "game/rules/destroy/line_destroy_on_first_hit.h"
#include "game/rules/destroy/random_destroy_on_peg_hit.h"
#include "game/rules/destroy/spike_peg_behavior.h"
#include "game/rules/destroy/substitute_destroy_request.h"
#include "game/rules/echo/adjacent_imperishable_to_ball_regeneration.h"
#include "game/run/items_database.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using test::RuleFamiliesHarness;

// Matches the start of a line, so a short prefix covers every variant of an entry:
// "destroy_ball_temp" counts both "destroy_ball_temp:Gone:1" and "destroy_ball_temp::1".
size_t count_logged(const RuleFamiliesHarness& h, const std::string& prefix) {
    size_t count = 0;
    for (const std::string& line : h.board.log) {
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

/// Index of the first log line starting with `prefix`, or -1.
int64_t first_logged(const RuleFamiliesHarness& h, const std::string& prefix) {
    for (size_t i = 0; i < h.board.log.size(); ++i) {
        if (h.board.log[i].rfind(prefix, 0) == 0) {
            return static_cast<int64_t>(i);
        }
    }
    // A missing entry compares as earlier than any real index. A "less than" check on the order
    // therefore also needs a check that the earlier entry was logged at all.
    return -1;
}

// No rule is attached, so what happens to such a peg comes from the rule under test.
std::shared_ptr<game::PegItem> plain_peg(RuleFamiliesHarness& h, int64_t slot) {
    return h.place_peg_with(slot, "peg.plain");
}

/// Every item these families ship, with a number its card must show.
TEST(DestroyRules, TheShippedItemsShowTheirRuleTextsWithTheirNumbers) {
    struct Shipped {
        const char* path;
        const char* shows;
    };
    // The singleton may still hold texts from another test, so it is emptied before the shipped
    // ones are loaded, and emptied again at the end.
    eng::Translation::instance().clear();
    game::CsvTranslationLoader().reload_translations();
    eng::Translation::instance().set_locale("en");
    // Each row pairs an item file with a fragment that its rendered card must contain. Changing a
    // number in the item's data or the wording of its text means changing the row too.
    for (const Shipped& item_case : {
             Shipped{"items/ball/bomb/bomb.json", "explodes"},
             Shipped{"items/ball/laser/laser.json", "laser"},
             Shipped{"items/ball/egg/egg.json", "10%"},
             Shipped{"items/ball/space_debris/space_debris.json", "3 pieces"},
             Shipped{"items/ball/solar_flare/solar_flare.json", "+0.05"},
             Shipped{"items/ball/slime/slime.json", "Every 5 hits"},
             Shipped{"items/peg/spike/spike.json", "3x"},
             Shipped{"items/peg/echo_shield/echo_shield.json", "+1"},
             Shipped{"items/peg/black_hole/black_hole.json", "0.1"},
             Shipped{"items/peg/neutron_star/neutron_star.json", "sweeps"},
             Shipped{"items/peg/supernova/supernova.json", "After 120 hits"},
             Shipped{"items/peg/wishing_star/wishing_star.json", "x4"},
             Shipped{"items/peg/asteroid_belt/asteroid_belt.json", "2x"},
             Shipped{"items/peg/sun/sun.json", "Solar Flare Ball"},
             Shipped{"items/peg/chicken/chicken.json", "lays 3 eggs"},
             Shipped{"items/peg/mitosis/mitosis.json", "makes 1"},
         }) {
        const game::ItemRef item = game::ItemsDatabase::load_definition(item_case.path);
        ASSERT_TRUE(item) << item_case.path;
        // Only rules[0] is rendered below, so an item with a second rule would have a text that
        // nobody looks at. Requiring exactly one also guards the index.
        ASSERT_EQ(item->rules.size(), 1u) << item_case.path;
        // No run is passed: a card has to render from the item's own data alone.
        auto context = game::RuleTextContext::make(item.get(), item->rules[0], 0, nullptr,
                                                   game::RuleTextContext::Mode::CARD);
        const std::string text = item->rules[0]->render_description(context.get());
        EXPECT_NE(text.find(item_case.shows), std::string::npos) << item_case.path << ": " << text;
        // A "%s" left in the text means a placeholder received no value.
        EXPECT_EQ(text.find("%s"), std::string::npos) << text;
        EXPECT_EQ(text.find("missing"), std::string::npos) << text;
    }
    eng::Translation::instance().clear();
}

// Rules are created from their class name as a string, so renaming a class or dropping its
// registration shows up here rather than at compile time.
TEST(DestroyRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_destroy_rules(factory);
    for (const char* name :
         {"AreaDestroyOnFirstHit", "LineDestroyOnFirstHit", "RandomDestroyOnPegHit", "SpikePegBehavior",
          "DestroyHitPegAddBallMultiplier", "DestroyHitPegTempByRarity", "BlueCheeseBehavior",
          "SubstituteDestroyRequest", "CurrentBallScoreOnDestroyPayout", "ScoreGrowthOnDestroySourceHitScore",
          "SelfMultiplierPerDestroyPayout", "AllItemScoreOnDestroyCounter", "FoodDestroyBallScoreAura",
          "RetriggerDestroyPayout", "TempDestroyPayoutOnBucketLand"}) {
        EXPECT_TRUE(factory.make_rule(name)) << name;
    }
}

// The beam starts at (100, 100), points down, and is 640 long and 72 wide, so it reaches 36 to
// either side of its axis.
TEST(DestroyRules, TheLaserBeamReachesHalfItsWidthFromTheAxisAndOnlyAhead) {
    const eng::Vector2 origin(100.0, 100.0);
    const eng::Vector2 down(0.0, 1.0);
    struct Case {
        eng::Vector2 point;
        bool hit;
    };
    // Both borders belong to the beam. Sideways, x = 136 and x = 64 are 36 off the axis and hit,
    // while 137 and 63 miss. Lengthwise, y = 740 is the far end (100 + 640) and hits, 741 misses,
    // and 99 lies behind the origin.
    for (const Case& c : {Case{{136.0, 300.0}, true}, Case{{137.0, 300.0}, false}, Case{{64.0, 300.0}, true},
                          Case{{63.0, 300.0}, false}, Case{{100.0, 100.0}, true}, Case{{100.0, 740.0}, true},
                          Case{{100.0, 741.0}, false}, Case{{100.0, 99.0}, false}}) {
        EXPECT_EQ(game::LineDestroyOnFirstHit::in_beam(c.point, origin, down, 640.0, 72.0), c.hit)
            << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(game::LineDestroyOnFirstHit::flight_direction({0.0, 0.0}), eng::Vector2(0.0, 1.0))
        << "a ball with no velocity fires straight down";
    // A tiny velocity counts as rest: (0.05, 0.05) has a length of about 0.07, and the result is
    // straight down, not the diagonal. A real velocity such as (3, 0) comes back with length 1.
    EXPECT_EQ(game::LineDestroyOnFirstHit::flight_direction({0.05, 0.05}), eng::Vector2(0.0, 1.0));
    EXPECT_EQ(game::LineDestroyOnFirstHit::flight_direction({3.0, 0.0}), eng::Vector2(1.0, 0.0));
}

TEST(DestroyRules, TheLaserBallAtRestFiresDownDestroysTheColumnForTheRoundAndEnds) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto laser = std::make_shared<game::LineDestroyOnFirstHit>();
    // The ball gets no velocity, so the beam takes the fallback direction and runs down the column
    // x = 160, through slots 1, 7 and 13. Slot 2 stands at x = 260.
    auto& ball = h.add_ball(10.0, {laser});
    // Slots 0..5 sit on y = 300 at x = 60, 160, ...; 6..11 on y = 400.
    ball.position = {160.0, 200.0};
    for (int64_t slot : {1, 2, 7, 13}) {
        plain_peg(h, slot);
    }
    h.slots[13]->disabled = true;  // right below, but switched off
    h.rebuild();
    // Rolling alone must not fire the laser. The shot waits for the ball_drop_velocity_ready
    // action, which carries both the ball and its item.
    h.roll(ball);
    EXPECT_EQ(ball.carried_item->rule_state[0].get("fire_count").as_int(), 0);
    h.resolver.resolve_now(game::GameplayAction::make(
        "ball_drop_velocity_ready", {{"ball", game::ActionValue(&ball)}, {"ball_item", ball.carried_item}}));
    EXPECT_EQ(ball.carried_item->rule_state[0].get("fire_count").as_int(), 1);
    EXPECT_EQ(count_logged(h, "destroy_peg_round:3:silent"), 2u) << "slots 1 and 7 lie in the beam";
    EXPECT_TRUE(h.slots[2]->item) << "100 units off the axis";
    EXPECT_TRUE(h.slots[13]->item) << "a disabled peg is skipped";
    EXPECT_TRUE(h.board.logged("destroy_ball_temp:Gone:1"));
    // The line above has already proved that the ball's entry exists, so the -1 of a missing entry
    // cannot make this comparison pass by accident.
    EXPECT_LT(first_logged(h, "destroy_ball_temp"), first_logged(h, "destroy_peg_round"))
        << "the laser ends its ball before the pegs go";
    EXPECT_DOUBLE_EQ(ball.paused_for, 0.14);
    EXPECT_TRUE(h.board.shown("Laser"));
}

TEST(DestroyRules, TheRandomBreakNeverHappensAtLuckTenOrMore) {
    // A fixed seed on the shared generator makes the rolls repeatable, so the range check at luck
    // 0 gives the same result on each run.
    eng::Rng::global().seed(99);
    game::RunState run;
    // Luck works against the break: 10 points already cancel a 10% chance, and more luck must not
    // bring it back. With 2000 rolls for each value, even a small leftover chance would show.
    for (double luck : {10.0, 25.0, 50.0}) {
        run.luck = luck;
        int breaks = 0;
        for (int i = 0; i < 2000; ++i) {
            breaks += game::RandomDestroyOnPegHit::roll_break(10.0, &run) ? 1 : 0;
        }
        EXPECT_EQ(breaks, 0) << "luck " << luck;
    }
    run.luck = 0.0;
    int breaks = 0;
    for (int i = 0; i < 2000; ++i) {
        breaks += game::RandomDestroyOnPegHit::roll_break(10.0, &run) ? 1 : 0;
    }
    // 10% of 2000 rolls is 200 expected breaks with a standard deviation of about 13, so the
    // bounds 120 and 280 leave roughly six deviations on either side.
    EXPECT_GT(breaks, 120);
    EXPECT_LT(breaks, 280) << "about 10% at luck 0";
    // With a chance of 0 the roll also accepts a null run.
    EXPECT_FALSE(game::RandomDestroyOnPegHit::roll_break(0.0, nullptr));
    // The highest luck used above must not lower a chance of 100, or a certain break would become
    // a gamble.
    run.luck = 50.0;
    EXPECT_TRUE(game::RandomDestroyOnPegHit::roll_break(100.0, &run)) << "100 always breaks";
}

TEST(DestroyRules, ARandomBreakShowsTheEggShellAndEndsTheBallAsItsOwnDestroy) {
    RuleFamiliesHarness h;
    auto rule = std::make_shared<game::RandomDestroyOnPegHit>();
    // Full chance takes the randomness out, so one valid hit is enough to see the break.
    rule->chance = 100;
    auto& ball = h.add_ball(10.0, {rule});
    ball.velocity = {0.0, 300.0};
    plain_peg(h, 3);
    h.rebuild();
    // The invalid hit goes first because the log only grows: after the valid hit a count of 0
    // could no longer be checked.
    h.hit(ball, 3, false);
    EXPECT_EQ(count_logged(h, "destroy_ball_temp"), 0u) << "an invalid hit never breaks";
    h.hit(ball, 3);
    EXPECT_TRUE(h.board.logged("vfx:egg.shell.break"));
    EXPECT_TRUE(h.board.logged("destroy_ball_temp::1")) << "no text, source BALL_SELF";
}

TEST(DestroyRules, TheBombDestroysEveryPegWithinItsRadiusThenItself) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto bomb = std::make_shared<game::AreaDestroyOnFirstHit>();
    // The radius is set here so that the neighbouring slots, 100 apart, lie exactly on the edge of
    // the blast and show that the edge is included. Slot 3 at (360, 300) is about 224 away from
    // the hit peg.
    bomb->radius = 100.0;
    auto& ball = h.add_ball(10.0, {bomb});
    ball.velocity = {20.0, 200.0};
    for (int64_t slot : {7, 6, 8, 1, 13, 3}) {
        plain_peg(h, slot);  // 7 at (160, 400); 6, 8, 1, 13 exactly 100 away; 3 far off
    }
    h.slots[8]->disabled = true;
    h.rebuild();
    h.hit(ball, 7);
    // Five of the six pegs are in reach, and the disabled slot 8 is passed over, which leaves
    // four.
    EXPECT_EQ(count_logged(h, "destroy_peg_round:3:silent"), 4u) << "the hit peg, 6, 1 and 13";
    EXPECT_TRUE(h.slots[8]->item) << "disabled";
    EXPECT_TRUE(h.slots[3]->item) << "out of reach";
    // The order is the reverse of the laser's: the pegs go first and the ball last. A missing ball
    // entry would give -1 and fail here.
    EXPECT_GT(first_logged(h, "destroy_ball_temp:Gone:1"), first_logged(h, "destroy_peg_round"));
    EXPECT_DOUBLE_EQ(ball.paused_for, 0.12);
    // The pause keeps the velocity the ball had at the hit, so that it can be given back.
    EXPECT_EQ(ball.resume_velocity, eng::Vector2(20.0, 200.0));
    EXPECT_TRUE(h.board.logged("vfx:ball.bomb_explosion"));
    EXPECT_TRUE(h.board.shown("Blast"));
}

TEST(DestroyRules, TheSpikeScoresThirtyLayersAsTheHitScoreAndBreaksTheBall) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    auto spike = std::make_shared<game::SpikePegBehavior>();
    h.place_peg_with(4, "peg.spike", spike);
    h.rebuild();
    auto frame = h.hit(ball, 4);
    // Stays 0 when no entry of that lane is in the settlement trace, so a spike that sets no
    // override fails the check below instead of passing unnoticed.
    double override_value = 0.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        if (entry->lane == "hit_base_score_override") {
            override_value = entry->value;
        }
    }
    EXPECT_DOUBLE_EQ(override_value, 30.0) << "10 x 30 layers x 0.1";
    EXPECT_TRUE(h.board.logged("destroy_ball_temp:Gone:2")) << "source PEG";
}

// Sends a request to destroy the peg in `slot` through the resolver and returns the frame. Rules
// write their decision into the request object, so callers take it out of the frame's payload to
// see whether it was redirected or blocked.
game::ActionFrameRef destroy_request(RuleFamiliesHarness& h, int64_t slot) {
    test::ResolverFakePeg& peg = *h.slots[static_cast<size_t>(slot)];
    auto request = game::DestroyRequest::make_peg(&peg, peg.item, game::PegDestroyEvent::Kind::TEMP);
    // The cast stores the peg under its base type PegActor, not as the harness's own fake peg
    // class.
    return h.resolver.resolve_now(game::GameplayAction::make(
        "peg_destroy_request", {{"request", game::ActionValue(request)},
                                {"peg", game::ActionValue(static_cast<game::PegActor*>(&peg))},
                                {"peg_item", peg.item}}));
}

// Announces a dropped ball. The last argument is the number of balls still waiting after the drop;
// a negative number marks a drop that was not a player's launch.
void drop(RuleFamiliesHarness& h, test::ResolverFakeBall& ball, int64_t pending_after_drop) {
    h.resolver.resolve_now(game::GameplayAction::make(
        "ball_dropped", {{"ball", game::ActionValue(&ball)},
                         {"ball_item", ball.carried_item},
                         {"round_pending_ball_count_after_drop", pending_after_drop}}));
}

TEST(DestroyRules, TheFirstSubstituteInBoardOrderTakesARequestAndNeverPassesItOn) {
    RuleFamiliesHarness h;
    auto first = h.place_peg_with(3, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    auto second = h.place_peg_with(9, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    h.place_peg_with(12, "peg.stone");
    h.rebuild();
    struct Case {
        int64_t target;
        std::shared_ptr<game::PegItem> taker;
    };
    // The stone's request goes to slot 3, the first substitute in board order. A substitute does
    // not take its own request, so slot 3's goes to slot 9 and slot 9's goes to slot 3. Both
    // substitutes must still stand for the next case, since one board serves all three.
    for (const Case& c : {Case{12, first}, Case{3, second}, Case{9, first}}) {
        const auto frame = destroy_request(h, c.target);
        auto request = frame->action->get_payload("request").object<game::DestroyRequest>();
        ASSERT_TRUE(request);
        EXPECT_TRUE(request->redirected) << c.target;
        EXPECT_TRUE(request->actual_removal_blocked);
        ASSERT_TRUE(request->redirected_request);
        EXPECT_EQ(request->redirected_request->peg_item, c.taker) << c.target;
        // The new request records where it came from, which tells it apart from a fresh one that a
        // substitute may take.
        EXPECT_FALSE(request->redirected_request->redirect_origin.is_unset());
    }

    RuleFamiliesHarness lone;
    lone.place_peg_with(3, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    lone.rebuild();
    auto request = destroy_request(lone, 3)->action->get_payload("request").object<game::DestroyRequest>();
    EXPECT_FALSE(request->redirected) << "a lone substitute keeps its own request";
}

TEST(DestroyRules, SubstitutesGainChargesOnPlayerLaunchesOnly) {
    RuleFamiliesHarness h;
    auto first = h.place_peg_with(3, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    auto second = h.place_peg_with(9, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    auto& ball = h.add_ball();
    h.rebuild();
    // Two of the three drops are launches and each gives 6 charges to both substitutes, so they
    // end at 12. The -1 between them must add nothing, and it would make 18 if it counted.
    drop(h, ball, 2);
    drop(h, ball, -1);  // a refire or a spawned ball
    drop(h, ball, 1);
    EXPECT_EQ(first->imperishable_charges, 12);
    EXPECT_EQ(second->imperishable_charges, 12);
}

TEST(DestroyRules, BlueCheeseAsksForItsOwnDestroyAtEveryRoundStart) {
    RuleFamiliesHarness h;
    h.place_peg_with(6, "peg.blue_cheese", std::make_shared<game::BlueCheeseBehavior>());
    h.rebuild();
    h.round_start();
    // std::count compares whole entries, unlike count_logged, so a longer entry with the same
    // beginning would not be counted.
    EXPECT_EQ(std::count(h.board.log.begin(), h.board.log.end(), "destroy_peg_perm:1"), 1);
}

}  // namespace
