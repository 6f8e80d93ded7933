#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"

namespace test {

/// The board's physical furniture in its 720 x 1280 design space, built into a given world:
/// thick side walls and a floor, 27 pegs in rows of 5, 6, 5, 6, 5 (each a solid circle with a
/// larger hit area), 9 dividers and 10 bucket areas along the bottom. Shared by the physics
/// tests and the physics benchmark so both measure the same geometry.
struct PhysicsBoardFixture {
    static constexpr double PEG_RADIUS = 15.3;
    static constexpr double PEG_HIT_RADIUS = 19.0;
    static constexpr double BALL_RADIUS = 20.0;
    static constexpr double LEFT_X = 10.0;
    static constexpr double RIGHT_X = 710.0;
    static constexpr double BUCKET_Y = 1120.0;
    static constexpr double BUCKET_WIDTH = 70.0;
    static constexpr double BUCKET_HEIGHT = 60.0;
    static constexpr int BUCKET_COUNT = 10;
    static constexpr double DROP_Y = 120.0;

    explicit PhysicsBoardFixture(eng::PhysicsWorld& world_) : world(world_) {
        const double wall_height = 1400.0;
        add_static({LEFT_X - 30.0, 640.0}, eng::PhysicsShape::box({60.0, wall_height}), walls);
        add_static({RIGHT_X + 30.0, 640.0}, eng::PhysicsShape::box({60.0, wall_height}), walls);
        add_static({360.0, BUCKET_Y + BUCKET_HEIGHT / 2.0 + 30.0}, eng::PhysicsShape::box({800.0, 60.0}),
                   walls);
        for (const eng::Vector2& at : peg_positions()) {
            add_static(at, eng::PhysicsShape::circle(PEG_RADIUS), pegs);
            eng::StaticBodyDef area;
            area.position = at;
            area.shapes = {eng::PhysicsShape::circle(PEG_HIT_RADIUS)};
            peg_areas.push_back(world.create_area(area));
        }
        const double bar_height = BUCKET_HEIGHT + 40.0;
        const double bar_y = BUCKET_Y - BUCKET_HEIGHT / 2.0 - 38.0 + bar_height / 2.0;
        for (int i = 1; i < BUCKET_COUNT; ++i) {
            add_static({LEFT_X + i * BUCKET_WIDTH, bar_y}, eng::PhysicsShape::capsule(4.0, bar_height),
                       dividers);
        }
        for (int i = 0; i < BUCKET_COUNT; ++i) {
            eng::StaticBodyDef area;
            area.position = {LEFT_X + BUCKET_WIDTH / 2.0 + i * BUCKET_WIDTH, BUCKET_Y};
            area.shapes = {eng::PhysicsShape::box({BUCKET_WIDTH, BUCKET_HEIGHT})};
            buckets.push_back(world.create_area(area));
        }
    }

    /// Slot order: rows from the top, left to right; rows at y 560..960, 110 px apart.
    static std::vector<eng::Vector2> peg_positions() {
        std::vector<eng::Vector2> out;
        const int rows[] = {5, 6, 5, 6, 5};
        for (int r = 0; r < 5; ++r) {
            for (int k = 0; k < rows[r]; ++k) {
                out.push_back({360.0 - (rows[r] - 1) * 110.0 / 2.0 + k * 110.0, 960.0 - (4 - r) * 100.0});
            }
        }
        return out;
    }

    static eng::RigidBodyDef ball_def(eng::Vector2 at) {
        eng::RigidBodyDef def;
        def.position = at;
        def.radius = BALL_RADIUS;
        def.mass = 1.3;
        def.bounce = 0.267;
        def.friction = 1.0;
        def.bullet = true;
        return def;
    }

    eng::BodyId drop_ball(double x, double y = DROP_Y) { return world.create_rigid_circle(ball_def({x, y})); }

    eng::PhysicsWorld& world;
    std::vector<eng::BodyId> walls;
    std::vector<eng::BodyId> pegs;
    std::vector<eng::BodyId> peg_areas;
    std::vector<eng::BodyId> dividers;
    std::vector<eng::BodyId> buckets;

private:
    void add_static(eng::Vector2 at, eng::PhysicsShape shape, std::vector<eng::BodyId>& into) {
        eng::StaticBodyDef def;
        def.position = at;
        def.shapes = {std::move(shape)};
        def.friction = 0.4;
        into.push_back(world.create_static_body(def));
    }
};

}  // namespace test
