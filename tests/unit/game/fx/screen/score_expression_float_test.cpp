/*
 * Drives a score display through whole plays in simulated time and checks the delays, texts and
 * counters it exposes. Most plays start from a dictionary built by payload() and term(); the
 * fixture then runs time forward, and the tests read the display's state and a counter fed by its
 * `finished` signal. Parking the display or taking it out of the tree must end a play without that
 * signal. The warm-up test depends on a once-per-process switch, so it resets that switch before
 * and after.
 */
#include "game/fx/screen/score_expression_float.h"

#include <gtest/gtest.h>

#include "engine/ui/widget.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/score_expression_warmup.h"
#include "tests/support/feedback_fixture.h"

namespace {

using game::ScoreExpressionFloat;

// NAN for target_amount leaves the key out altogether, so a term without a roll target stays
// distinct from one whose target is 0.
eng::Variant term(const char* kind, double value, double target_amount = NAN, const char* style = "normal") {
    eng::Dictionary t;
    t.set("kind", kind);
    t.set("value", value);
    t.set("style", style);
    t.set("source_position", eng::Vector2::unset());
    // NaN is unequal even to itself, so only isnan() can detect the default.
    if (!std::isnan(target_amount)) {
        t.set("target_amount", target_amount);
    }
    return eng::Variant(t);
}

eng::Dictionary payload(double start, double final_amount, eng::Array terms, double target_score = 0.0) {
    eng::Dictionary p;
    p.set("anchor_position", eng::Vector2(360, 900));
    p.set("start_amount", start);
    p.set("final_amount", final_amount);
    p.set("target_score", target_score);
    p.set("terms", eng::Variant(terms));
    return p;
}

class ScoreExpressionFloatTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = fixture.stage.get_root()->make_child<game::FloatingTextLayer>();
        display = layer->make_child<ScoreExpressionFloat>();
        display->recycle_on_finish = true;
        display->prewarm_instance_effects();
        // A count instead of a flag, so that a missing finish and a doubled one both show.
        display->finished.connect([this](ScoreExpressionFloat&) { ++finished; });
    }

    test::FeedbackFixture fixture;
    // The stage's tree owns both nodes; these are plain views into it.
    game::FloatingTextLayer* layer = nullptr;
    ScoreExpressionFloat* display = nullptr;
    int finished = 0;
};

TEST(ScoreExpressionTiming, StartDelaysAndScalesFollowTheirCurves) {
    EXPECT_DOUBLE_EQ(ScoreExpressionFloat::base_start_delay(0), 0.0);
    EXPECT_NEAR(ScoreExpressionFloat::base_start_delay(1), 0.13, 1e-9);
    // The expected values here are rounded to three decimals, hence a tolerance of half a
    // thousandth.
    EXPECT_NEAR(ScoreExpressionFloat::base_start_delay(2), 0.309, 5e-4);
    EXPECT_NEAR(ScoreExpressionFloat::base_start_delay(3), 0.513, 5e-4);
    EXPECT_NEAR(ScoreExpressionFloat::pre_roll_duration(100.0), 0.824, 5e-4);
    EXPECT_DOUBLE_EQ(ScoreExpressionFloat::pre_roll_duration(400.0), 1.2);
    EXPECT_DOUBLE_EQ(ScoreExpressionFloat::size_scale_for(0.0), 0.8);
    EXPECT_DOUBLE_EQ(ScoreExpressionFloat::size_scale_for(5000.0), 1.5);
    // Exactly zero gives no text, while a non-zero amount that rounds to zero keeps its sign and
    // shows a 0.
    EXPECT_EQ(ScoreExpressionFloat::amount_text(0.0, false), "");
    EXPECT_EQ(ScoreExpressionFloat::amount_text(0.3, false), "+0");
    EXPECT_EQ(ScoreExpressionFloat::amount_text(-0.3, true), "-0");
    EXPECT_EQ(ScoreExpressionFloat::amount_text(12345678.0, false), "+12.3M");
}

// Index 0 has no jitter. The next ones may move by 0.02 s either way, so index 1 starts between
// 0.11 and 0.15 s.
TEST_F(ScoreExpressionFloatTest, ProjectilesStartAtTheirDelaysWithJitter) {
    display->play(payload(10, 10 * 2 * 2 * 2 * 2 * 2,
                          eng::Array{term("multiplier", 2), term("multiplier", 2), term("multiplier", 2),
                                     term("multiplier", 2), term("multiplier", 2)}));
    const auto& delays = display->start_delays();
    ASSERT_EQ(delays.size(), 5u);
    EXPECT_DOUBLE_EQ(delays[0], 0.0);
    EXPECT_NEAR(delays[1], 0.13, 0.02 + 1e-9);
    // The extra 0.001 covers the rounding of 0.309 itself.
    EXPECT_NEAR(delays[2], 0.309, 0.021);
    EXPECT_NEAR(delays[3], 0.513, 0.021);
    // Index 4 gets a window 0.09 s wide, against about 0.04 s for the ones before it.
    EXPECT_GE(delays[4], 0.623 - 1e-3);
    EXPECT_LE(delays[4], 0.713 + 1e-3);
    EXPECT_EQ(display->active_projectile_count(), 1) << "index 0 starts at once";
    // Pending includes the projectile already in flight: one flying and four waiting make 5.
    EXPECT_EQ(display->pending_count(), 5);
}

TEST_F(ScoreExpressionFloatTest, WithoutTermsItRollsToTheFinalAndFinishesWithoutPulse) {
    display->play(payload(100, 300, eng::Array{}, 1000.0));
    // The tiny surplus keeps rounding in the summed time from ending just short of the 0.32 s
    // roll.
    fixture.run_for(0.32 + 1e-6);
    EXPECT_DOUBLE_EQ(display->current_amount(), 300.0);
    EXPECT_EQ(display->text(), "+300");
    EXPECT_EQ(finished, 0);
    // This brings the total to 0.82 s, just past the roll plus the tail, 0.32 + 0.48 = 0.80 s.
    fixture.run_for(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(display->pulse_count(), 0);
    EXPECT_FALSE(display->golden_burn_played()) << "no arrival, no golden burn";
}

TEST_F(ScoreExpressionFloatTest, TermsRollToTheirTargetsButNeverPastTheFinal) {
    // The second term asks for 90 but the final is 50, so the roll target is held at 50. Both
    // arrivals still pulse.
    display->play(payload(10, 50, eng::Array{term("base_score", 10, 10), term("multiplier", 9, 90)}));
    EXPECT_EQ(display->text(), "") << "with base terms the number starts empty";
    fixture.run_for(3.0);
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(display->roll_target(), 50.0);
    EXPECT_EQ(display->pulse_count(), 2);
}

TEST_F(ScoreExpressionFloatTest, GoldenBurnNeedsATenthOfTheTarget) {
    struct Case {
        double final_amount;
        double target;
        bool burns;
    };
    // 100 of 1000 is exactly a tenth and burns, so the limit is inclusive; 99.9 just misses it. A
    // target of 0 turns the burn off instead of letting every amount pass.
    const Case cases[] = {{100.0, 1000.0, true}, {99.9, 1000.0, false}, {100.0, 0.0, false}};
    for (const Case& c : cases) {
        display->prepare_for_pool();
        display->play(payload(c.final_amount / 2, c.final_amount,
                              eng::Array{term("multiplier", 2, c.final_amount)}, c.target));
        fixture.run_for(2.0);
        EXPECT_EQ(display->golden_burn_played(), c.burns) << c.final_amount << " of " << c.target;
    }
}

// With nothing in flight there is no arrival to end the play, yet it must still finish, here
// within 0.78 s.
TEST_F(ScoreExpressionFloatTest, AllZeroBaseTermsMakeNoProjectileAndFinishAfterTheTail) {
    display->play(payload(0, 0, eng::Array{term("base_score", 0.0), term("base_score", 0.0)}));
    EXPECT_EQ(display->pending_count(), 0);
    fixture.run_for(0.25 + 0.48 + 0.05);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(display->active_projectile_count(), 0);
}

TEST_F(ScoreExpressionFloatTest, DoubleSpeedHalvesTheWholeDisplay) {
    eng::Dictionary fast = payload(100, 300, eng::Array{});
    fast.set("playback_speed", 2.0);
    display->play(fast);
    // 0.80 s at double speed is 0.40 s, plus 0.05 s of slack. A display that ignored
    // playback_speed would still be playing at 0.45 s.
    fixture.run_for((0.32 + 0.48) / 2.0 + 0.05);
    EXPECT_EQ(finished, 1);
}

// A display parked mid-play and reused must not run any of the old play: no projectile of the
// old schedule starts later, and no stale `finished` comes early for the new play.
TEST_F(ScoreExpressionFloatTest, ParkingCancelsTheRestOfThePlay) {
    display->play(payload(10, 640,
                          eng::Array{term("multiplier", 2), term("multiplier", 2), term("multiplier", 2),
                                     term("multiplier", 2), term("multiplier", 2), term("multiplier", 2)}));
    // The second projectile starts at 0.11 s at the earliest, so parking at 0.05 s has to cancel
    // both one in flight and five still waiting.
    fixture.run_for(0.05);
    const uint64_t old_token = display->play_token();
    display->prepare_for_pool();
    EXPECT_EQ(display->active_projectile_count(), 0);
    EXPECT_EQ(display->pending_count(), 0);
    EXPECT_FALSE(display->is_playing());

    display->play(payload(5, 5, eng::Array{}));
    EXPECT_NE(display->play_token(), old_token);
    // Long enough to pass the old second start, due by 0.15 s of the old play, but too short for
    // the new play to finish.
    fixture.run_for(0.3);
    EXPECT_EQ(display->active_projectile_count(), 0) << "no old projectile starts";
    EXPECT_EQ(display->pulse_count(), 0) << "no old arrival reaches the new play";
    EXPECT_EQ(finished, 0);
    fixture.run_for(0.6);
    EXPECT_EQ(finished, 1);
    fixture.run_for(2.0);
    EXPECT_EQ(finished, 1) << "and the old play never reports its finish";
}

TEST_F(ScoreExpressionFloatTest, LeavingTheTreeStopsWithoutFinished) {
    display->play(payload(100, 300, eng::Array{}));
    // remove_child() hands over ownership. Holding the result keeps `display` valid for the checks
    // below.
    auto detached = layer->remove_child(display);
    fixture.run_for(1.0);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(display->is_playing());
    layer->add_child(std::move(detached));
}

TEST(ScoreExpressionWarmupTest, DrawsOnceInATinyClipForTwoDrawnFramesThenFreesItself) {
    test::FeedbackFixture fixture;
    // An earlier warm-up in the same process would otherwise leave nothing to build, and the clip
    // lookup would fail.
    ScoreExpressionFloat::reset_switches_for_tests();
    auto* parent = fixture.stage.get_root()->make_child<eng::Node>("Parent");
    bool done = false;
    // A coroutine lambda's captures live in the lambda object, not in the coroutine frame. `run`
    // must therefore outlive the task; a temporary lambda would leave `parent` and `done`
    // dangling.
    auto run = [&]() -> eng::Task {
        eng::Task warmup = ScoreExpressionFloat::prewarm_runtime_resources(parent);
        co_await warmup;
        done = true;
    };
    fixture.stage.start_task(run());
    // No frame has run yet, so the task has to build the clip before it first suspends.
    auto* clip = dynamic_cast<eng::Widget*>(parent->find_child("ScoreExpressionWarmupClip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->is_clipping_children());
    EXPECT_EQ(clip->get_size(), eng::Vector2(1, 1));
    EXPECT_FLOAT_EQ(clip->get_tint().a, 0.01f);
    auto* warmup = dynamic_cast<game::ScoreExpressionWarmup*>(clip->find_child("ScoreExpressionWarmup"));
    ASSERT_NE(warmup, nullptr);
    EXPECT_EQ(warmup->particles().settings().amount, game::ScoreExpressionWarmup::WARMUP_PARTICLE_COUNT);
    EXPECT_DOUBLE_EQ(warmup->particles().settings().lifetime, 0.08);
    EXPECT_FALSE(warmup->has_burn_label());

    fixture.frames(1);
    ASSERT_TRUE(eng::is_alive(warmup->id()));
    EXPECT_TRUE(warmup->has_burn_label()) << "the burning label follows the first drawn frame";
    // The material checks are skipped when there is no burn material, so the test also passes
    // without one.
    if (warmup->burn_material() != nullptr) {
        EXPECT_NE(warmup->burn_material(), ScoreExpressionFloat::make_burn_material()) << "its own copy";
        const auto* intensity = warmup->burn_material()->get_uniform("intensity");
        ASSERT_NE(intensity, nullptr);
        EXPECT_FLOAT_EQ(std::get<float>(*intensity), 1.0f);
    }
    fixture.frames(2);
    EXPECT_TRUE(done);
    // Looked up by name again, because the earlier `clip` and `warmup` pointers must not be used
    // once the clip has gone.
    EXPECT_EQ(parent->find_child("ScoreExpressionWarmupClip"), nullptr);
    EXPECT_TRUE(ScoreExpressionFloat::runtime_resources_warmed());

    // Once per process: a second hub's warm-up builds nothing.
    fixture.stage.start_task(ScoreExpressionFloat::prewarm_runtime_resources(parent));
    EXPECT_EQ(parent->find_child("ScoreExpressionWarmupClip"), nullptr);
    ScoreExpressionFloat::reset_switches_for_tests();
}

}  // namespace
