/*
 * Drives a real ball through its physics updates and checks its contacts, rest escape, stall kick,
 * speed cap, pauses, teleports, trail and position. Most tests drop the ball with an item first,
 * which readies it for play, then set a velocity and advance time. Where automatic stepping is
 * off, physics_update() runs the ball's own logic without moving its body, while step_physics()
 * moves the world and finds contacts.
 */
#include "game/board/actors/ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "game/board/actors/comet_trail.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/side_bumper.h"
#include "tests/support/board_actors_fixture.h"
#include "tests/support/resolver_fake_board.h"

namespace {

using test::BoardActorsStage;

constexpr double DT = eng::Stage::PHYSICS_STEP;

// A peg with a ball to lay against it. Automatic stepping is off, so a test decides exactly when
// the world moves and when the ball's own update runs.
struct RestingOnPeg : ::testing::Test {
    BoardActorsStage board{false};
    game::Peg* peg = nullptr;
    game::Ball* ball = nullptr;

    void SetUp() override {
        peg = board.add_at<game::Peg>({360.0, 600.0}, "Peg0");
        ball = board.host->make_child<game::Ball>();
        board.host->set_auto_step(false);
    }

    /// Puts the ball against the peg at `offset_x` from its centre and lets one step find the
    /// contact, then sets the ball's velocity.
    void touch(double offset_x, eng::Vector2 velocity) {
        // Half a pixel less than the two radii together, so the shapes overlap and the step is
        // sure to report a contact.
        const double reach = game::Peg::BODY_RADIUS + ball->collision_radius - 0.5;
        // Pythagoras keeps the centres exactly `reach` apart for every offset. Y grows downward,
        // so subtracting dy puts the ball above the peg.
        const double dy = std::sqrt(reach * reach - offset_x * offset_x);
        BoardActorsStage::drop(*ball, {360.0 + offset_x, 600.0 - dy}, BoardActorsStage::ball_item());
        board.host->step_physics(DT);
        ASSERT_FALSE(board.host->world().colliding_bodies(ball->body()).empty());
        // Set after the step, because the step itself may change the velocity and the tests need
        // an exact speed.
        ball->set_linear_velocity(velocity);
    }
};

TEST_F(RestingOnPeg, ASlimeBallSplashesWhereItTouchesNotAtItsCentre) {
    test::ResolverFakeBoard links;
    const double reach = game::Peg::BODY_RADIUS + ball->collision_radius - 0.5;
    auto slime = BoardActorsStage::ball_item("ball.slime");
    slime->contact_effect = game::BallItem::ContactEffect::SLIME_SPLASH;
    // The fake board is passed as the ball's link to the board, so it records the splash request
    // that the contact makes during the next step.
    BoardActorsStage::drop(*ball, {360.0, 600.0 - reach}, slime, &links);
    board.host->step_physics(DT);
    ASSERT_FALSE(links.last_vfx_position.is_unset()) << "the contact asked for the splash";
    const eng::Vector2 at = links.last_vfx_position;
    EXPECT_EQ(links.last_vfx_params.get("world_position").as_vector2(), at);
    // The ball sits straight above the peg, so the touching point is about one peg radius from the
    // peg's centre and one ball radius from the ball's. The margins of 1.5 and 2 pixels allow for
    // the overlap.
    EXPECT_LT(at.distance_to(eng::Vector2(360.0, 600.0)), game::Peg::BODY_RADIUS + 1.5) << "on the peg's rim";
    EXPECT_GT(at.distance_to(ball->get_global_position()), ball->collision_radius - 2.0)
        << "not the ball's centre";
}

TEST_F(RestingOnPeg, EscapesAtTheThresholdButNotJustAbove) {
    // A speed of 28.0 still counts as resting and is replaced by the escape speed; 28.1 is left as
    // it was. The second touch() drops the ball afresh, so the first escape does not carry over.
    touch(8.0, BoardActorsStage::diagonal(28.0));
    ball->physics_update(DT);
    EXPECT_NEAR(ball->get_linear_velocity().length(), game::Ball::PEG_REST_ESCAPE_SPEED, 1e-3);
    EXPECT_GT(ball->get_linear_velocity().y, 0.0) << "the escape always heads downward";

    touch(8.0, BoardActorsStage::diagonal(28.1));
    ball->physics_update(DT);
    EXPECT_NEAR(ball->get_linear_velocity().length(), 28.1, 1e-3);
}

TEST_F(RestingOnPeg, NearTheTopEscapesToTheSideItLeansToWithAtLeastAQuarterSideways) {
    for (double offset : {1.5, -1.5}) {
        touch(offset, BoardActorsStage::diagonal(1.0));
        ball->physics_update(DT);
        // Dividing by the escape speed leaves the bare direction, so the checks below hold
        // whatever that speed is.
        const eng::Vector2 v = ball->get_linear_velocity() * (1.0 / game::Ball::PEG_REST_ESCAPE_SPEED);
        // The product is positive only when the ball leaves on the side it leans to: right for
        // 1.5, left for -1.5. The spin takes the same sign.
        EXPECT_GT(v.x * offset, 0.0) << offset;
        // (±0.25 or more, tangent y) + downward bias, normalised: the sideways part stays large.
        EXPECT_GT(std::abs(v.x), 0.2) << offset;
        EXPECT_NEAR(ball->get_angular_velocity(), offset > 0 ? 12.0 : -12.0, 1e-3);
    }
}

TEST(BallStallWatchdog, KicksABallThatStaysInsideTheRadiusForHalfASecond) {
    BoardActorsStage board(false);
    board.host->set_auto_step(false);
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
    // Without world steps the body never moves, whatever the nudges do to its velocity.
    int kicked_at = -1;
    for (int frame = 1; frame <= 70 && kicked_at < 0; ++frame) {
        ball->physics_update(DT);
        // The small nudges stay well under 100 while the kick is about 180 long, so this limit
        // tells the two apart.
        if (ball->get_linear_velocity().length() > 100.0)
            kicked_at = frame;
    }
    // Half a second is about 60 updates; the range leaves room for the frame on which the count
    // starts and for rounding.
    ASSERT_GE(kicked_at, 59);
    ASSERT_LE(kicked_at, 62);
    // The side comes from the ball's id, even to the left and odd to the right, so the kick is
    // repeatable for a given ball.
    const double side = ball->id().to_int() % 2 == 0 ? -1.0 : 1.0;
    const eng::Vector2 v = ball->get_linear_velocity();
    // The parts 150.9 and 98.1 make a kick of about 180, sideways and down.
    EXPECT_NEAR(v.x, side * 150.9, 0.1);
    EXPECT_NEAR(v.y, 98.1, 0.1);
}

TEST(BallStallWatchdog, LeavingTheRadiusRestartsTheCount) {
    BoardActorsStage board(false);
    board.host->set_auto_step(false);
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
    for (int frame = 0; frame < 50; ++frame)
        ball->physics_update(DT);
    // Six pixels take the ball out of the radius. The count was at about 50 of the 60 updates
    // needed, so without a restart the kick would come some ten updates into the next loop.
    ball->set_global_pos({366.0, 300.0});
    for (int frame = 0; frame < 50; ++frame) {
        ball->physics_update(DT);
        ASSERT_LT(ball->get_linear_velocity().length(), 100.0) << frame;
    }
}

TEST(BallNudge, BothComponentsZeroGetsOnlyTheHorizontalNudgeFirst) {
    BoardActorsStage board(false);
    board.host->set_auto_step(false);
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
    ball->set_linear_velocity({});
    ball->physics_update(DT);
    const eng::Vector2 v = ball->get_linear_velocity();
    // The sideways nudge is at most 10 and may go either way, so only its size is checked. The
    // vertical part must stay exactly 0 in this update.
    EXPECT_LE(std::abs(v.x), 10.0);
    EXPECT_EQ(v.y, 0.0);
}

TEST(BallSpeedCap, CapsAboveButNotAtTheLimitAndZeroMeansNone) {
    BoardActorsStage board(false);
    board.host->set_auto_step(false);
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
    ball->max_speed = 500.0;
    ball->set_linear_velocity(BoardActorsStage::diagonal(800.0));
    ball->physics_update(DT);
    EXPECT_NEAR(ball->get_linear_velocity().length(), 500.0, 1e-3);
    // Zero switches the cap off instead of stopping the ball, so 3000 passes unchanged.
    ball->max_speed = 0.0;
    ball->set_linear_velocity(BoardActorsStage::diagonal(3000.0));
    ball->physics_update(DT);
    EXPECT_NEAR(ball->get_linear_velocity().length(), 3000.0, 1e-2);
}

TEST(BallLanding, LatchAnswersOncePerDrop) {
    BoardActorsStage board;
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
    // The first call takes the latch and the second finds it taken, so one drop cannot be settled
    // twice. Only the drop reset opens it again.
    EXPECT_TRUE(ball->try_process_bucket_landing());
    EXPECT_FALSE(ball->try_process_bucket_landing());
    ball->on_ball_dropped();
    EXPECT_TRUE(ball->try_process_bucket_landing());
}

TEST(BallPause, ResumesAfterItsTimeUnlessALaterPauseOrDropVoidsIt) {
    BoardActorsStage board(false);
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
    ball->pause_physics_for(0.12, eng::Vector2(0.0, 300.0));
    EXPECT_TRUE(ball->is_frozen());
    // At about 120 steps a second 0.12 s is some 15 steps, so 16 are enough for the resume, which
    // also hands back the velocity given to the pause.
    board.physics_frames(16);
    EXPECT_FALSE(ball->is_frozen());
    EXPECT_NEAR(ball->get_linear_velocity().y, 300.0, 1e-3);

    ball->pause_physics_for(0.1, eng::Vector2(0.0, 300.0));
    board.physics_frames(6);
    ball->pause_physics_for(0.2, std::nullopt);  // voids the first resume
    // Sixteen steps have now passed since the first pause, more than its 0.1 s, but only ten of
    // the second one's 24 or so. A ball that is still frozen proves that the older resume was
    // dropped.
    board.physics_frames(10);
    EXPECT_TRUE(ball->is_frozen()) << "the first pause's resume must not fire";
    board.physics_frames(20);
    EXPECT_FALSE(ball->is_frozen());

    ball->pause_physics_for(0.1, eng::Vector2(0.0, 300.0));
    ball->on_ball_dropped();
    // Frozen by hand, so that a leftover resume would show itself by thawing the ball.
    ball->set_frozen(true);
    board.physics_frames(20);
    EXPECT_TRUE(ball->is_frozen()) << "a drop reset voids the pending resume";
}

TEST(BallPause, ZeroDurationOnlySetsTheVelocity) {
    BoardActorsStage board(false);
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
    // With no time to wait there is no freeze and no pending resume; the velocity applies at once.
    ball->pause_physics_for(0.0, eng::Vector2(40.0, 0.0));
    EXPECT_FALSE(ball->is_frozen());
    EXPECT_NEAR(ball->get_linear_velocity().x, 40.0, 1e-3);
}

TEST(BallSquish, SpringyBallSquishesHarder) {
    BoardActorsStage board;
    auto* ball = board.host->make_child<game::Ball>();
    struct Case {
        bool springy;
        eng::Vector2 expected;
    };
    // The springy ball leaves its normal scale by 0.075 instead of 0.05, half as much again,
    // stretching in x as it flattens in y.
    for (const Case& c : {Case{false, {1.05, 0.95}}, Case{true, {1.075, 0.925}}}) {
        auto item = BoardActorsStage::ball_item();
        item->springy_squish = c.springy;
        ball->set_item(item);
        ball->apply_impact_squish();
        EXPECT_NEAR(ball->target_scale.x, c.expected.x, 1e-9) << c.springy;
        EXPECT_NEAR(ball->target_scale.y, c.expected.y, 1e-9) << c.springy;
    }
}

TEST(BallTrail, SelectionFollowsThePresetAndTheSwitch) {
    BoardActorsStage board;
    auto* ball = board.host->make_child<game::Ball>();
    ball->set_item(BoardActorsStage::trailed_ball_item(game::BallItem::TrailPreset::METEOR));
    EXPECT_TRUE(ball->comet_trail()->is_visible());
    EXPECT_TRUE(ball->comet_trail()->is_emitting());
    EXPECT_DOUBLE_EQ(ball->comet_trail()->line_width, 30.0);

    ball->set_trail_enabled(false);
    EXPECT_FALSE(ball->comet_trail()->is_visible());
    EXPECT_FALSE(ball->comet_trail()->is_emitting());
    ball->set_trail_enabled(true);
    // Emission comes back with the switch, but the old points do not; otherwise a streak would
    // join the place where the trail stopped to the ball's present one.
    EXPECT_TRUE(ball->comet_trail()->is_emitting());
    EXPECT_EQ(ball->comet_trail()->point_count(), 0) << "restarts empty";

    // The id alone gives no trail: only the definition's preset does.
    ball->set_item(BoardActorsStage::ball_item("ball.comet"));
    EXPECT_FALSE(ball->comet_trail()->is_visible());
}

TEST(BallConfig, ConfigWritesReachEveryBallHoldingIt) {
    BoardActorsStage board;
    auto config = std::make_shared<game::BallPhysicsConfig>();
    auto* a = board.host->make_child<game::Ball>();
    auto* b = board.host->make_child<game::Ball>();
    a->set_physics_config(config);
    b->set_physics_config(config);
    // Both balls already hold the config, so these writes must reach them without a new
    // set_physics_config().
    config->set_bounce(0.5);
    config->set_max_speed(900.0);
    for (game::Ball* ball : {a, b}) {
        EXPECT_NEAR(ball->get_bounce(), 0.5, 1e-6);
        EXPECT_DOUBLE_EQ(ball->max_speed, 900.0);
    }
    a->bounce_multiplier = 4.0;
    // The multiplier is a plain field, so the new bounce has to be asked for: 0.5 x 4 = 2, cut to
    // 1.
    a->refresh_physics_bounce();
    EXPECT_NEAR(a->get_bounce(), 1.0, 1e-6) << "clamped to 1";
}

TEST(BallTeleport, CancelledTeleportIsUndoneByTheNextActivation) {
    BoardActorsStage board;
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
    ball->begin_teleport();
    // Stands in for an animation stopped halfway; a reused ball would stay invisible if activation
    // did not restore the scale.
    ball->visual_container()->set_scale({0.0, 0.0});  // mid suck-in
    ASSERT_FALSE(ball->is_physics_update_enabled());
    // The return cancels the teleport; the next checkout reuses the body.
    ball->deactivate_for_pool();
    BoardActorsStage::drop(*ball, {200.0, 300.0}, BoardActorsStage::ball_item());
    EXPECT_TRUE(ball->is_update_enabled());
    EXPECT_TRUE(ball->is_physics_update_enabled());
    EXPECT_EQ(ball->visual_container()->get_scale(), eng::Vector2(1.0, 1.0));
    EXPECT_EQ(ball->get_collision_layer(), ball->scene_collision_layer);
    EXPECT_FALSE(ball->is_teleporting());
}

TEST(BallTeleport, FinishedTeleportRestoresWhatItTook) {
    BoardActorsStage board;
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::trailed_ball_item());
    ball->begin_teleport();
    EXPECT_EQ(ball->get_collision_layer(), 0u);
    EXPECT_FALSE(ball->comet_trail()->is_visible());
    ball->set_global_pos({100.0, 200.0});
    ball->end_teleport();
    // Layer 0 kept the ball from being hit during the teleport; ending it brings the layer back
    // while the new position stays.
    EXPECT_EQ(ball->get_collision_layer(), 1u);
    EXPECT_FALSE(ball->is_frozen());
    EXPECT_TRUE(ball->comet_trail()->is_emitting());
    EXPECT_NEAR(ball->get_global_position().x, 100.0, 1e-3);
}

TEST(BallPosition, FollowsItsHostWhileTheHostLivesAndIsTheNodesOnceItIsGone) {
    BoardActorsStage board(false);
    board.host->set_auto_step(false);
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {200.0, 300.0}, BoardActorsStage::ball_item());
    ball->set_linear_velocity({120.0, 0.0});
    // The board moved and scaled to fit another screen while the ball flies: its position is the
    // body's, through the host as it now stands.
    const std::pair<eng::Vector2, eng::Vector2> fits[] = {
        {{0.0, 0.0}, {1.0, 1.0}}, {{40.0, -25.0}, {0.5, 0.5}}, {{-10.0, 60.0}, {2.0, 1.5}}};
    for (const auto& [origin, scale] : fits) {
        board.host->set_position(origin);
        board.host->set_scale(scale);
        board.host->step_physics(DT);
        // The expectation is worked out from the body after each step. With the second fit a body
        // at (200, 300) would be placed at (40 + 100, -25 + 150) = (140, 125).
        const eng::Vector2 expected = board.host->to_global(board.host->world().position(ball->body()));
        EXPECT_NEAR(ball->get_global_position().x, expected.x, 1e-9);
        EXPECT_NEAR(ball->get_global_position().y, expected.y, 1e-9);
    }

    // Taken out from under the host, which is then freed with its world: the node's own position.
    std::unique_ptr<eng::Node> kept = board.host->remove_child(ball);
    kept->set_position({7.0, 9.0});
    board.stage.get_root()->remove_child(board.host).reset();
    EXPECT_EQ(ball->get_global_position(), eng::Vector2(7.0, 9.0));
}

TEST(BallBumper, BallContactWithABumperThrowsItAcross) {
    BoardActorsStage board(false);
    board.add_at<game::SideBumper>({50.0, 600.0}, "LeftSideBumper", game::SideBumper::Side::LEFT);
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {100.0, 600.0}, BoardActorsStage::ball_item());
    ball->set_linear_velocity({-600.0, 0.0});
    for (int i = 0; i < 30 && ball->get_linear_velocity().x < 0.0; ++i)
        board.physics_frames(1);
    // The ball came in at 600, so more than 700 the other way means the bumper added speed; a
    // plain rebound would not pass.
    EXPECT_GT(ball->get_linear_velocity().x, 700.0);
}

}  // namespace
