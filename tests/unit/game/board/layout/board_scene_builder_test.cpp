/*
 * Builds a complete board from a default BoardConfig, puts it on a stage and steps physics and
 * frames by hand to check node lookup, ball landings and drawing. The BuiltBoard fixture hands
 * each peg a recording board, so hits and landings raised by the actors end up in `links`, where a
 * test can count them. The BoardConfig tests at the end need no stage: they parse a text or load
 * the shipped file and check the ranges and fallbacks.
 */
#include "game/board/layout/board_scene_builder.h"

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/scene/stage.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/physics_host.h"
#include "game/board/actors/side_bumper.h"
#include "game/board/layout/board_area.h"
#include "game/board/layout/board_config.h"
#include "tests/support/board_actors_fixture.h"
#include "tests/support/log_capture.h"

namespace {

struct BuiltBoard : ::testing::Test {
    eng::Stage stage;
    game::PhysicsHost* board = nullptr;
    test::BoardActorsRecordingBoard links;

    void SetUp() override {
        // The stage's tree takes the built board; `board` is a plain pointer into that tree and is
        // good for as long as the stage lives.
        board = stage.get_root()->add(game::BoardSceneBuilder::build(game::BoardConfig{}));
        for (const auto& child : board->get_node("PegsContainer")->get_children()) {
            auto* peg = dynamic_cast<game::Peg*>(child.get());
            peg->set_board(&links);
            peg->refresh();  // hands the board to the slot's item, as the field controller does
        }
    }
};

TEST_F(BuiltBoard, HasTheNodesThePlayScreenLooksUp) {
    for (const char* path :
         {"Walls", "PegsContainer", "BallsContainer", "WorldVfxLayer", "BallReturnArea", "BucketsContainer",
          "SlotRimBar", "DropArea", "BallPool", "LeftSideBumper", "RightSideBumper"}) {
        EXPECT_NE(board->get_node_or_null(path), nullptr) << path;
    }
    EXPECT_EQ(board->get_node("PegsContainer")->get_child_count(), 27);
    EXPECT_EQ(board->get_node("BucketsContainer")->get_child_count(), 10);
    // The pool's total is fixed by the build: 12 balls exist before any is dropped.
    EXPECT_EQ(dynamic_cast<game::BallPool*>(board->get_node("BallPool"))->get_total_count(), 12);
}

// Follows five balls from above the pegs down to the return area, with landings counted twice
// over: by the buckets' signals and by the recording board.
TEST_F(BuiltBoard, DroppedBallsHitPegsAndLandExactlyOnce) {
    auto* pool = dynamic_cast<game::BallPool*>(board->get_node("BallPool"));
    eng::Node* balls = board->get_node("BallsContainer");
    int landings = 0;
    for (const auto& child : board->get_node("BucketsContainer")->get_children()) {
        dynamic_cast<game::Bucket*>(child.get())->ball_landed.connect([&](game::Ball*, game::Bucket*) {
            ++landings;
        });
    }
    int returned = 0;
    dynamic_cast<game::BoardArea*>(board->get_node("BallReturnArea"))
        ->body_entered.connect([&](eng::Node* node) {
            // The area reports whatever node enters it; the cast lets balls alone count towards
            // the five.
            if (auto* ball = dynamic_cast<game::Ball*>(node)) {
                pool->return_item(ball);
                ++returned;
            }
        });
    // PegAutoLayout's default top row runs from x 140 to x 580 at y 560, so balls released at y
    // 160 near those columns fall onto pegs.
    const double starts[] = {140.0, 250.0, 361.0, 470.0, 585.0};
    for (double x : starts) {
        game::Ball* ball = pool->get_first_available("ball.standard", "test");
        ASSERT_NE(ball, nullptr);
        ball->reparent(balls, true);
        test::BoardActorsStage::drop(*ball, {x, 160.0}, test::BoardActorsStage::ball_item(), &links);
    }
    // The loop stops at the fifth return, or after 3600 steps, so a stuck ball fails the count
    // below instead of hanging the test.
    for (int frame = 0; frame < 120 * 30 && returned < 5; ++frame)
        stage.process_physics(eng::Stage::PHYSICS_STEP);
    EXPECT_EQ(returned, 5) << "every ball reaches the return area below the buckets";
    EXPECT_EQ(landings, 5);
    EXPECT_EQ(links.runtime.landings.size(), 5u);
    // A lower bound, since one ball may bounce off several pegs on its way down.
    EXPECT_GE(links.runtime.hits.size(), 5u) << "balls dropped over the top row's pegs hit them";
}

TEST_F(BuiltBoard, EveryNodeRecordsItsDrawingWithBallsInPlay) {
    auto* pool = dynamic_cast<game::BallPool*>(board->get_node("BallPool"));
    for (const char* id : {"ball.comet", "ball.bucket_beacon", "ball.standard"}) {
        game::Ball* ball = pool->get_first_available();
        auto item = test::BoardActorsStage::ball_item(id);
        // The standard ball alone is marked 3D, so the drawing pass meets both kinds of ball.
        item->is_3d = std::string(id) == "ball.standard";
        test::BoardActorsStage::drop(*ball, {300.0, 200.0}, item, &links);
    }
    for (int i = 0; i < 30; ++i) {
        stage.process_physics(eng::Stage::PHYSICS_STEP);
        stage.process_frame(1.0 / 60.0);
    }
    eng::DrawList list;
    size_t drawn = 0;
    for (eng::ObjectId id : stage.tree_order()) {
        // The stage lists ids, so each is resolved here; one that is not a node, or is hidden, is
        // passed over.
        if (auto* node = eng::object_cast<eng::Node>(id); node != nullptr && node->is_visible_on_stage()) {
            list.set_transform(node->get_global_transform());
            node->draw(list);
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 100u);
    EXPECT_GT(list.command_count(), 0u);
}

// A radius of 40 comes down to the upper bound 20 and a margin of 1 goes up to the lower bound 2.
// The unclosed table header in the second text cannot be parsed, so the radius is the default 18
// and the failure is logged under the name given to parse.
TEST(BoardConfig, ValuesAreClampedToTheirRangesAndBadTextKeepsDefaults) {
    game::BoardConfig c =
        game::BoardConfig::parse("[ball]\ncollision_radius = 40\n[peg]\nhit_area_margin = 1\n", "t");
    EXPECT_DOUBLE_EQ(c.ball_collision_radius, 20.0);
    EXPECT_DOUBLE_EQ(c.peg_hit_area_margin, 2.0);
    test::ScopedLogCapture log;
    c = game::BoardConfig::parse("[ball\n", "broken.toml");
    EXPECT_DOUBLE_EQ(c.ball_collision_radius, 18.0);
    EXPECT_TRUE(log.contains("BoardConfig: cannot parse broken.toml"));
}

// Checks ranges rather than exact numbers, so the shipped values can be retuned within them.
TEST(BoardConfig, ShippedFileChoosesValuesInsideTheRanges) {
    const game::BoardConfig c = game::BoardConfig::load();
    EXPECT_GE(c.ball_collision_radius, 16.0);
    EXPECT_LE(c.ball_collision_radius, 20.0);
    EXPECT_GE(c.peg_hit_area_margin, 2.0);
    EXPECT_LE(c.peg_hit_area_margin, 4.0);
}

}  // namespace
