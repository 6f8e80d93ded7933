#include "engine/physics/physics_material.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

namespace {

struct MixCase {
    double a;
    double b;
    double bounce;
    double friction;
};

TEST(PhysicsMaterial, MixesBounceByMaxAndFrictionByGeometricMean) {
    const MixCase cases[] = {
        {0.0, 0.0, 0.0, 0.0},
        {0.267, 0.0, 0.267, 0.0},  // a dead peg does not deaden the ball
        {0.0, 0.267, 0.267, 0.0},  // order does not matter
        {0.5, 0.8, 0.8, std::sqrt(0.4)},
        {1.0, 1.0, 1.0, 1.0},
        {1.5, 0.2, 1.0, std::sqrt(0.3)},  // bounce never above 1
        {-0.5, 0.0, 0.0, 0.0},            // nor below 0; negative friction counts as 0
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " with " << c.b);
        EXPECT_DOUBLE_EQ(eng::PhysicsMaterial::mix_bounce(c.a, c.b), c.bounce);
        EXPECT_DOUBLE_EQ(eng::PhysicsMaterial::mix_friction(c.a, c.b), c.friction);
    }
}

// Drops a ball from rest onto a floor and returns its upward speed after the first impact,
// with the impact speed in `impact`.
double rebound_speed(double ball_bounce, double floor_bounce, double drop_height, double* impact,
                     double threshold = eng::PhysicsWorld::DEFAULT_RESTITUTION_THRESHOLD) {
    eng::PhysicsWorld world;
    world.set_restitution_threshold(threshold);
    eng::StaticBodyDef floor;
    floor.position = {0.0, 600.0};
    floor.shapes = {eng::PhysicsShape::box({2000.0, 100.0})};
    floor.bounce = floor_bounce;
    world.create_static_body(floor);
    eng::RigidBodyDef ball;
    ball.position = {0.0, 550.0 - 20.0 - drop_height};
    ball.radius = 20.0;
    ball.bounce = ball_bounce;
    const eng::BodyId id = world.create_rigid_circle(ball);
    double fastest_down = 0.0;
    double fastest_up = 0.0;
    bool touched = false;
    world.set_callbacks(id, {.on_contact_began = [&](const eng::ContactInfo& info) {
                            if (!touched) {
                                fastest_down = info.approach_speed;
                            }
                            touched = true;
                        }});
    for (int i = 0; i < 120; ++i) {
        world.step();
        if (touched) {
            fastest_up = std::max(fastest_up, -world.linear_velocity(id).y);
        }
    }
    *impact = fastest_down;
    return fastest_up;
}

TEST(PhysicsMaterial, ContactsBounceByTheMixedRestitution) {
    struct Case {
        double ball;
        double floor;
        double expected_ratio;
    };
    const Case cases[] = {{0.0, 0.0, 0.0}, {0.5, 0.0, 0.5}, {0.0, 0.8, 0.8}, {1.5, 0.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball " << c.ball << " floor " << c.floor);
        double impact = 0.0;
        const double up = rebound_speed(c.ball, c.floor, 100.0, &impact);
        ASSERT_GT(impact, 700.0);
        EXPECT_NEAR(up / impact, c.expected_ratio, 0.05);
    }
}

TEST(PhysicsMaterial, SlowContactsBelowTheThresholdDoNotBounce) {
    // A 0.2 px drop closes at about 35 px/s, under the 50 px/s threshold.
    double impact = 0.0;
    const double up = rebound_speed(1.0, 1.0, 0.2, &impact);
    EXPECT_LT(impact, eng::PhysicsWorld::DEFAULT_RESTITUTION_THRESHOLD);
    EXPECT_LT(up, 1.0);
    // The threshold is in px/s: at 20 px/s the same drop bounces back.
    EXPECT_GT(rebound_speed(1.0, 1.0, 0.2, &impact, 20.0), 0.8 * impact);
}

TEST(PhysicsMaterial, MaterialWrittenDuringAContactAppliesToIt) {
    // A ball slides on a frictionless floor; giving it grip mid-slide must brake the contact
    // that already exists (Box2D alone would keep the friction the contact was made with).
    eng::PhysicsWorld world;
    world.set_gravity({0.0, 3000.0});
    eng::StaticBodyDef floor;
    floor.position = {0.0, 600.0};
    floor.shapes = {eng::PhysicsShape::box({100000.0, 100.0})};
    floor.friction = 1.0;
    world.create_static_body(floor);
    eng::RigidBodyDef ball;
    ball.position = {0.0, 530.0};
    ball.radius = 20.0;
    ball.friction = 0.0;
    ball.linear_velocity = {600.0, 0.0};
    const eng::BodyId id = world.create_rigid_circle(ball);
    for (int i = 0; i < 30; ++i) {
        world.step();
    }
    ASSERT_EQ(world.colliding_bodies(id).size(), 1u);
    EXPECT_NEAR(world.linear_velocity(id).x, 600.0, 1.0);
    world.set_material(id, {0.0, 1.0});
    for (int i = 0; i < 30; ++i) {
        world.step();
    }
    EXPECT_LT(world.linear_velocity(id).x, 500.0);
    EXPECT_GT(std::abs(world.angular_velocity(id)), 1.0);
}

}  // namespace
