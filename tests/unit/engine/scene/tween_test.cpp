/*
 * Steps tweens with a fixed 1/120 s frame and checks values, end frames and signals exactly. A
 * tween is a sequence of steps, and tracks added in parallel mode share a step. The stage advances
 * it during process_frame, so nothing moves between frames. The tests also cover the ways a tween
 * ends: running out, being killed, losing its target or its owner, or having nothing that takes
 * time.
 */
#include "engine/scene/tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/stage.h"
#include "tests/support/log_capture.h"

namespace {

using eng::EaseCurve;
using eng::EaseDirection;
using eng::Node;
using eng::Stage;
using eng::Vector2;

constexpr double STEP = Stage::PHYSICS_STEP;

// Steps frames until `done` or `limit`; returns the frame count at which `done` first held.
template <class Done>
uint64_t frames_until(Stage& stage, Done done, int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
        stage.process_frame(STEP);
        if (done()) {
            return stage.get_frame_count();
        }
    }
    // A frame runs before each check, so a real result is at least 1 and 0 can only mean that the
    // limit was reached.
    return 0;
}

TEST(Tween, SequenceEndsOnTheExactFrameAndLandsOnTargets) {
    Stage stage;
    Node* card = stage.get_root()->make_child<Node>("Card");
    auto tween = card->create_tween();
    std::vector<uint64_t> step_ends;
    tween->step_finished.connect([&](int) { step_ends.push_back(stage.get_frame_count()); });
    bool finished = false;
    tween->finished.connect([&] { finished = true; });
    tween->tween_position(card, {100, 0}, 0.25);
    // Starts from where the first step ended, (100, 0), so only y changes. Each step takes 0.25 s
    // or 30 frames, and the second loses no frame at the handover.
    tween->tween_position(card, {100, 200}, 0.25)
        .set_curve(EaseCurve::CUBIC)
        .set_ease_direction(EaseDirection::OUT);

    EXPECT_EQ(frames_until(stage, [&] { return finished; }), 60u);
    EXPECT_EQ(step_ends, (std::vector<uint64_t>{30, 60}));
    EXPECT_EQ(card->get_position(), Vector2(100, 200));
    EXPECT_FALSE(tween->is_valid());
}

TEST(Tween, MidwayValuesFollowTheCurve) {
    Stage stage;
    Node* card = stage.get_root()->make_child<Node>("Card");
    auto tween = card->create_tween();
    tween->tween_position(card, {120, 0}, 1.0)
        .set_curve(EaseCurve::QUAD)
        .set_ease_direction(EaseDirection::IN);
    for (int i = 0; i < 60; ++i) {
        stage.process_frame(STEP);
    }
    // 60 frames are 0.5 s of 1 s, and 0.5 squared is 0.25, so x is 0.25 * 120 = 30.
    EXPECT_NEAR(card->get_position().x, 30.0, 1e-4) << "quad in at half time is a quarter of the way";
}

TEST(Tween, ParallelTracksDelaysAndRelativeValues) {
    Stage stage;
    Node* card = stage.get_root()->make_child<Node>("Card");
    card->set_position({0, 100});
    auto tween = card->create_tween();
    tween->set_parallel(true);
    // Rise for 0.25 s, then a delayed track settles from wherever the rise left it.
    tween->tween_position(card, {0, -34}, 0.25).as_relative();
    // The start value is read when the delay ends, not when the track is made. The rise goes from
    // 100 to 66, so this track runs from 66 to 80 and is at 73 halfway. Reading 100 at creation
    // would give 90 instead.
    tween->tween_position(card, {0, 80}, 0.25).set_delay(0.25);
    tween->tween_tint_alpha(card, 0.0, 0.125);
    tween->tween_scale(card, {2, 2}, 0.5).from(Vector2(1, 1));

    for (int i = 0; i < 30; ++i) {
        stage.process_frame(STEP);
    }
    EXPECT_NEAR(card->get_position().y, 66.0, 1e-9);
    EXPECT_FLOAT_EQ(card->get_tint().a, 0.0f);
    EXPECT_NEAR(card->get_scale().x, 1.5, 1e-9);
    for (int i = 0; i < 15; ++i) {
        stage.process_frame(STEP);
    }
    EXPECT_NEAR(card->get_position().y, 73.0, 1e-9) << "halfway from 66 to 80";
    // The total includes the 45 frames already run. The step ends with its longest tracks, at 0.25
    // s delay plus 0.25 s and at 0.5 s of scaling, which is frame 60.
    EXPECT_EQ(frames_until(stage, [&] { return !tween->is_valid(); }), 60u);
    EXPECT_EQ(card->get_position(), Vector2(0, 80));
    EXPECT_EQ(card->get_scale(), Vector2(2, 2));
}

TEST(Tween, CallbacksIntervalsLoopsAndChain) {
    Stage stage;
    std::vector<uint64_t> calls;
    std::vector<int> loops;
    auto tween = stage.create_tween();
    tween->set_loops(3);
    tween->loop_finished.connect([&](int n) { loops.push_back(n); });
    tween->tween_wait(0.1);
    tween->tween_call([&] { calls.push_back(stage.get_frame_count()); });
    double method_value = -1.0;
    // Applies to tracks added from here on: the method joins the step of the callback above, while
    // the callback itself still follows the wait.
    tween->set_parallel(true);
    tween->tween_method([&](double v) { method_value = v; }, 10.0, 20.0, 0.05);
    // chain() opens a new step despite the parallel mode, so this wait begins after the method has
    // ended.
    tween->chain().tween_wait(0.05);

    // Each loop: 0.1 s, then the callback with a 0.05 s method beside it, then 0.05 s.
    EXPECT_EQ(frames_until(stage, [&] { return !tween->is_valid(); }), 72u);
    EXPECT_EQ(calls, (std::vector<uint64_t>{12, 36, 60}));
    // The last pass is not reported as a loop.
    EXPECT_EQ(loops, (std::vector<int>{1, 2}));
    EXPECT_EQ(method_value, 20.0);
    EXPECT_TRUE(tween->is_finished());
}

TEST(Tween, KillFreedTargetAndPausedOwnerStopIt) {
    Stage stage;
    Node* card = stage.get_root()->make_child<Node>("Card");
    Node* target = stage.get_root()->make_child<Node>("Target");

    auto killed = card->create_tween();
    killed->tween_position(card, {100, 0}, 1.0);
    bool finished = false;
    killed->finished.connect([&] { finished = true; });

    auto orphaned = card->create_tween();
    orphaned->tween_position(target, {100, 0}, 1.0);

    stage.process_frame(STEP);
    killed->kill();
    target->free_later();
    stage.process_frame(STEP);
    stage.process_frame(STEP);
    EXPECT_FALSE(killed->is_valid());
    EXPECT_FALSE(finished) << "a kill never reports finished";
    EXPECT_FALSE(orphaned->is_valid()) << "a freed target ends the tween";
    EXPECT_EQ(stage.tweens().live_count(), 0u);

    // A bound tween stands still while its node cannot process, and dies with it.
    auto bound = card->create_tween();
    bound->tween_position(card, {0, 0}, 1.0);
    // Moved after the tween was made, yet the tween starts from here, as it reads its start value
    // on its first active frame.
    card->set_position({60, 0});
    card->set_pause_behavior(eng::PauseBehavior::DISABLED);
    stage.process_frame(STEP);
    stage.process_frame(STEP);
    EXPECT_EQ(card->get_position(), Vector2(60, 0));
    card->set_pause_behavior(eng::PauseBehavior::INHERIT);
    stage.process_frame(STEP);
    // One active frame moves it by 60 / 120 = 0.5. Had the two disabled frames counted, x would be
    // 58.5.
    EXPECT_NEAR(card->get_position().x, 59.5, 1e-9);
    card->free_later();
    // The tween is invalid as soon as the free is requested, with no frame in between.
    EXPECT_FALSE(bound->is_valid());
}

TEST(Tween, EdgeCasesDoNotHang) {
    Stage stage;
    test::ScopedLogCapture log;
    auto spinning = stage.create_tween();
    int calls = 0;
    // Zero loops means repeat forever. With a step that takes no time this could spin inside one
    // frame, so the tween is stopped after a single call and logs the reason.
    spinning->set_loops(0);
    spinning->tween_call([&] { ++calls; });
    stage.process_frame(STEP);
    EXPECT_FALSE(spinning->is_valid());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("Tween: infinite loop of zero duration"));

    auto empty = stage.create_tween();
    bool finished = false;
    empty->finished.connect([&] { finished = true; });
    stage.process_frame(STEP);
    // A tween without steps finishes on its first frame, so code waiting for the signal is not
    // left hanging.
    EXPECT_TRUE(finished);

    Node detached("Detached");
    auto dead = detached.create_tween();
    // A node outside a stage hands back a tween that is already invalid rather than null.
    ASSERT_NE(dead, nullptr);
    EXPECT_FALSE(dead->is_valid());
}

}  // namespace
