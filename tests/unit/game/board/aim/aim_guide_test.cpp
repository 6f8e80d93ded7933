/*
 * Covers aiming from pointer to drawn line: the board scene turns a pointer position into a
 * clamped angle and launch velocity, and AimGuide simulates the path, applies the ball's tuning
 * rules and cuts the line into dashes. Angles are measured from straight down, positive to the
 * right. The path tests compare the last point with the one before it, so they pin where the line
 * stops without fixing the step size.
 */
#include "game/board/aim/aim_guide.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/board/board_scene.h"
#include "game/items/ball_item.h"
#include "game/items/item_rule.h"
#include "game/items/rules/launch_preview_source.h"

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

// Supplies launch values as a ball rule. It derives from both bases because the guide receives the
// ball with a list of ItemRule and needs the LaunchPreviewSource side of an entry.
class LaunchTuningRule : public game::ItemRule, public game::LaunchPreviewSource {
public:
    LaunchTuningRule(double speed, double gravity_scale) : _speed(speed), _gravity_scale(gravity_scale) {}
    std::shared_ptr<game::ItemRule> clone() const override {
        return std::make_shared<LaunchTuningRule>(*this);
    }
    double get_launch_speed() const override { return _speed; }
    double get_gravity_scale() const override { return _gravity_scale; }

private:
    double _speed;
    double _gravity_scale;
};

TEST(AimGuideTest, PointerAimsFromStraightDownClampedTo85Degrees) {
    game::BoardScene scene;
    const eng::Vector2 launch(360.0, 160.0);  // the drop area's centre with no runtimes
    struct Case {
        eng::Vector2 offset;
        double degrees;
    };
    // Sideways is 90 degrees and is cut to 85. Above the launch point the sign of x picks the
    // side: x = 0 goes to +85, while x = -1 goes to -85.
    for (const Case& c : {Case{{100.0, 0.0}, 85.0}, Case{{0.0, -100.0}, 85.0}, Case{{-1.0, -100.0}, -85.0},
                          Case{{100.0, 100.0}, 45.0}, Case{{-100.0, 100.0}, -45.0}, Case{{0.0, 50.0}, 0.0}}) {
        // A non-zero start angle makes a pointer update that did nothing show up, above all in the
        // case that expects 0.
        scene.set_aim_angle(0.3);
        scene.update_aim_from_pointer(launch + c.offset);
        EXPECT_NEAR(scene.aim_angle() / DEG, c.degrees, 1e-9) << c.offset.x << "," << c.offset.y;
    }
    scene.update_aim_from_pointer(launch + eng::Vector2(100.0, 100.0));
    // At 45 degrees each component is 760 / sqrt(2), about 537.4.
    EXPECT_NEAR(scene.current_aim_velocity().x, 537.4, 0.05);
    EXPECT_NEAR(scene.current_aim_velocity().y, 537.4, 0.05);

    scene.set_aim_angle(0.2);
    // The offset is about 0.71 px long, too short to give a dependable direction, so the earlier
    // angle is kept.
    scene.update_aim_from_pointer(launch + eng::Vector2(0.5, 0.5));
    EXPECT_DOUBLE_EQ(scene.aim_angle(), 0.2) << "within 1 px of the launch point nothing changes";
    scene.set_aim_angle(0.0);
    EXPECT_EQ(scene.current_aim_velocity(), eng::Vector2(0.0, 760.0));
}

TEST(AimGuideTest, PathEndsDeepEnoughAtThePegsAndNearTheWalls) {
    game::AimGuide guide;
    guide.set_aim({360.0, 220.0}, {0.0, 760.0}, 2400.0, nullptr);
    std::vector<eng::Vector2> path = guide.simulate_path();
    ASSERT_GE(path.size(), 3u);
    EXPECT_GE(path.back().y - 220.0, 255.0);
    EXPECT_LT(path[path.size() - 2].y - 220.0, 255.0) << "ends at the first point deep enough";

    // A peg 18.3 px beside a simulated point (15.3 + 3) ends the line before it; 18.4 does not.
    guide.set_aim({0.0, 220.0}, {0.0, 760.0}, 2400.0, nullptr);
    path = guide.simulate_path();
    // The ball falls straight down at x = 0, so the sideways offset of the peg is its full
    // distance from this point. Five points remain when index 5 is blocked, since the touching
    // point itself is left out.
    const eng::Vector2 probe = path[5];
    guide.set_peg_obstacles({probe + eng::Vector2(18.3, 0.0)}, 15.3);
    EXPECT_EQ(guide.simulate_path().size(), 5u);
    guide.set_peg_obstacles({probe + eng::Vector2(18.4, 0.0)}, 15.3);
    EXPECT_EQ(guide.simulate_path().size(), path.size());

    guide.set_peg_obstacles({}, 15.3);
    guide.set_bounds(84.0, 636.0);
    // Pegs are cleared first so the wall alone can end the line, at 636 - 24 = 612. Covering those
    // 252 px takes about 0.33 s, in which the ball falls some 132 px, short of the 255 depth
    // limit.
    guide.set_aim({360.0, 220.0}, {760.0, 0.0}, 2400.0, nullptr);
    path = guide.simulate_path();
    EXPECT_GE(path.back().x, 612.0);
    EXPECT_LT(path[path.size() - 2].x, 612.0);
}

TEST(AimGuideTest, BallRulesSetTheLaunchSpeedAndGravity) {
    game::AimGuide guide;
    auto ball = std::make_shared<game::BallItem>();
    ball->rules.push_back(std::make_shared<LaunchTuningRule>(560.0, 0.55));
    guide.set_aim({0.0, 0.0}, {0.0, 760.0}, 2400.0, ball);
    EXPECT_NEAR(guide.get_launch_velocity().y, 560.0, 1e-9);
    // The rule's scale applies to 3000, not to the 2400 passed in: the result is 1650, where 2400
    // would give 1320.
    EXPECT_NEAR(guide.get_gravity(), 3000.0 * 0.55, 1e-9);

    // Zero values count as no override, so the speed and gravity given to set_aim stay in force.
    ball->rules[0] = std::make_shared<LaunchTuningRule>(0.0, 0.0);
    guide.set_aim({0.0, 0.0}, {0.0, 760.0}, 2400.0, ball);
    EXPECT_NEAR(guide.get_launch_velocity().y, 760.0, 1e-9);
    EXPECT_NEAR(guide.get_gravity(), 2400.0, 1e-9);
    guide.set_aim({0.0, 0.0}, {0.0, 760.0}, 2400.0, nullptr);
    EXPECT_NEAR(guide.get_gravity(), 2400.0, 1e-9);
}

TEST(AimGuideTest, DashesStartAfterTheHeadGap) {
    EXPECT_TRUE(game::AimGuide::dash_segments({{0.0, 0.0}, {0.0, 42.0}}).empty());
    // Distance runs along the whole path, so the joint at 50 does not break the first dash. Dashes
    // are 16 long with gaps of 13: 42 to 58, 71 to 87, and the next would start at 100, where the
    // path ends.
    const auto dashes = game::AimGuide::dash_segments({{0.0, 0.0}, {0.0, 50.0}, {0.0, 100.0}});
    ASSERT_EQ(dashes.size(), 2u);
    EXPECT_DOUBLE_EQ(dashes[0].first.y, 42.0);
    EXPECT_DOUBLE_EQ(dashes[0].second.y, 58.0);
    EXPECT_DOUBLE_EQ(dashes[1].first.y, 71.0);
    EXPECT_DOUBLE_EQ(dashes[1].second.y, 87.0);
}

}  // namespace
