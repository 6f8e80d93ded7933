/*
 * Drives a pixel-based physics world through its public calls and checks what bodies do and what
 * their callbacks are told. Most tests follow one pattern: create bodies from small helper
 * definitions, attach a counter object as callbacks, step the world, then compare positions,
 * counts and lists. Callbacks arrive while a step runs, so nothing is reported until the world is
 * stepped. Bodies are named by handles that go stale when the body is destroyed, even if its slot
 * is taken again. The expected numbers follow from a gravity of 3000 px/s², a step of 1/120 s and
 * y growing downward.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/physics_board_fixture.h"

namespace {

using eng::BodyId;
using eng::PhysicsShape;
using eng::PhysicsWorld;
using eng::Vector2;

// The fields not set here keep the definition's defaults, which the tests rely on for layer, mask
// and gravity scale.
eng::RigidBodyDef ball_at(Vector2 at, double radius = 20.0) {
    eng::RigidBodyDef def;
    def.position = at;
    def.radius = radius;
    return def;
}

BodyId add_static(PhysicsWorld& world, Vector2 at, PhysicsShape shape) {
    eng::StaticBodyDef def;
    def.position = at;
    def.shapes = {std::move(shape)};
    return world.create_static_body(def);
}

BodyId add_area(PhysicsWorld& world, Vector2 at, std::vector<PhysicsShape> shapes) {
    eng::StaticBodyDef def;
    def.position = at;
    def.shapes = std::move(shapes);
    return world.create_area(def);
}

// The default step is 1/120 s, so 60 steps are half a second, in which a ball falls freely from
// rest by about 381 px.
void run(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) {
        world.step();
    }
}

// Counts what one body is told.
struct Reports {
    int began = 0;
    int ended = 0;
    int entered = 0;
    int exited = 0;
    std::vector<eng::ContactInfo> contacts;
    std::vector<BodyId> entered_ids;
    std::vector<BodyId> exited_ids;

    // The callbacks hold a pointer to this object, so it must stay where it is and alive for as
    // long as the world may step with them. In the tests it is a local that is not moved or copied
    // after this call.
    eng::BodyCallbacks callbacks() {
        return {
            .on_contact_began =
                [this](const eng::ContactInfo& info) {
                    ++began;
                    contacts.push_back(info);
                },
            .on_contact_ended = [this](BodyId) { ++ended; },
            .on_body_entered =
                [this](BodyId other) {
                    ++entered;
                    entered_ids.push_back(other);
                },
            .on_body_exited =
                [this](BodyId other) {
                    ++exited;
                    exited_ids.push_back(other);
                },
        };
    }
};

TEST(PhysicsWorld, FallsUnderScaledGravityInPixels) {
    for (double scale : {0.0, 0.5, 1.0, 2.0}) {
        SCOPED_TRACE(scale);
        PhysicsWorld world;
        eng::RigidBodyDef def = ball_at({100.0, 0.0});
        def.gravity_scale = scale;
        const BodyId ball = world.create_rigid_circle(def);
        run(world, 120);
        // Semi-implicit Euler: v after n steps is n*g*dt; y is g*dt^2 * n(n+1)/2.
        const double g = 3000.0 * scale;
        EXPECT_NEAR(world.linear_velocity(ball).y, g, 0.5);
        // At scale 1 this is 3000 / 14400 * 7260 = 1512.5 px. The exact integral would give 1500,
        // so the tolerance of 0.5 also pins the integration order.
        EXPECT_NEAR(world.position(ball).y, g * (1.0 / 14400.0) * 120.0 * 121.0 / 2.0, 0.5);
        EXPECT_NEAR(world.position(ball).x, 100.0, 1e-4);
    }
}

TEST(PhysicsWorld, StaleHandlesResolveToNothing) {
    PhysicsWorld world;
    const BodyId first = world.create_rigid_circle(ball_at({0.0, 0.0}));
    world.set_user_data(first, 42);
    world.destroy_body(first);
    const BodyId second = world.create_rigid_circle(ball_at({5.0, 5.0}));
    // The checks below mean something only if both handles share an index. Then whatever else is
    // in the handle has to tell the old body from the new one.
    ASSERT_EQ(second.index, first.index) << "the slot is reused";

    EXPECT_FALSE(world.is_alive(first));
    EXPECT_TRUE(world.is_alive(second));
    // Reads through a stale handle give neutral values and writes return false. None of them may
    // reach the new body in the slot, which is why its position and frozen state are checked
    // afterwards.
    EXPECT_EQ(world.kind(first), PhysicsWorld::Kind::NONE);
    EXPECT_EQ(world.user_data(first), 0);
    EXPECT_FALSE(world.set_linear_velocity(first, {1.0, 1.0}));
    EXPECT_FALSE(world.set_transform(first, {9.0, 9.0}, 0.0));
    EXPECT_FALSE(world.set_frozen(first, true));
    EXPECT_NEAR(world.position(second).x, 5.0, 1e-5);
    // The reused slot's body is not the stale id's: its place is not handed out for it.
    Vector2 found{-1.0, -1.0};
    // On failure the output must be left alone, so it starts with a value that no body here has.
    EXPECT_FALSE(world.find_position(first, found));
    EXPECT_EQ(found, Vector2(-1.0, -1.0));
    EXPECT_FALSE(world.find_position(BodyId{}, found));
    ASSERT_TRUE(world.find_position(second, found));
    EXPECT_EQ(found, world.position(second));
    EXPECT_FALSE(world.is_frozen(second));
    world.destroy_body(first);  // harmless twice
    EXPECT_EQ(world.body_count(), 1);
    EXPECT_FALSE(world.is_alive(BodyId{}));
}

TEST(PhysicsWorld, RefusesUnusableBodiesWithAWarning) {
    struct Case {
        const char* name;
        // Each case is a function taking the world, so that every refusal runs in a fresh one and
        // the body count of 0 holds for that case alone.
        std::function<BodyId(PhysicsWorld&)> make;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"zero radius",
         [](PhysicsWorld& w) {
             return w.create_rigid_circle(ball_at({0, 0}, 0.0));
         }},
        {"negative mass",
         [](PhysicsWorld& w) {
             auto d = ball_at({0, 0});
             d.mass = -1.0;
             return w.create_rigid_circle(d);
         }},
        {"nan position",
         [nan](PhysicsWorld& w) {
             return w.create_rigid_circle(ball_at({nan, 0}));
         }},
        {"no shapes", [](PhysicsWorld& w) { return w.create_static_body({}); }},
        {"flat box",
         [](PhysicsWorld& w) {
             return add_static(w, {0, 0}, PhysicsShape::box({100.0, 0.0}));
         }},
        {"concave polygon",
         [](PhysicsWorld& w) {
             // The point (10, 10) lies inside the triangle of the other three, which makes the
             // outline concave. Accepting its hull instead would quietly give a larger shape.
             return add_static(w, {0, 0}, PhysicsShape::polygon({{0, 0}, {40, 0}, {10, 10}, {0, 40}}));
         }},
        {"collinear polygon",
         [](PhysicsWorld& w) {
             return add_static(w, {0, 0}, PhysicsShape::polygon({{0, 0}, {10, 0}, {20, 0}}));
         }},
        {"nine points",
         [](PhysicsWorld& w) {
             std::vector<Vector2> points;
             // A regular nine-sided outline is convex and well formed, so the number of points is
             // the sole reason to refuse it. Box2D polygons hold at most eight.
             for (int i = 0; i < 9; ++i)
                 points.push_back(Vector2::from_angle(i * eng::TAU / 9) * 30.0);
             return add_static(w, {0, 0}, PhysicsShape::polygon(points));
         }},
        {"area with zero circle",
         [](PhysicsWorld& w) {
             return add_area(w, {0, 0}, {PhysicsShape::circle(0.0)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        test::ScopedLogCapture log;
        const BodyId id = c.make(world);
        EXPECT_TRUE(id.is_null());
        EXPECT_EQ(world.body_count(), 0);
        // One refusal gives exactly one line.
        ASSERT_EQ(log.lines.size(), 1u);
        // rfind with a start of 0 can match at the beginning only, so this is a prefix test.
        EXPECT_EQ(log.lines[0].rfind("PhysicsWorld: ", 0), 0u);
    }
    // Both windings of a convex outline are fine.
    PhysicsWorld world;
    EXPECT_FALSE(add_static(world, {0, 0}, PhysicsShape::polygon({{-40, -40}, {0, 0}, {-40, 40}})).is_null());
    EXPECT_FALSE(add_static(world, {0, 0}, PhysicsShape::polygon({{40, -40}, {0, 0}, {40, 40}})).is_null());
}

TEST(PhysicsWorld, ReportsAContactBeginOncePerPairWithImpactDetails) {
    PhysicsWorld world;
    // A capsule is three Box2D shapes; a ball landing where two meet is still one touch.
    const BodyId post = add_static(world, {0.0, 300.0}, PhysicsShape::capsule(10.0, 100.0));
    // The ball comes down half a pixel off the axis, close to where the cap's shapes meet.
    const BodyId ball = world.create_rigid_circle(ball_at({0.5, 0.0}));
    Reports ball_reports;
    Reports post_reports;
    world.set_callbacks(ball, ball_reports.callbacks());
    world.set_callbacks(post, post_reports.callbacks());
    double speed_before = 0.0;
    // The position limit ends the loop if the ball misses, so a failure shows up in the assertion
    // below instead of as a hang.
    while (ball_reports.began == 0 && world.position(ball).y < 400.0) {
        // Taken before the step, because after the impact the velocity has already been changed by
        // the contact.
        speed_before = world.linear_velocity(ball).y;
        world.step();
    }
    ASSERT_EQ(ball_reports.began, 1);
    ASSERT_EQ(post_reports.began, 1);
    const eng::ContactInfo& hit = ball_reports.contacts[0];
    EXPECT_EQ(hit.self, ball);
    EXPECT_EQ(hit.other, post);
    // The capsule is 100 px long including its caps and centred at y 300, so its top is at 300 -
    // 50 = 250.
    EXPECT_NEAR(hit.point.y, 250.0, 2.0);  // top of the capsule's cap
    EXPECT_NEAR(hit.normal.x, 0.0, 0.05);
    EXPECT_NEAR(hit.normal.y, -1.0, 0.01);  // from the post toward the ball
    EXPECT_GT(hit.approach_speed, speed_before * 0.95);
    const eng::ContactInfo& seen_by_post = post_reports.contacts[0];
    EXPECT_EQ(seen_by_post.other, ball);
    // Each side gets the normal from its own point of view, so the sign flips while the approach
    // speed stays the same.
    EXPECT_NEAR(seen_by_post.normal.y, 1.0, 0.01);
    EXPECT_NEAR(seen_by_post.approach_speed, hit.approach_speed, 1e-9);
    EXPECT_EQ(world.colliding_bodies(ball), std::vector<BodyId>{post});
    EXPECT_EQ(world.colliding_bodies(post), std::vector<BodyId>{ball});
    EXPECT_EQ(ball_reports.ended, 0);
}

TEST(PhysicsWorld, CollidingBodiesListTouchesInTheOrderTheyBegan) {
    PhysicsWorld world;
    const BodyId floor = add_static(world, {0.0, 200.0}, PhysicsShape::box({400.0, 40.0}));
    const BodyId bottom = world.create_rigid_circle(ball_at({0.0, 150.0}));
    // The floor's top is at 180, so the ball touches at y 160. The 10 px drop takes about ten
    // steps, and the floor contact is there before the second ball exists.
    run(world, 10);
    const BodyId top = world.create_rigid_circle(ball_at({0.0, 60.0}));
    // The upper ball touches when the centres are 40 px apart, near y 120. Falling 60 px takes
    // about 24 steps, so 30 are enough.
    run(world, 30);
    EXPECT_EQ(world.colliding_bodies(bottom), (std::vector<BodyId>{floor, top}));
    EXPECT_EQ(world.colliding_bodies(top), std::vector<BodyId>{bottom});
    world.destroy_body(floor);
    world.step();
    EXPECT_EQ(world.colliding_bodies(bottom), std::vector<BodyId>{top}) << "a destroyed body is no touch";
}

TEST(PhysicsWorld, AreaReportsEachEntryOnceAndEachExit) {
    PhysicsWorld world;
    // Two overlapping shapes: one area, one entry.
    const BodyId area = add_area(world, {0.0, 200.0},
                                 {PhysicsShape::circle(30.0), PhysicsShape::box({40.0, 40.0}, {0.0, 10.0})});
    const BodyId ball = world.create_rigid_circle(ball_at({0.0, 0.0}, 10.0));
    Reports reports;
    world.set_callbacks(area, reports.callbacks());
    // The ball would be near y 381 after these steps, well past the area's lower edge at 230, so
    // both the entry and the exit lie behind it.
    run(world, 60);
    ASSERT_GT(world.position(ball).y, 300.0);
    EXPECT_EQ(reports.entered, 1);
    EXPECT_EQ(reports.exited, 1);
    EXPECT_EQ(reports.entered_ids, std::vector<BodyId>{ball});
    EXPECT_TRUE(world.overlapping_bodies(area).empty());

    // The same ball coming back is a new entry.
    world.set_transform(ball, {0.0, 0.0}, 0.0);
    // The teleport does not clear the speed gathered so far. Without this the second fall would
    // not start from rest.
    world.set_linear_velocity(ball, {});
    // 40 steps take the ball about 171 px down. With its radius of 10 it then overlaps the circle,
    // whose top is at 170, and has not left it.
    run(world, 40);
    EXPECT_EQ(reports.entered, 2);
    EXPECT_EQ(world.overlapping_bodies(area), std::vector<BodyId>{ball});
    EXPECT_TRUE(world.colliding_bodies(ball).empty()) << "an area is no solid contact";
}

TEST(PhysicsWorld, FrozenBallKeepsItsOverlapAndDoesNotEnterAgain) {
    PhysicsWorld world;
    const BodyId area = add_area(world, {0.0, 200.0}, {PhysicsShape::circle(60.0)});
    const BodyId ball = world.create_rigid_circle(ball_at({0.0, 100.0}, 10.0));
    Reports reports;
    world.set_callbacks(area, reports.callbacks());
    // Stops at the step that reports the entry, so the ball is frozen while it overlaps the area.
    while (reports.entered == 0) {
        world.step();
    }
    const Vector2 held = world.position(ball);
    const Vector2 velocity = world.linear_velocity(ball);

    ASSERT_TRUE(world.set_frozen(ball, true));
    // Frozen and sleeping are separate settings. The test first holds the ball with both and then
    // wakes it with the freeze still on.
    ASSERT_TRUE(world.set_sleeping(ball, true));
    run(world, 240);
    EXPECT_EQ(world.position(ball), held);
    // A frozen ball reads as having no velocity, so the caller has to save it beforehand, as done
    // above.
    EXPECT_EQ(world.linear_velocity(ball), Vector2());
    ASSERT_TRUE(world.set_sleeping(ball, false));
    run(world, 60);
    EXPECT_EQ(world.position(ball), held) << "awake but frozen still holds";
    // A velocity written during the freeze does not move the ball. It is stored and takes effect
    // when the freeze ends.
    world.set_linear_velocity(ball, velocity);  // kept for the thaw
    ASSERT_TRUE(world.set_frozen(ball, false));
    EXPECT_EQ(world.linear_velocity(ball), velocity);
    // Freezing must not leave a changed gravity scale behind, or the ball would float after the
    // thaw.
    EXPECT_EQ(world.gravity_scale(ball), 1.0);
    run(world, 60);
    // Still one entry: the overlap lasted through freeze, sleep and thaw, and ended just once when
    // the ball fell out.
    EXPECT_EQ(reports.entered, 1);
    EXPECT_EQ(reports.exited, 1);
    EXPECT_GT(world.position(ball).y, 300.0);
}

TEST(PhysicsWorld, FrozenBallIsNotPushedByOthers) {
    PhysicsWorld world;
    const BodyId still = world.create_rigid_circle(ball_at({0.0, 300.0}));
    world.set_frozen(still, true);
    // The 5 px offset makes the falling ball slide off to the side. Dead centre it could come to
    // rest on top of the frozen one.
    const BodyId falling = world.create_rigid_circle(ball_at({5.0, 0.0}));
    Reports reports;
    world.set_callbacks(still, reports.callbacks());
    run(world, 120);
    EXPECT_GE(reports.began, 1);
    EXPECT_EQ(world.position(still), Vector2(0.0, 300.0));
    EXPECT_GT(world.position(falling).y, 300.0) << "the falling ball slid off and went on";
}

TEST(PhysicsWorld, FrozenBodiesHoldWhileOthersAreFreedAndTheirPlacesTakenAgain) {
    PhysicsWorld world;
    const BodyId first = world.create_rigid_circle(ball_at({0.0, 0.0}));
    const BodyId second = world.create_rigid_circle(ball_at({100.0, 0.0}));
    world.set_frozen(first, true);
    world.set_frozen(second, true);
    // Destroying a frozen body must drop its hold along with it. Otherwise the newcomer in the
    // same slot would be held, or the hold on the second body could be lost.
    world.destroy_body(first);
    const BodyId newcomer = world.create_rigid_circle(ball_at({200.0, 0.0}));
    ASSERT_EQ(newcomer.index, first.index) << "the freed place is taken again";
    run(world, 60);
    EXPECT_EQ(world.position(second), Vector2(100.0, 0.0));
    EXPECT_GT(world.position(newcomer).y, 0.0) << "a new body where a frozen one was falls";

    world.set_frozen(newcomer, true);
    const Vector2 held = world.position(newcomer);
    // Thawing one body must not release the other, although the first hold was removed and a new
    // one added in between.
    world.set_frozen(second, false);
    run(world, 60);
    EXPECT_EQ(world.position(newcomer), held);
    EXPECT_GT(world.position(second).y, 0.0) << "thawed, it falls";
}

TEST(PhysicsWorld, LayerAndMaskRuleDecidesWhoTouches) {
    struct Case {
        uint32_t ball_layer, ball_mask, floor_layer, floor_mask;
        bool touches;
    };
    // Two bodies touch when either one's mask contains a layer of the other, so one match is
    // enough. The last case uses the highest bit, which a signed or narrower layer type would
    // spoil.
    const Case cases[] = {
        {1, 1, 1, 1, true},
        {1, 0, 0, 1, true},   // the floor's mask sees the ball's layer
        {0, 2, 2, 0, true},   // the ball's mask sees the floor's layer
        {1, 2, 1, 2, false},  // neither mask sees the other's layer
        {0, 0, 1, 1, false},  // a pooled ball touches nothing
        {0x80000000u, 0, 0, 0x80000000u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.ball_layer << "/" << c.ball_mask << " vs " << c.floor_layer << "/" << c.floor_mask);
        PhysicsWorld world;
        eng::StaticBodyDef floor;
        floor.position = {0.0, 200.0};
        floor.shapes = {PhysicsShape::box({400.0, 40.0})};
        floor.collision_layer = c.floor_layer;
        floor.collision_mask = c.floor_mask;
        world.create_static_body(floor);
        eng::RigidBodyDef def = ball_at({0.0, 0.0});
        def.collision_layer = c.ball_layer;
        def.collision_mask = c.ball_mask;
        const BodyId ball = world.create_rigid_circle(def);
        run(world, 60);
        // A ball that lands rests at 200 - 20 - 20 = 160, while one that passes through is near
        // 381, so y 200 separates the two cleanly.
        EXPECT_EQ(world.position(ball).y < 200.0, c.touches);
    }
}

TEST(PhysicsWorld, ChangingFiltersAtRunTimeEndsAndRestoresContacts) {
    PhysicsWorld world;
    const BodyId floor = add_static(world, {0.0, 200.0}, PhysicsShape::box({400.0, 40.0}));
    const BodyId area = add_area(world, {0.0, 150.0}, {PhysicsShape::circle(50.0)});
    // The ball settles at y 160, which touches the floor and still overlaps the area circle
    // reaching from 100 to 200.
    const BodyId ball = world.create_rigid_circle(ball_at({0.0, 100.0}));
    Reports ball_reports;
    Reports area_reports;
    world.set_callbacks(ball, ball_reports.callbacks());
    world.set_callbacks(area, area_reports.callbacks());
    run(world, 60);
    ASSERT_EQ(world.colliding_bodies(ball), std::vector<BodyId>{floor});
    ASSERT_EQ(area_reports.entered, 1);

    // Taking the ball's layer and mask away, as the pool does, ends both at the next step.
    world.set_frozen(ball, true);
    world.set_collision_layer(ball, 0);
    world.set_collision_mask(ball, 0);
    world.step();
    EXPECT_EQ(ball_reports.ended, 1);
    EXPECT_EQ(area_reports.exited, 1);
    EXPECT_TRUE(world.colliding_bodies(ball).empty());
    // Giving them back makes it a new entry, unlike a freeze.
    world.set_collision_layer(ball, 1);
    world.set_collision_mask(ball, 1);
    world.set_frozen(ball, false);
    world.set_sleeping(ball, false);
    world.step();
    EXPECT_EQ(area_reports.entered, 2);
    EXPECT_EQ(ball_reports.began, 2);

    // Disabled shapes are off for everyone, and the ball then falls through.
    world.set_shapes_disabled(floor, true);
    run(world, 60);
    EXPECT_GT(world.position(ball).y, 250.0);
    EXPECT_TRUE(world.are_shapes_disabled(floor));
}

TEST(PhysicsWorld, CollisionExceptionsPassThroughOnlyTheNamedPair) {
    PhysicsWorld world;
    const BodyId upper = add_static(world, {0.0, 200.0}, PhysicsShape::box({400.0, 40.0}));
    const BodyId lower = add_static(world, {0.0, 400.0}, PhysicsShape::box({400.0, 40.0}));
    const BodyId hit_area = add_area(world, {0.0, 200.0}, {PhysicsShape::circle(30.0)});
    const BodyId ball = world.create_rigid_circle(ball_at({0.0, 0.0}));
    const BodyId other_ball = world.create_rigid_circle(ball_at({100.0, 0.0}));
    Reports area_reports;
    world.set_callbacks(hit_area, area_reports.callbacks());
    ASSERT_TRUE(world.add_collision_exception(ball, upper));
    // The pair has no direction. Adding it a second time the other way round succeeds, but is not
    // counted twice, so the single removal further down is enough.
    ASSERT_TRUE(world.add_collision_exception(upper, ball));  // once is once
    EXPECT_TRUE(world.has_collision_exception(upper, ball));
    // A body cannot be an exception to itself.
    EXPECT_FALSE(world.add_collision_exception(ball, ball));
    run(world, 90);
    // The lower floor is centred at 400 with a half height of 20, so a ball of radius 20 rests at
    // 360. The other ball has no exception and stops on the upper floor at 160.
    EXPECT_NEAR(world.position(ball).y, 360.0, 2.0) << "through the upper floor, onto the lower";
    EXPECT_NEAR(world.position(other_ball).y, 160.0, 2.0);
    EXPECT_EQ(area_reports.entered, 1) << "an exception hides nothing from areas";

    // An exception removed while overlapping: the pair is found again at the next step.
    world.set_transform(ball, {0.0, 200.0}, 0.0);
    world.set_linear_velocity(ball, {});
    ASSERT_TRUE(world.remove_collision_exception(upper, ball));
    world.step();
    EXPECT_EQ(world.colliding_bodies(ball), std::vector<BodyId>{upper});

    // Destroying one side forgets the exception, so a body reusing the slot is not affected.
    world.add_collision_exception(ball, lower);
    world.destroy_body(lower);
    const BodyId newcomer = add_static(world, {0.0, 600.0}, PhysicsShape::box({400.0, 40.0}));
    // The newcomer has to share the index, or the check below would pass without proving that the
    // exception was forgotten.
    ASSERT_EQ(newcomer.index, lower.index);
    EXPECT_FALSE(world.has_collision_exception(ball, newcomer));
}

TEST(PhysicsWorld, CallbacksMayDestroyAndCreateBodies) {
    PhysicsWorld world;
    const BodyId area = add_area(world, {0.0, 100.0}, {PhysicsShape::box({400.0, 40.0})});
    const BodyId floor = add_static(world, {0.0, 300.0}, PhysicsShape::box({400.0, 40.0}));
    // The two balls are mirror images at the same height, so they reach the area, whose top is at
    // 80, in the same step.
    const BodyId a = world.create_rigid_circle(ball_at({-100.0, 50.0}, 10.0));
    const BodyId b = world.create_rigid_circle(ball_at({100.0, 50.0}, 10.0));
    std::vector<std::string> order;
    BodyId spawned;
    world.set_callbacks(area,
                        {
                            .on_body_entered =
                                [&](BodyId other) {
                                    order.push_back(other == a ? "enter a" : "enter b");
                                    // The first entrant removes both balls and spawns one.
                                    if (order.size() == 1) {
                                        // This destroys the body being reported as well as the one
                                        // whose report is still to come. Both handles go stale at
                                        // once, yet the pending report is delivered.
                                        world.destroy_body(a);
                                        world.destroy_body(b);
                                        EXPECT_FALSE(world.is_alive(a));
                                        // Bodies can be created from inside a callback. This one
                                        // starts at 250, below the area, so it adds no entry of
                                        // its own.
                                        spawned = world.create_rigid_circle(ball_at({0.0, 250.0}, 10.0));
                                    }
                                },
                            .on_body_exited =
                                [&](BodyId other) {
                                    // An exit caused by destruction hands over a handle that is
                                    // already dead. It can still be compared with a saved one, but
                                    // not used to reach the body.
                                    EXPECT_FALSE(world.is_alive(other));
                                    order.push_back(other == a ? "exit a" : "exit b");
                                },
                        });
    world.set_callbacks(floor,
                        {.on_contact_began = [&](const eng::ContactInfo&) { order.push_back("floor"); }});
    while (order.empty()) {
        world.step();
    }
    // Both entered in the same step; the second report still arrives (the area is alive),
    // then both exits, caused by the destruction, in the same step.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0].substr(0, 5), "enter");
    EXPECT_EQ(order[1].substr(0, 5), "enter");
    EXPECT_EQ(order[2].substr(0, 4), "exit");
    EXPECT_EQ(order[3].substr(0, 4), "exit");
    // What remains is the area, the floor and the spawned ball.
    EXPECT_EQ(world.body_count(), 3);
    // The spawned ball touches the floor at y 270, a drop of 20 px, which 30 steps cover easily.
    run(world, 30);
    EXPECT_EQ(order.back(), "floor") << "the spawned ball lives on";
    EXPECT_TRUE(world.is_alive(spawned));
}

TEST(PhysicsWorld, BodiesDestroyedBetweenStepsLeaveAreasAfterTheNextStep) {
    PhysicsWorld world;
    const BodyId area = add_area(world, {0.0, 0.0}, {PhysicsShape::circle(50.0)});
    const BodyId ball = world.create_rigid_circle(ball_at({0.0, 0.0}, 10.0));
    // Without gravity the ball stays at the centre of the area, so its destruction is the only
    // thing that can cause an exit.
    world.set_gravity({});
    Reports reports;
    world.set_callbacks(area, reports.callbacks());
    world.step();
    ASSERT_EQ(reports.entered, 1);
    world.destroy_body(ball);
    EXPECT_EQ(reports.exited, 0) << "never inside destroy_body";
    world.step();
    // The exit still names the ball by its old handle, which lets a listener remove it from its
    // own lists.
    EXPECT_EQ(reports.exited_ids, std::vector<BodyId>{ball});
    EXPECT_TRUE(world.overlapping_bodies(area).empty());
}

TEST(PhysicsWorld, TransformWriteTeleportsWithoutSweeping) {
    PhysicsWorld world;
    world.set_gravity({});
    const BodyId wall = add_static(world, {0.0, 100.0}, PhysicsShape::box({400.0, 40.0}));
    eng::RigidBodyDef def = ball_at({0.0, 0.0});
    // A bullet body gets continuous collision checks against moving through things, so this is the
    // case where a teleport could wrongly be treated as a fast move into the wall.
    def.bullet = true;
    const BodyId ball = world.create_rigid_circle(def);
    Reports reports;
    world.set_callbacks(wall, reports.callbacks());
    // The straight line from 0 to 300 crosses the wall at 100. The wall must hear nothing of it.
    ASSERT_TRUE(world.set_transform(ball, {0.0, 300.0}, 1.25));
    world.step();
    EXPECT_EQ(reports.began, 0);
    EXPECT_NEAR(world.position(ball).y, 300.0, 1e-4);
    EXPECT_NEAR(world.rotation(ball), 1.25, 1e-6);

    // A frozen body keeps a teleported place, not its old one.
    world.set_frozen(ball, true);
    // The held place is updated by the write. If the hold put back the place where the freeze
    // began, the ball would return to (0, 300).
    world.set_position(ball, {50.0, 400.0});
    run(world, 10);
    EXPECT_NEAR(world.position(ball).x, 50.0, 1e-4);
    EXPECT_NEAR(world.position(ball).y, 400.0, 1e-4);
}

TEST(PhysicsWorld, RaycastFindsTheFirstSolidBodyOnTheMask) {
    PhysicsWorld world;
    const BodyId near_peg = add_static(world, {0.0, 100.0}, PhysicsShape::circle(10.0));
    const BodyId far_peg = add_static(world, {0.0, 200.0}, PhysicsShape::circle(10.0));
    // An area on the ray ahead of both pegs, since its circle spans y 30 to 70. Rays look for
    // solid bodies and must pass through it.
    add_area(world, {0.0, 50.0}, {PhysicsShape::circle(20.0)});
    eng::StaticBodyDef other_layer;
    other_layer.position = {0.0, 150.0};
    other_layer.shapes = {PhysicsShape::box({100.0, 10.0})};
    // Layer 4 is outside a mask of 1, so the shelf blocks a ray only when the caller asks for that
    // bit.
    other_layer.collision_layer = 4;
    const BodyId shelf = world.create_static_body(other_layer);

    auto hit = world.raycast({0.0, 0.0}, {0.0, 300.0}, 1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, near_peg) << "the area in front is skipped";
    EXPECT_NEAR(hit->point.y, 90.0, 0.01);
    EXPECT_NEAR(hit->normal.y, -1.0, 1e-5);
    // The peg's near side is at 100 - 10 = 90 on a ray 300 long, so the fraction is 90 / 300 =
    // 0.3.
    EXPECT_NEAR(hit->fraction, 0.3, 1e-4);

    // The last argument names a body to ignore, so the ray goes on to the next one behind it.
    hit = world.raycast({0.0, 0.0}, {0.0, 300.0}, 1, near_peg);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, far_peg);
    // With both bits in the mask the shelf at 145 comes before the far peg at 190.
    hit = world.raycast({0.0, 0.0}, {0.0, 300.0}, 4 | 1, near_peg);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, shelf);
    EXPECT_FALSE(world.raycast({0.0, 0.0}, {0.0, 300.0}, 2).has_value());
    // A ray without length has no direction and finds nothing.
    EXPECT_FALSE(world.raycast({0.0, 0.0}, {0.0, 0.0}).has_value());
    world.set_shapes_disabled(near_peg, true);
    hit = world.raycast({0.0, 0.0}, {0.0, 300.0}, 1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, far_peg);
}

TEST(PhysicsWorld, RefusesBadStepsAndNonFiniteWrites) {
    PhysicsWorld world;
    const BodyId ball = world.create_rigid_circle(ball_at({0.0, 0.0}));
    test::ScopedLogCapture log;
    EXPECT_FALSE(world.step(0.0));
    EXPECT_FALSE(world.step(std::nan("")));
    EXPECT_FALSE(world.set_linear_velocity(ball, {std::numeric_limits<double>::infinity(), 0.0}));
    EXPECT_FALSE(world.set_transform(ball, {std::nan(""), 0.0}, 0.0));
    // Two refused steps and two refused writes leave one line each. A NaN or infinity let in would
    // spread to the body's position, hence the check after it.
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(world.position(ball), Vector2());

    const BodyId area = add_area(world, {0.0, 0.0}, {PhysicsShape::circle(50.0)});
    // Starts as true so that the test also fails if the callback does not run at all.
    bool stepped_inside = true;
    // Stepping from inside a callback is refused and returns false, while the outer step finishes
    // normally and returns true.
    world.set_callbacks(area, {.on_body_entered = [&](BodyId) { stepped_inside = world.step(); }});
    EXPECT_TRUE(world.step());
    EXPECT_FALSE(stepped_inside);
    EXPECT_TRUE(log.contains("PhysicsWorld: step called from a physics callback"));
}

TEST(PhysicsWorld, BodySettingsRoundTrip) {
    PhysicsWorld world;
    const BodyId ball = world.create_rigid_circle(ball_at({0.0, 0.0}));
    // Values outside the range are clamped when written: bounce 1.7 becomes 1 and friction -2
    // becomes 0, and that is what reads back.
    world.set_material(ball, {1.7, -2.0});
    EXPECT_EQ(world.material(ball).bounce, 1.0);
    EXPECT_EQ(world.material(ball).friction, 0.0);
    world.set_mass(ball, 1.3);
    EXPECT_NEAR(world.mass(ball), 1.3, 1e-6);
    world.set_fixed_rotation(ball, true);
    EXPECT_TRUE(world.is_fixed_rotation(ball));
    // Locking rotation concerns the rotational inertia. The mass must not be reset to a value
    // worked out from the shape.
    EXPECT_NEAR(world.mass(ball), 1.3, 1e-6) << "locking rotation keeps the mass";
    world.set_frozen(ball, true);
    // While frozen, the setting reads back as written but does not move the ball. The fall after
    // the thaw then has to use it: 3000 * 0.55 = 1650 px/s after one second.
    world.set_gravity_scale(ball, 0.55);
    EXPECT_EQ(world.gravity_scale(ball), 0.55);
    world.set_frozen(ball, false);
    run(world, 120);
    EXPECT_NEAR(world.linear_velocity(ball).y, 3000.0 * 0.55, 1.0);
    world.set_angular_velocity(ball, 3.0);
    // The lock set earlier still holds after freeze and thaw, so the spin written here is dropped.
    EXPECT_EQ(world.angular_velocity(ball), 0.0) << "fixed rotation";
    const BodyId peg = add_static(world, {0.0, 0.0}, PhysicsShape::circle(10.0));
    EXPECT_FALSE(world.set_linear_velocity(peg, {1.0, 0.0})) << "static bodies do not move";
    EXPECT_EQ(world.kind(peg), PhysicsWorld::Kind::STATIC);
}

}  // namespace
