/*
 * Assembles the board's node tree in code and registers factories that make the board and its
 * actors on request. Values from BoardConfig reach pegs and balls through small factory lambdas,
 * which the peg layout and the ball pool use when they make an actor. Pegs are built here, while
 * the bucket row waits until it enters the tree.
 */
#include "game/board/layout/board_scene_builder.h"

#include "engine/scene/scene_registry.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/comet_trail.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/physics_host.h"
#include "game/board/actors/side_bumper.h"
#include "game/board/layout/board_area.h"
#include "game/board/layout/board_rect.h"
#include "game/board/layout/board_wall.h"
#include "game/board/layout/bucket_auto_layout.h"
#include "game/board/layout/peg_auto_layout.h"

namespace game {

std::unique_ptr<PhysicsHost> BoardSceneBuilder::build(const BoardConfig& config) {
    auto board = std::make_unique<PhysicsHost>("Board");
    const double left = 10.0;
    const double right = 710.0;
    // Walls are centred on their node, so shifting by half the thickness puts the inner face on
    // the edge: the left wall sits at x -20 and spans -50 to 10, and the ceiling ends at y 0.
    const double half = WALL_THICKNESS / 2.0;

    auto* walls = board->make_child<eng::Node>("Walls");
    walls->make_child<BoardWall>("LeftWall", eng::Vector2(WALL_THICKNESS, 1400.0))
        ->set_position({left - half, 640.0});
    walls->make_child<BoardWall>("RightWall", eng::Vector2(WALL_THICKNESS, 1400.0))
        ->set_position({right + half, 640.0});
    walls->make_child<BoardWall>("Ceiling", eng::Vector2(800.0, WALL_THICKNESS))
        ->set_position({360.0, -half});

    auto* pegs = board->make_child<PegAutoLayout>("PegsContainer");
    const double margin = config.peg_hit_area_margin;
    // The margin is captured by value because the layout keeps this factory and may call it again
    // on a rebuild, when `config` may be gone.
    pegs->slot_scene = [margin]() {
        auto peg = std::make_unique<Peg>();
        peg->hit_area_margin = margin;
        return peg;
    };
    // Must follow the slot_scene assignment, or the pegs would be plain ones without the
    // configured margin. The explicit call is needed because the layout builds nothing on entering
    // the tree in play mode.
    pegs->rebuild_pegs();

    board->make_child<eng::Node>("BallsContainer");
    board->make_child<eng::Node>("WorldVfxLayer")->set_z_index(4);
    board->make_child<BoardArea>("BallReturnArea", eng::Vector2(900.0, 120.0))->set_position({360.0, 1230.0});
    board->make_child<BucketAutoLayout>("BucketsContainer");
    // The bar covers y 1086 to 1090, ending where the buckets' top edge begins (centre 1120 minus
    // half of 60).
    board
        ->make_child<BoardRect>("SlotRimBar", eng::Vector2(right - left, 4.0),
                                eng::Color(0.2f, 0.16f, 0.12f, 1.0f))
        ->set_position({left, 1086.0});
    // Alpha 0 keeps the area invisible; it exists for its rectangle, x 84 to 636, centred on 360.
    board->make_child<BoardRect>("DropArea", eng::Vector2(552.0, 120.0), eng::Color(1.0f, 1.0f, 1.0f, 0.0f))
        ->set_position({84.0, 100.0});

    auto* pool = board->make_child<BallPool>("BallPool");
    const double radius = config.ball_collision_radius;
    pool->scene = [radius]() {
        auto ball = std::make_unique<Ball>();
        ball->collision_radius = radius;
        return ball;
    };

    board->make_child<SideBumper>("LeftSideBumper", SideBumper::Side::LEFT)
        ->set_position({left + SideBumper::BUMPER_SIZE, SIDE_BUMPER_Y});
    board->make_child<SideBumper>("RightSideBumper", SideBumper::Side::RIGHT)
        ->set_position({right - SideBumper::BUMPER_SIZE, SIDE_BUMPER_Y});
    return board;
}

bool BoardSceneBuilder::register_board_scenes(eng::SceneRegistry& registry) {
    // Read once and copied into the lambdas, so scenes made later share these values without
    // reading the file again.
    const BoardConfig config = BoardConfig::load();
    bool ok = registry.register_scene(BOARD_SCENE_PATH,
                                      [config]() -> std::unique_ptr<eng::Node> { return build(config); });
    // The call stands before `&& ok` so that short-circuiting cannot skip it: a taken path makes
    // the result false, but the remaining scenes are still registered.
    ok = registry.register_scene(BALL_SCENE_PATH, [config]() -> std::unique_ptr<eng::Node> {
        auto ball = std::make_unique<Ball>();
        ball->collision_radius = config.ball_collision_radius;
        return ball;
    }) && ok;
    ok = registry.register_scene(COMET_TRAIL_SCENE_PATH, []() -> std::unique_ptr<eng::Node> {
        return std::make_unique<CometTrail>();
    }) && ok;
    ok = registry.register_scene(PEG_SCENE_PATH, [config]() -> std::unique_ptr<eng::Node> {
        auto peg = std::make_unique<Peg>();
        peg->hit_area_margin = config.peg_hit_area_margin;
        return peg;
    }) && ok;
    ok = registry.register_scene(BUCKET_SCENE_PATH, []() -> std::unique_ptr<eng::Node> {
        return std::make_unique<Bucket>();
    }) && ok;
    return ok;
}

}  // namespace game
