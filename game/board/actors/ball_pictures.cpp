/*
 * Paints ball pictures from code by two routes. A rolled ball has a skin, a function from a
 * direction on the unit sphere to a colour, which sphere_face samples over the visible half and
 * wrap samples over the whole sphere. A flat ball has a drawing that paints layers on a canvas,
 * later ones covering earlier ones. The public methods look for a skin first, then a drawing, and
 * fall back to a banded skin in a hue taken from the id. The skins and drawings depend only on
 * their input and on constant tables, so a picture can be repainted at another size.
 */
#include "game/board/actors/ball_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "game/board/actors/picture_kit.h"

namespace game {

namespace {

using eng::Color;
using eng::Vector2;
using K = PictureKit;
using S = PictureShape;
using P = PictureCanvas;

constexpr Vector2 C = PictureKit::CENTRE;
const Color WHITE(1, 1, 1, 1);

/// A direction from the ball's centre: x right, y up, z toward the viewer.
struct Dir {
    double x;
    double y;
    double z;
    double dot(const Dir& o) const { return x * o.x + y * o.y + z * o.z; }
};

// Blend weights pass through here because the ramps below run past both ends of 0 to 1.
double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Radians from the equator, positive upward. The clamp keeps rounding just past 1 from turning
// asin into NaN.
double latitude(const Dir& d) {
    return std::asin(std::clamp(d.y, -1.0, 1.0));
}

// Radians about the vertical axis: 0 faces the viewer, positive is to the right, and the value
// jumps from pi to -pi at the back. A pattern built on it must repeat over a full turn or a seam
// shows there.
double longitude(const Dir& d) {
    return std::atan2(d.x, d.z);
}

/// Smooth 3D noise from a few crossed waves: no seam where the wrap's ends meet.
double waves(const Dir& d, double scale, double phase) {
    // The two wave terms swing by at most 0.25 each around 0.5, so the result stays within 0 to 1.
    // The skins' thresholds, such as 0.78 for copper, are set against that range.
    return 0.5 +
           0.25 * std::sin(scale * (d.x * 1.7 + d.y * 0.6) + phase) *
               std::sin(scale * (d.y * 1.3 - d.z) + phase * 1.7) +
           0.25 * std::sin(scale * (d.z * 1.9 + d.x * 0.8) + phase * 0.6);
}

/// Points spread evenly over the sphere.
std::vector<Dir> scatter(int count) {
    std::vector<Dir> points;
    // The golden angle, about 2.4 radians. Turning by it from point to point keeps neighbours from
    // lining up in columns.
    const double golden = eng::PI * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < count; ++i) {
        // Heights step evenly from top to bottom, which gives equal areas on a sphere. With a
        // count of 4 they are 0.75, 0.25, -0.25 and -0.75; the half step keeps points off the
        // poles. A count of 0 skips the loop and gives an empty list.
        const double y = 1.0 - 2.0 * (i + 0.5) / count;
        const double r = std::sqrt(1.0 - y * y);
        points.push_back({std::cos(golden * i) * r, y, std::sin(golden * i) * r});
    }
    return points;
}

// Straight-line distance through the sphere, not the angle along it; for the small radii used by
// the skins the two nearly agree. The cost grows with the number of points, and it is paid per
// painted sample.
double nearest(const Dir& d, const std::vector<Dir>& points) {
    // Two points on the unit sphere are at most 2 apart, so 4 loses to any real point and is what
    // an empty list returns.
    double best = 4.0;
    for (const Dir& p : points) {
        const double dx = d.x - p.x, dy = d.y - p.y, dz = d.z - p.z;
        best = std::min(best, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return best;
}

using Skin = std::function<Color(const Dir&)>;

// The bands are set by distance from the equator in radians: the pale band up to 0.36, a dark line
// up to 0.44, then the base colour to the poles. The spots are tested first so that they lie on
// top of the band.
Color standard_skin(const Dir& d) {
    static const Color base = Color::from_hsv(0.13f, 0.58f, 0.95f);
    static const Color band(0.97f, 0.96f, 0.92f, 1.0f);
    static const Color line = P::shade(base, 0.45);
    const double lat = latitude(d);
    const double from_equator = std::abs(lat);
    // Two spots on the band, half a turn apart, show the spin about the vertical axis.
    const double spot = std::hypot(std::remainder(longitude(d), eng::PI) * std::cos(lat), lat);
    // The remainder folds longitudes 0 and pi both to 0, which gives the two spots. Scaling by the
    // cosine of the latitude turns longitude into distance along the surface, so the spots stay
    // nearly round.
    if (spot < 0.24) {
        return line;
    }
    return from_equator < 0.36 ? band : (from_equator < 0.44 ? line : base);
}

Color copper_skin(const Dir& d) {
    const Color copper = K::rgb(0xc8733f);
    // Rings that follow the latitude, with a brightness factor between 0.78 and 1.02.
    Color c = P::shade(copper, 0.9 + 0.12 * std::sin(latitude(d) * 22.0));
    const double patch = waves(d, 5.0, 1.3);
    // The green patch fades in from nothing at 0.78 to full strength at about 0.863, where 12
    // times the excess reaches 1.
    if (patch > 0.78) {
        c = c.lerp(K::rgb(0x4fa88a), static_cast<float>(clamp01((patch - 0.78) * 12.0)));
    }
    return c;
}

Color golden_skin(const Dir& d) {
    static const std::vector<Dir> sparks = scatter(16);
    Color c = P::shade(K::rgb(0xf6c93c), 0.9 + 0.15 * waves(d, 3.0, 0.4));
    if (std::abs(latitude(d)) < 0.12) {
        c = K::rgb(0xfff0b0);
    }
    const double s = nearest(d, sparks);
    // Sparks are white at their centre and fade out linearly by a distance of 0.13; at 0.065 the
    // blend is half. Beyond that the weight is negative and the clamp leaves the colour alone.
    return c.lerp(WHITE, static_cast<float>(clamp01(1.0 - s / 0.13)));
}

Color iron_skin(const Dir& d) {
    Color c = P::shade(K::rgb(0x4d535c), 0.9 + 0.2 * waves(d, 7.0, 2.0));
    // Small where the direction lies near the plane x = 0 or y = 0, so the seams are two great
    // circles that cross in front and behind.
    const double seam = std::min(std::abs(d.x), std::abs(d.y));
    if (seam < 0.05) {
        c = K::rgb(0x25292e);
    }
    static const std::vector<Dir> rivets = [] {
        std::vector<Dir> points;
        for (int i = 0; i < 8; ++i) {
            // The rivets sit on the same two circles as the seams. The half step puts them at
            // 22.5, 67.5, 112.5 degrees and so on, which keeps them clear of the points where the
            // seams cross.
            const double a = eng::TAU * (i + 0.5) / 8;
            points.push_back({0.0, std::cos(a), std::sin(a)});
            points.push_back({std::cos(a), 0.0, std::sin(a)});
        }
        return points;
    }();
    const double r = nearest(d, rivets);
    if (r < 0.09) {
        // Shading falls from 1.1 at the rivet's centre to 0.74 at its edge, which makes the head
        // look raised.
        c = P::shade(K::rgb(0xa7adb5), 1.1 - r * 4.0);
    }
    return c;
}

Color marble_skin(const Dir& d) {
    Color c = K::rgb(0xe6f1fa);
    const double lon = longitude(d);
    const double lat = latitude(d);
    // Longitude is multiplied by a whole number, so the jump of a full turn at the back shifts the
    // sine by whole periods and the swirl closes without a seam. The latitude term slants it.
    const double blue = std::abs(std::sin(2.0 * lon + 3.0 * lat));
    const double red = std::abs(std::sin(2.0 * lon + 3.0 * lat + 1.5));
    if (blue < 0.3) {
        c = c.lerp(K::rgb(0x2f6fe0), static_cast<float>(clamp01((0.3 - blue) * 8.0)));
    }
    // The offset of 1.5 radians keeps red clear of blue: the blue stripes reach about 0.30 radians
    // of phase from their centre and the red about 0.18, so they never overlap. Widening either
    // threshold much can make them meet.
    if (red < 0.18) {
        c = c.lerp(K::rgb(0xe0394f), static_cast<float>(clamp01((0.18 - red) * 10.0)));
    }
    return c;
}

Color pebble_skin(const Dir& d) {
    static const std::vector<Dir> dark = scatter(40);
    static const std::vector<Dir> light = [] {
        std::vector<Dir> points = scatter(29);
        for (Dir& p : points) {
            // Swapping the axes turns the spiral so that it winds about z instead of y, and the
            // light grains do not follow the dark ones. The braces build the new point before it
            // is assigned, so all three reads see the old values.
            p = {p.z, p.x, p.y};
        }
        return points;
    }();
    // A smooth river stone: soft mottling with fine dark and light grains.
    Color c = P::shade(K::rgb(0x9a9184), 0.82 + 0.3 * waves(d, 2.5, 0.7));
    // Dark grains win where the two kinds meet, because light ones are tested only when no dark
    // one is near.
    if (nearest(d, dark) < 0.05) {
        c = P::shade(c, 0.62);
    } else if (nearest(d, light) < 0.045) {
        c = P::shade(c, 1.0, 0.35);
    }
    return c;
}

Color silver_skin(const Dir& d) {
    Color c = P::shade(K::rgb(0xcfd6df), 0.92 + 0.12 * std::sin(latitude(d) * 3.0 + longitude(d)));
    const double lat = latitude(d);
    // Folding the latitude with the inner absolute value gives two matching rings, one per
    // hemisphere, from 0.45 to 0.55 radians.
    if (std::abs(std::abs(lat) - 0.5) < 0.05) {
        c = K::rgb(0x5d6f8f);
    }
    static const std::vector<Dir> stars = scatter(6);
    if (nearest(d, stars) < 0.12) {
        c = K::rgb(0x7fa2d6);
    }
    return c;
}

Color snowball_skin(const Dir& d) {
    Color c = K::rgb(0xf5f8fc);
    const double n = waves(d, 11.0, 1.1);
    // Blue tint starts where the noise passes 0.55 and is full at 0.95, since 0.4 times 2.5 is 1.
    c = c.lerp(K::rgb(0xc2d8ef), static_cast<float>(clamp01((n - 0.55) * 2.5)));
    static const std::vector<Dir> flakes = scatter(22);
    if (nearest(d, flakes) < 0.05) {
        c = WHITE;
    }
    return c;
}

Color bomb_skin(const Dir& d) {
    // The fuse socket faces the viewer's upper right before the first roll, so the bomb reads as
    // one in its icon; a spark burns in it.
    const Dir socket{0.42, 0.55, 0.72};
    const double from_socket = std::acos(std::clamp(d.dot(socket) / 0.9999, -1.0, 1.0));
    // Nested rings are tested from the inside out, so each return leaves the next test only what
    // lies further out: the spark, its orange glow, then the metal rim. Changing the order would
    // let a wide ring swallow the narrow ones.
    if (from_socket < 0.1) {
        return K::rgb(0xffd24a);
    }
    if (from_socket < 0.2) {
        return K::rgb(0xff6a1a);
    }
    // The rim is light up to 0.32 and dark from there to 0.36, which outlines the socket against
    // the body.
    if (from_socket < 0.36) {
        return from_socket < 0.32 ? K::rgb(0x9aa1ab) : K::rgb(0x4a4f58);
    }
    Color c = P::shade(K::rgb(0x23252b), 0.9 + 0.2 * waves(d, 6.0, 0.2));
    if (std::abs(latitude(d)) < 0.14) {
        c = K::rgb(0xd8343a);
    }
    return c;
}

Color demolition_skin(const Dir& d) {
    // A cap on the upper pole only; the lower pole keeps the body colour.
    if (d.y > 0.9) {
        return K::rgb(0x8d939b);
    }
    const double lat = latitude(d);
    if (std::abs(lat) < 0.3) {
        // Six pairs of yellow and dark stripes go round the belt, and the whole number lets them
        // join up at the back. The latitude term leans them into a hazard pattern.
        const double stripe = std::sin((longitude(d) * 6.0 + lat * 8.0));
        return stripe > 0.0 ? K::rgb(0xf5c518) : K::rgb(0x1c1d21);
    }
    return P::shade(K::rgb(0x444b55), 0.9 + 0.2 * waves(d, 5.0, 3.0));
}

// Built on first use and constant afterwards, so a pointer to an entry stays good while the table
// lives. An id listed here is drawn as a sphere even if the flat table also has it.
const std::map<std::string, Skin>& skins() {
    static const std::map<std::string, Skin> table = {
        {"ball.standard", standard_skin}, {"ball.copper", copper_skin},
        {"ball.golden", golden_skin},     {"ball.iron", iron_skin},
        {"ball.marble", marble_skin},     {"ball.pebble", pebble_skin},
        {"ball.silver", silver_skin},     {"ball.snowball", snowball_skin},
        {"ball.bomb", bomb_skin},         {"ball.demolition", demolition_skin},
    };
    return table;
}

// ---- flat balls ----------------------------------------------------------------------------

S ball_disc(PictureCanvas& c, uint32_t face) {
    const S disc = S::circle(C, K::BALL_RADIUS);
    c.fill(disc, P::shade(K::rgb(face), 0.45));
    const S inner = S::circle(C, K::BALL_RADIUS - 4.0);
    c.fill(inner, P::dome(C, K::BALL_RADIUS - 4.0, K::rgb(face), 0.3));
    return inner;
}

void arrow(PictureCanvas& c) {
    ball_disc(c, 0x1f9e9a);
    c.fill(S::segment({30, 70}, {60, 40}, 8), WHITE);
    c.fill(S::polygon({{72, 28}, {52, 36}, {64, 48}}), WHITE);
    c.fill(S::polygon({{24, 66}, {30, 56}, {36, 64}}) | S::polygon({{34, 76}, {44, 70}, {36, 64}}), WHITE);
}

void axe(PictureCanvas& c) {
    ball_disc(c, 0x5d7a8f);
    c.fill(S::segment({34, 76}, {60, 28}, 7),
           P::linear({34, 76}, {60, 28}, K::rgb(0x7a4a24), K::rgb(0xb57a44)));
    // Two overlapping circles make the curved edge, and the subtracted third one bites out the
    // side toward the handle. The grown copy painted first remains visible as an outline.
    const S blade = (S::circle({60, 38}, 19) & S::circle({38, 30}, 30)) - S::circle({44, 30}, 12);
    c.fill(blade.grown(1.5), K::rgb(0x2b3440));
    c.fill(blade, P::linear({50, 24}, {78, 50}, K::rgb(0xf1f4f8), K::rgb(0x8b97a6)));
}

void coin_flip(PictureCanvas& c) {
    const S face = ball_disc(c, 0xe9b93c);
    // The triangle covers the half below the diagonal from the upper right to the lower left, so
    // the coin shows two metals at once.
    c.fill(S::polygon({{100, 0}, {100, 100}, {0, 100}}) & face, P::dome(C, 45, K::rgb(0xb9773c), 0.2));
    c.fill(S::ring(C, 34, 3), K::rgb(0xfff1b8, 0.8f));
    // The dark mark goes down first, one unit right and down, so that it remains as a shadow
    // behind the white one.
    c.fill(K::text("?", {41, 30}, 40, 7), K::rgb(0x5a3a12));
    c.fill(K::text("?", {40, 29}, 40, 5), WHITE);
}

void comet(PictureCanvas& c) {
    const S face = ball_disc(c, 0x1a2552);
    // Both tail layers fade to zero alpha in the same hue, which lets them melt into the sky. The
    // head is painted after them and hides their blunt start.
    c.fill(S::polygon({{56, 30}, {70, 44}, {10, 92}, {8, 90}}) & face,
           P::linear({64, 38}, {18, 82}, K::rgb(0x9fe8ff, 0.9f), K::rgb(0x9fe8ff, 0.0f)));
    c.fill(S::polygon({{60, 36}, {66, 42}, {30, 72}}) & face,
           P::linear({62, 40}, {30, 70}, Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0)));
    c.glow(S::circle({64, 37}, 7), 10, K::rgb(0xbff0ff, 0.7f));
    c.fill(S::circle({64, 37}, 8), P::radial({62, 35}, 9, WHITE, K::rgb(0x8fdfff)));
    for (const Vector2 star : {Vector2{30, 30}, Vector2{76, 66}, Vector2{48, 76}}) {
        c.fill(S::circle(star, 1.2), Color(1, 1, 1, 0.8f));
    }
}

void crystal_seed(PictureCanvas& c) {
    ball_disc(c, 0x6b4a2f);
    c.fill(S::ellipse({50, 68}, {14, 8}), P::dome({50, 68}, 14, K::rgb(0xd7b47a), 0.3));
    const std::vector<Vector2> big = {{50, 22}, {58, 32}, {58, 56}, {50, 64}, {42, 56}, {42, 32}};
    // The inner facet shrinks toward {50, 43}, the middle of the outline's extents: x runs from 42
    // to 58 and y from 22 to 64. Moving the outline means moving this point too.
    K::gem(c, big, K::scaled(big, {50, 43}, 0.45), K::rgb(0x6fe3f0));
    const std::vector<Vector2> side = {{33, 42}, {40, 47}, {42, 58}, {37, 62}, {31, 58}, {29, 47}};
    K::gem(c, side, K::scaled(side, {35.5, 52}, 0.45), K::rgb(0xb08cff));
}

void dealer(PictureCanvas& c) {
    ball_disc(c, 0x1f6b45);
    const S back = S::box({44, 48}, {12, 17}, 3, -0.3);
    c.fill(back.grown(1.2), K::rgb(0x0f2a1c));
    c.fill(back, K::rgb(0x2f5fb8));
    c.fill(S::box({44, 48}, {9, 14}, 2, -0.3).outline(1.4), Color(1, 1, 1, 0.7f));
    // The front card leans the other way and is painted second, so the pair reads as a fan. Its
    // grown dark copy separates it from the card behind.
    const S front = S::box({56, 52}, {12, 17}, 3, 0.22);
    c.fill(front.grown(1.2), K::rgb(0x0f2a1c));
    c.fill(front, K::rgb(0xfbfaf5));
    c.fill(S::polygon({{56, 42}, {63, 52}, {56, 62}, {49, 52}}), K::rgb(0xd8343a));
}

void egg(PictureCanvas& c) {
    const S face = ball_disc(c, 0xf5ead2);
    c.fill(face, [](Vector2 p) {
        const double g = K::grain(p * 0.5, 6);
        // Speckles appear only where the grain passes 0.78; elsewhere zero alpha lets the shell
        // show through.
        return Color(0.55f, 0.38f, 0.22f, g > 0.78 ? 0.6f : 0.0f);
    });
    c.fill(
        S::polyline({{14, 44}, {24, 38}, {32, 46}, {42, 36}, {52, 45}, {62, 35}, {72, 44}, {86, 38}}, 2.4) &
            face,
        K::rgb(0x8a6a42));
}

void laser(PictureCanvas& c) {
    const S face = ball_disc(c, 0x1c1e25);
    // The beam crosses the whole disc and is cut to the face. The lens is painted later, over its
    // middle.
    c.glow(S::box(C, {50, 2}) & face, 6, K::rgb(0xff2d3d, 0.6f));
    c.fill(S::box(C, {50, 2.2}) & face, K::rgb(0xff5a64));
    c.fill(S::circle(C, 14), K::rgb(0x7d838d));
    c.fill(S::circle(C, 10), P::radial({47, 47}, 11, K::rgb(0xffb0b5), K::rgb(0xd0101f)));
    c.fill(S::circle({46, 46}, 2.4), WHITE);
}

void marker(PictureCanvas& c) {
    ball_disc(c, 0xfff1c4);
    const S pin = S::circle({50, 40}, 15) | S::polygon({{37, 47}, {63, 47}, {50, 76}});
    c.fill(pin.grown(1.6), K::rgb(0x6e1016));
    // The hole is cut only from the red shape, so the solid dark shape beneath shows through it.
    c.fill(pin - S::circle({50, 40}, 6), P::linear({40, 30}, {60, 70}, K::rgb(0xff5a5a), K::rgb(0xc8161f)));
}

void mini_debris(PictureCanvas& c) {
    const S face = ball_disc(c, 0x8a7a68);
    for (const auto& [at, r] : {std::pair{Vector2{36, 38}, 8.0}, std::pair{Vector2{62, 58}, 10.0},
                                std::pair{Vector2{60, 30}, 5.0}, std::pair{Vector2{34, 66}, 5.5}}) {
        // The lighter copy, shifted by 0.8 units, is mostly covered by the dark crater that
        // follows, which leaves a thin lit edge at the lower right.
        c.fill(S::circle(at + Vector2(0.8, 0.8), r) & face, K::rgb(0xb8aa96));
        c.fill(S::circle(at, r) & face, K::rgb(0x5e5245));
    }
}

void prospector(PictureCanvas& c) {
    const S face = ball_disc(c, 0x4a3322);
    c.fill(S::polygon({{44, 30}, {56, 30}, {80, 4}, {20, 4}}) & face, K::rgb(0xfff1a8, 0.35f));
    c.fill(S::ellipse({50, 36}, {22, 10}), K::rgb(0xe8a11a));
    c.fill(S::box({50, 41}, {26, 2.5}, 2), K::rgb(0xc5850f));
    c.fill(S::circle({50, 33}, 5), P::radial({50, 33}, 5, WHITE, K::rgb(0xffe066)));
    for (const auto& [at, r] : {std::pair{Vector2{36, 62}, 5.5}, std::pair{Vector2{56, 68}, 6.5},
                                std::pair{Vector2{68, 56}, 4.0}}) {
        c.fill(S::star(at, 6, r, r * 0.72, 0.3), P::dome(at, r, K::rgb(0xf2c23a), 0.45));
    }
}

void rocket(PictureCanvas& c) {
    ball_disc(c, 0x4aa3e0);
    const double tilt = 0.7;
    // Maps the rocket's own upright coordinates, nose toward negative y, onto the tilted ball.
    // Parts placed through it stay aligned when the tilt changes; the body takes the same angle
    // directly.
    auto at = [&](double x, double y) { return C + Vector2(x, y).rotated(tilt); };
    c.fill(S::polygon({at(-5, 18), at(5, 18), at(0, 34)}),
           P::linear(at(0, 18), at(0, 34), K::rgb(0xffe066), K::rgb(0xff6a1a)));
    c.fill(S::polygon({at(-7, 6), at(-15, 20), at(-6, 16)}) | S::polygon({at(7, 6), at(15, 20), at(6, 16)}),
           K::rgb(0xd8343a));
    const S body = S::ellipse(C, {8.5, 22}, tilt);
    c.fill(body, P::linear(at(-8, 0), at(8, 0), K::rgb(0xffffff), K::rgb(0xc2cad6)));
    // Intersecting with the body gives the nose cap the outline of the hull.
    c.fill(body & S::circle(at(0, -26), 12), K::rgb(0xd8343a));
    c.fill(S::circle(at(0, -4), 4.2), K::rgb(0x2b3a55));
    c.fill(S::circle(at(0, -4), 3), K::rgb(0x7fd0ff));
}

void slime(PictureCanvas& c) {
    const S face = ball_disc(c, 0x56c95a);
    c.fill(S::circle({50, 80}, 36) & face, K::rgb(0x3f9e45, 0.6f));
    for (const auto& [at, r] : {std::pair{Vector2{30, 62}, 4.0}, std::pair{Vector2{70, 66}, 3.0},
                                std::pair{Vector2{64, 28}, 2.5}}) {
        c.fill(S::circle(at, r).outline(1.2), Color(1, 1, 1, 0.6f));
    }
    for (const double x : {40.0, 60.0}) {
        c.fill(S::ellipse({x, 46}, {4, 6}), K::rgb(0x143d17));
        c.fill(S::circle({x + 1.2, 43.5}, 1.5), WHITE);
    }
    c.fill(S::ellipse({34, 28}, {8, 4}, -0.6), Color(1, 1, 1, 0.55f));
}

void solar_flare(PictureCanvas& c) {
    const S face = ball_disc(c, 0xf08a24);
    c.fill(face, [](Vector2 p) {
        const double g = K::grain(p * 0.3, 12);
        // Alpha rises from 0 at a grain of 0.45; a grain of 0.7 gives 0.4. The clamp hides
        // everything below the start.
        return K::rgb(0xffd24a, static_cast<float>(clamp01((g - 0.45) * 1.6)));
    });
    c.fill(S::arc({30, 44}, 14, eng::PI * 0.9, eng::PI * 1.9, 3.4) & face, K::rgb(0xfff4b0));
    c.fill(S::arc({66, 62}, 12, eng::PI * 1.6, eng::PI * 2.5, 3.0) & face, K::rgb(0xfff4b0));
    c.fill(S::arc({56, 28}, 8, eng::PI * 0.1, eng::PI * 1.0, 2.6) & face, K::rgb(0xff5a1a));
}

void space_debris(PictureCanvas& c) {
    ball_disc(c, 0x1b2140);
    const S panel = S::box({38, 54}, {13, 9}, 1, -0.35);
    c.fill(panel, K::rgb(0x2f5fb8));
    for (int i = -1; i <= 1; ++i) {
        // The dividers are shifted by -8, 0 and 8 along the panel's own axis, so the shift is
        // rotated by the same -0.35 as the panel. The intersection trims them to its edge.
        c.fill((S::box({38, 54}, {0.6, 9}, 0, -0.35).moved(Vector2(i * 8.0, 0).rotated(-0.35)) |
                S::box({38, 54}, {13, 0.6}, 0, -0.35)) &
                   panel,
               K::rgb(0x9fc4ff));
    }
    const S body = S::box({62, 44}, {9, 8}, 1.5, -0.35);
    c.fill(body, P::linear({54, 36}, {70, 52}, K::rgb(0xffe27a), K::rgb(0xc9901e)));
    c.fill(S::polyline({{66, 36}, {70, 26}, {78, 24}}, 2), K::rgb(0xc9ced6));
    c.fill(S::circle({78, 24}, 2.4), K::rgb(0xff5a5a));
}

const K::Drawings& drawings() {
    static const K::Drawings table = {
        {"ball.arrow", arrow},
        {"ball.axe", axe},
        {"ball.coin_flip", coin_flip},
        {"ball.comet", comet},
        {"ball.crystal_seed", crystal_seed},
        {"ball.dealer", dealer},
        {"ball.egg", egg},
        {"ball.laser", laser},
        {"ball.marker", marker},
        {"ball.mini_debris", mini_debris},
        {"ball.prospector", prospector},
        {"ball.rocket", rocket},
        {"ball.slime", slime},
        {"ball.solar_flare", solar_flare},
        {"ball.space_debris", space_debris},
    };
    return table;
}

// Uses the standard ball's band limits without the spots. The colour is captured by value because
// the returned function outlives this call.
Skin plain_skin(const std::string& catalog_id) {
    const Color base = Color::from_hsv(K::own_hue(catalog_id), 0.6f, 0.92f);
    return [base](const Dir& d) {
        const double from_equator = std::abs(latitude(d));
        return from_equator < 0.36 ? Color(0.97f, 0.96f, 0.92f, 1.0f)
                                   : (from_equator < 0.44 ? P::shade(base, 0.45) : base);
    };
}

/// The skin of a rolled ball; a flat drawing or an unknown id gives none.
const Skin* skin_of(const std::string& catalog_id) {
    // Gives a pointer into the static table, which the caller must not free; null sends it on to
    // the flat drawings.
    const auto found = skins().find(catalog_id);
    return found == skins().end() ? nullptr : &found->second;
}

/// The skin seen from the front, lit as the sphere shader lights it.
eng::TextureRef sphere_face(const Skin& skin, int pixels) {
    PictureCanvas canvas(pixels);
    const double r = K::BALL_RADIUS + 1.0;
    canvas.fill(S::circle(C, r), [&](Vector2 p) {
        const Vector2 q = (p - C) / r;
        // Height of the sphere above this point, from x² + y² + z² = 1. Soft edge samples can fall
        // just outside the circle, and the max keeps the root real there.
        const double z = std::sqrt(std::max(0.0, 1.0 - q.length_squared()));
        // Canvas y grows downward while a direction's y grows upward, hence the minus sign. At q =
        // (0.6, 0), z is 0.8 and the shade is 0.94; at the rim it drops to 0.7.
        const Dir d{q.x, -q.y, z};
        return P::shade(skin(d), 0.7 + 0.3 * z);
    });
    return canvas.texture();
}

/// Wrap: each texel's direction, as the sphere shader maps it.
eng::TextureRef wrap(int pixels, const std::function<Color(const Dir&)>& colour) {
    // Half as tall as wide, because longitude spans a full turn and latitude half of one. The max
    // keeps one row when the width is 1.
    PictureCanvas canvas(pixels, std::max(1, pixels / 2));
    // A column shares its longitude and a row its latitude: their sines and cosines are worked
    // out once each instead of once a texel, from the same texel centres the canvas paints at.
    const double unit = canvas.unit_per_pixel();
    std::vector<double> sin_lon(static_cast<size_t>(canvas.width()));
    std::vector<double> cos_lon(sin_lon.size());
    for (int x = 0; x < canvas.width(); ++x) {
        const double u = ((x + 0.5) * unit) / P::DESIGN_WIDTH;
        // The middle of the picture, u = 0.5, is longitude 0 and faces the viewer; u = 0.25 is a
        // quarter turn to the left.
        const double lon = (u - 0.5) * eng::TAU;
        sin_lon[static_cast<size_t>(x)] = std::sin(lon);
        cos_lon[static_cast<size_t>(x)] = std::cos(lon);
    }
    // No texel centre has a negative y, so the first texel is sure to work out its row.
    double row_y = -1.0;
    double sin_lat = 0.0;
    double cos_lat = 0.0;
    canvas.paint_all([&](Vector2 p) {
        // The row values are kept between calls, so this callback must not run on several threads
        // at once. Any order of texels gives the right picture, but going row by row saves the
        // most work.
        if (p.y != row_y) {
            row_y = p.y;
            const double v = p.y / canvas.design_height();
            // The top edge, v = 0, is latitude +pi/2 and the bottom edge -pi/2.
            const double lat = (0.5 - v) * eng::PI;
            sin_lat = std::sin(lat);
            cos_lat = std::cos(lat);
        }
        // Recovers the column from its centre: column 3 has p.x / unit = 3.5, which truncates to
        // 3. The bounds keep rounding from indexing outside the table.
        const size_t column = std::min(sin_lon.size() - 1, static_cast<size_t>(std::max(0.0, p.x / unit)));
        const Dir d{cos_lat * sin_lon[column], sin_lat, cos_lat * cos_lon[column]};
        return colour(d);
    });
    return canvas.texture();
}

}  // namespace

bool BallPictures::has_drawing(const std::string& catalog_id) {
    return skins().contains(catalog_id) || drawings().contains(catalog_id);
}

// An unknown id still gets a picture: paint_drawing reports that it has none, and the plain skin
// takes over.
eng::TextureRef BallPictures::face(const std::string& catalog_id, int pixels) {
    if (const Skin* skin = skin_of(catalog_id)) {
        return sphere_face(*skin, pixels);
    }
    PictureCanvas canvas(pixels);
    if (!K::paint_drawing(drawings(), catalog_id, canvas)) {
        return sphere_face(plain_skin(catalog_id), pixels);
    }
    return canvas.texture();
}

eng::TextureRef BallPictures::surface(const std::string& catalog_id, int pixels) {
    if (const Skin* skin = skin_of(catalog_id)) {
        return wrap(pixels, *skin);
    }
    // A flat drawing forced to roll: the picture on the front half, its mirror on the back.
    PictureCanvas flat(pixels);
    if (!K::paint_drawing(drawings(), catalog_id, flat)) {
        return wrap(pixels, plain_skin(catalog_id));
    }
    // One unit inside the disc's edge, so samples at the ball's outline still land on the painted
    // rim and not on the empty corners.
    const double r = K::BALL_RADIUS - 1.0;
    return wrap(pixels, [&](const Dir& d) {
        // On the back half x is negated, so after half a turn about the vertical axis the picture
        // reads the right way round and not reversed.
        const double x = d.z >= 0.0 ? d.x : -d.x;
        // Goes from a unit direction to design units and then to pixels of the flat canvas, with y
        // flipped as in sphere_face.
        const Vector2 at = (C + Vector2(x, -d.y) * r) / flat.unit_per_pixel();
        // Alpha is forced to 1 so that a partly transparent pixel cannot leave a hole in the ball.
        return flat.pixel(static_cast<int>(at.x), static_cast<int>(at.y)).with_alpha(1.0f);
    });
}

}  // namespace game
