/*
 * Builds and draws a jagged bolt between two points, with side branches and sparks at both ends.
 * `start` sets the ends, the path and the sparks; after that `advance_sparks` moves the sparks and
 * `draw` paints the current state at the fade it is given. Path and branches change only through
 * `rebuild_path`, which leaves the sparks alone and so can reshape a running bolt.
 */
#include "game/fx/world/effects/items/lightning_bolt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"

namespace game {

// One segment for each full 10 units and at least four: 95 gives 9, and anything below 50 gives 4.
int LightningBolt::segment_count(double distance) {
    return std::max(4, static_cast<int>(std::floor(distance / 10.0)));
}

// The lifetimes should be above zero, as `draw` divides a spark's age by its life.
void LightningBolt::start(eng::Vector2 from, eng::Vector2 to, const Palette& palette, double origin_life_min,
                          double origin_life_max, double target_life_min, double target_life_max,
                          bool collapse_short) {
    // The ends must be stored first, because `rebuild_path` reads them from the members.
    origin = from;
    target = to;
    rebuild_path(collapse_short);
    eng::Rng& rng = VfxRandom::get();
    const eng::Vector2 along = to - from;
    // Equal ends have no angle, so the origin sparks then fan out around heading 0.
    const double heading = along.length_squared() > 0.0 ? along.angle() : 0.0;
    sparks.clear();
    for (int i = 0; i < ORIGIN_SPARKS; ++i) {
        Spark spark;
        spark.position = from;
        spark.velocity =
            eng::Vector2::from_angle(heading + rng.randf_range(-0.6, 0.6)) * rng.randf_range(120.0, 280.0);
        spark.size = rng.randf_range(1.5, 3.5);
        spark.life = rng.randf_range(origin_life_min, origin_life_max);
        spark.color = rng.randf() < 0.7 ? palette.origin_spark : palette.origin_spark_alt;
        spark.color.a = 0.9f;
        sparks.push_back(spark);
    }
    for (int i = 0; i < TARGET_SPARKS; ++i) {
        Spark spark;
        spark.position = to;
        spark.velocity = eng::Vector2::from_angle(rng.randf_range(0.0, 2.0 * std::numbers::pi)) *
                         rng.randf_range(60.0, 180.0);
        spark.size = rng.randf_range(1.2, 2.8);
        spark.life = rng.randf_range(target_life_min, target_life_max);
        spark.color = rng.randf() < 0.5 ? palette.target_spark : palette.target_spark_alt;
        spark.color.a = 0.9f;
        sparks.push_back(spark);
    }
}

void LightningBolt::rebuild_path(bool collapse_short) {
    eng::Rng& rng = VfxRandom::get();
    const eng::Vector2 along = target - origin;
    const double distance = along.length();
    path.clear();
    branches.clear();
    // Gives a bolt of no length a bare two-point path without branches. Without the flag it still
    // gets four segments and jitters around the point.
    if (collapse_short && distance <= 0.01) {
        path = {origin, target};
        return;
    }
    const eng::Vector2 dir = distance > 0.0 ? along / distance : eng::Vector2(1.0, 0.0);
    const eng::Vector2 normal(-dir.y, dir.x);
    const int n = segment_count(distance);
    path.reserve(static_cast<size_t>(n) + 1);
    path.push_back(origin);
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        // The sine pins the bolt to its ends and lets it stray most in the middle: with four
        // segments, point 1 moves up to 12 * 0.71 = 8.5 sideways and point 2 the full 12.
        const double e = std::sin(std::numbers::pi * t);
        path.push_back(origin.lerp(target, t) + normal * (rng.randf_range(-12.0, 12.0) * e) +
                       dir * (rng.randf_range(-3.0, 3.0) * e));
    }
    path.push_back(target);
    // Runs after the path is complete, since a branch grows from an inner point of it; each such
    // point has a 15% chance and the two ends have none.
    for (int i = 1; i < n; ++i) {
        if (rng.randf() >= 0.15) {
            continue;
        }
        const double length = rng.randf_range(20.0, 50.0);
        eng::Vector2 heading = dir.rotated(rng.randf_range(-1.0, 1.0));
        std::vector<eng::Vector2> branch = {path[static_cast<size_t>(i)]};
        for (int step = 0; step < 3; ++step) {
            // The jitter is at most about 0.57 long, so it cannot cancel the unit heading and
            // leave nothing to normalize. Normalizing makes the three steps add up to exactly
            // `length` along the branch.
            heading =
                (heading + eng::Vector2(rng.randf_range(-0.4, 0.4), rng.randf_range(-0.4, 0.4))).normalized();
            branch.push_back(branch.back() + heading * (length / 3.0));
        }
        branches.push_back(std::move(branch));
    }
}

void LightningBolt::advance_sparks(double delta) {
    for (Spark& spark : sparks) {
        spark.age += delta;
        spark.position += spark.velocity * delta;
    }
    // Sparks that reached their life go at once, so those left have an age below it and still some
    // opacity in `draw`.
    std::erase_if(sparks, [](const Spark& spark) { return spark.age >= spark.life; });
}

// The fade thins the lines as well as dimming them: at 0.5 the glow pass is 4.5 wide with a
// strength of 0.225.
void LightningBolt::draw(eng::DrawList& list, const Palette& palette, double fade) const {
    const double f = std::clamp(fade, 0.0, 1.0);
    if (f <= 0.0) {
        return;
    }
    eng::LineStyle style;
    style.round_caps = true;
    for (const std::vector<eng::Vector2>& branch : branches) {
        style.width = 2.0 * f;
        style.color = VfxDraw::faded(palette.branch, 0.35 * f);
        list.draw_polyline(branch, style);
        style.width = 0.8 * f;
        style.color = VfxDraw::faded(palette.core, 0.95 * f);
        list.draw_polyline(branch, style);
    }
    // The passes run from wide and faint to narrow and bright, so the core ends up on top; the
    // branches come earlier and lie under the main path.
    const struct {
        eng::Color color;
        double width;
        double alpha;
    } passes[] = {{palette.glow, 9.0, 0.45}, {palette.middle, 4.0, 0.7}, {palette.core, 1.5, 0.95}};
    for (const auto& pass : passes) {
        style.width = pass.width * f;
        style.color = VfxDraw::faded(pass.color, pass.alpha * f);
        list.draw_polyline(path, style);
    }
    for (const Spark& spark : sparks) {
        const double speed = spark.velocity.length();
        // A spark at rest has no direction, and the division by its speed below would fail.
        if (speed <= 0.0) {
            continue;
        }
        // The streak grows with speed within limits: 120 gives 4.8, while 280 would give 11.2 and
        // is cut to 8.
        const double length = std::clamp(speed * 0.04, 2.0, 8.0);
        const eng::Color color =
            VfxDraw::faded(spark.color, std::clamp((1.0 - spark.age / spark.life) * f, 0.0, 1.0));
        list.draw_line(spark.position, spark.position + spark.velocity / speed * length, color, spark.size);
    }
}

}  // namespace game
