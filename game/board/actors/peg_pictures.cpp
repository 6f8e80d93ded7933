/*
 * Draws peg pictures by running a small paint function chosen from a table by catalog id. Each
 * such function first lays the round face through `disc`, then adds its emblem in painter's order,
 * so later fills cover earlier ones and swapping two lines can change the picture. Coordinates are
 * in a 100-unit square with y growing downwards, whatever the pixel size of the canvas.
 * `PegPictures::draw` makes the canvas, runs the matching function and falls back to a plain disc
 * when the table has no entry. The paint functions share no mutable state; they meet only in the
 * table and the helpers at the top.
 */
#include "game/board/actors/peg_pictures.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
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

// Returns the shape of the face as well as painting it, so that a drawing can intersect (`&`)
// marks that run past the rim with it. Drawings whose emblem stays well inside ignore the result.
S disc(PictureCanvas& c, uint32_t face, double highlight = 0.3) {
    return K::peg_disc(c, K::rgb(face), highlight);
}

/// The half of the picture below the line through `centre` at `angle`.
S below(Vector2 centre, double angle) {
    // Negative values are inside the shape. Turning the point back by `angle` makes the line
    // horizontal: with centre (50, 50) and angle 0, (50, 60) gives -10 and is inside, while (50,
    // 40) gives 10 and is outside. A half-plane has no bounds of its own, so the picture's whole
    // square is passed as its extent.
    return S([centre, angle](Vector2 p) { return -(p - centre).rotated(-angle).y; },
             eng::Rect(0, 0, 100, 100));
}

// Outline of a heater shield as offsets from `centre`. At scale 1 it is 40 units wide and 49 tall;
// smaller scales give concentric copies for inner bands.
std::vector<Vector2> shield_points(Vector2 centre, double scale) {
    const std::vector<Vector2> shape = {{0, -25}, {20, -19}, {19, 0},  {12, 13},
                                        {0, 24},  {-12, 13}, {-19, 0}, {-20, -19}};
    std::vector<Vector2> points;
    for (const Vector2& p : shape) {
        points.push_back(centre + p * scale);
    }
    return points;
}

/// An elongated six-sided crystal from tip to tip.
std::vector<Vector2> prism(Vector2 centre, double length, double width, double angle) {
    const std::vector<Vector2> shape = {{0, -1}, {0.5, -0.62}, {0.5, 0.62},
                                        {0, 1},  {-0.5, 0.62}, {-0.5, -0.62}};
    std::vector<Vector2> points;
    for (const Vector2& p : shape) {
        // The x offsets are halves and the y offsets run from -1 to 1, so `width` and `length` are
        // both full measures. For `prism(C, 54, 27, 0)` the tips lie 27 above and below the centre
        // and the long sides 13.5 to either side. Rotation comes last, so it turns the crystal
        // about its own centre.
        points.push_back(centre + Vector2(p.x * width, p.y * length * 0.5).rotated(angle));
    }
    return points;
}

S arrow_head(Vector2 tip, double angle, double size) {
    const Vector2 back = tip - Vector2::from_angle(angle) * size;
    const Vector2 side = Vector2::from_angle(angle + eng::PI / 2.0) * (size * 0.6);
    return S::polygon({tip, back + side, back - side});
}

// The face alone, with a stronger highlight than the default. It is a table entry like the others,
// so "peg.empty" counts as having a drawing.
void plain(PictureCanvas& c) {
    disc(c, 0xe6c261, 0.45);
}

void aegis(PictureCanvas& c) {
    disc(c, 0x34589c);
    const std::vector<Vector2> shield = shield_points(C, 1.0);
    // The enlarged dark copy goes down first; the shield painted over it leaves a border 1.8 units
    // wide. Other emblems here get their outlines the same way.
    c.fill(S::polygon(shield).grown(1.8), K::rgb(0x1b2a4a));
    c.fill(S::polygon(shield), P::linear({35, 28}, {65, 72}, K::rgb(0xf4f6fa), K::rgb(0x97a5bd)));
    // A gold boss and rim band: the shield that takes the blow.
    c.fill(S::polygon(shield_points(C, 0.78)).outline(2.4), K::rgb(0xd9a93a));
    c.fill(S::circle({50, 46}, 7.5), P::dome({50, 46}, 7.5, K::rgb(0xe9b94a), 0.5));
}

void amethyst(PictureCanvas& c) {
    disc(c, 0x3b2160);
    const std::vector<Vector2> outer = prism(C, 54, 27, 0.0);
    // The inner ring is the same corners pulled halfway towards the centre, which keeps the facets
    // between the two rings even.
    K::gem(c, outer, K::scaled(outer, C, 0.5), K::rgb(0xa66be0));
}

// Nine rocks on a tilted ellipse around a planet. Depth comes only from paint order: the rocks on
// the upper half go before the planet, the others after it.
void asteroid_belt(PictureCanvas& c) {
    const S face = disc(c, 0x1b2140, 0.1);
    for (const Vector2 star : {Vector2{30, 30}, Vector2{66, 28}, Vector2{72, 62}, Vector2{32, 70}}) {
        c.fill(S::circle(star, 1.1) & face, Color(1, 1, 1, 0.8f));
    }
    const double tilt = -0.35;
    auto rock = [&](int i) {
        const double a = eng::TAU * i / 9.0;
        // The ellipse is 29 by 10 before the tilt. The sign of sin(a) decides near or far:
        // negative is the upper, far side.
        const Vector2 at = C + Vector2(std::cos(a) * 29.0, std::sin(a) * 10.0).rotated(tilt);
        const double r = 3.6 + 1.6 * K::grain({i * 3.1, 0.5}, 11);
        std::vector<Vector2> corners;
        for (int k = 0; k < 6; ++k) {
            // The grain is sampled at places built from `i` and `k`, so the corners sit at uneven
            // distances and each rock gets its own lumpy outline. Adding `i` to the angle also
            // turns each rock differently.
            corners.push_back(at + Vector2::from_angle(k * eng::TAU / 6 + i) *
                                       (r * (0.75 + 0.4 * K::grain({i * 1.7, k * 2.3}, 5))));
        }
        c.fill(S::polygon(corners), P::dome(at, r, K::rgb(0xa08e7a), 0.2));
    };
    // Indices 5 to 8 have angles of 200 to 320 degrees, where the sine is negative. Changing the
    // count of nine means choosing this split again.
    for (int i = 5; i <= 8; ++i) {
        rock(i);  // behind the planet
    }
    c.fill(S::circle(C, 9.0), P::dome(C, 9.0, K::rgb(0x5fa8b8), 0.4));
    for (int i = 0; i <= 4; ++i) {
        rock(i);
    }
}

void ban(PictureCanvas& c) {
    const S face = disc(c, 0xf2ede4, 0.15);
    const Color red = K::rgb(0xd7263d);
    c.fill(S::ring(C, 23, 8), red);
    // The slash is cut at radius 24 so that its ends finish within the ring instead of poking out
    // beyond it.
    c.fill(S::segment({34, 34}, {66, 66}, 8) & S::circle(C, 24) & face, red);
}

void beacon(PictureCanvas& c) {
    const S face = disc(c, 0x1e2a4a, 0.1);
    const Color beam = K::rgb(0xfff1a8, 0.4f);
    c.fill(S::polygon({{44, 40}, {16, 30}, {16, 52}, {44, 45}}) & face, beam);
    c.fill(S::polygon({{56, 40}, {84, 30}, {84, 52}, {56, 45}}) & face, beam);
    const S tower = S::polygon({{43, 72}, {57, 72}, {54, 47}, {46, 47}});
    c.fill(tower, K::rgb(0xf3f0ea));
    // Box sizes are half extents, so these stripes are 24 wide, more than the tower at its widest
    // (14). The intersection trims them to its sloping sides.
    c.fill((S::box({50, 54}, {12, 3}) | S::box({50, 65}, {12, 3})) & tower, K::rgb(0xd8343a));
    c.glow(S::circle({50, 42}, 5), 13, K::rgb(0xffe066, 0.7f));
    c.fill(S::box({50, 42}, {6.5, 4.5}, 1.0), K::rgb(0xffe680));
    c.fill(S::polygon({{42, 38}, {58, 38}, {50, 30}}), K::rgb(0xd8343a));
}

// The glowing band has to pass behind the hole and in front of it, so it is painted twice.
void black_hole(PictureCanvas& c) {
    disc(c, 0x0a0812, 0.05);
    const double tilt = -0.3;
    const S band = S::ellipse(C, {31, 10}, tilt) - S::ellipse(C, {18, 5}, tilt);
    const P::Paint hot = P::linear({22, 50}, {78, 50}, K::rgb(0xff7a1a), K::rgb(0xffd36b));
    c.glow(S::ring(C, 13, 2), 9, K::rgb(0xff8a2a, 0.5f));
    c.fill(band, hot);
    c.fill(S::circle(C, 12), K::rgb(0x020104));
    c.fill(S::ring(C, 12.6, 1.4), K::rgb(0xffc27a));
    // The dark circle has just covered the middle of the band. Repainting only the half below the
    // tilted line brings the near side back in front; `tilt` must match the one used for the
    // ellipses.
    c.fill(band & below(C, tilt), hot);
}

void blue_cheese(PictureCanvas& c) {
    disc(c, 0x5b7fa3);
    const S top = S::polygon({{24, 55}, {70, 36}, {77, 47}});
    const S front = S::polygon({{24, 55}, {77, 47}, {77, 67}, {24, 70}});
    c.fill(top, K::rgb(0xf8ecb8));
    c.fill(front, K::rgb(0xead486));
    const Color vein = K::rgb(0x3f6f8f);
    // Veins and holes are intersected with the face of the wedge they lie on, so none spills over
    // the edge between top and front.
    c.fill(S::polyline({{30, 60}, {38, 58}, {44, 63}, {54, 57}, {62, 60}}, 1.6) & front, vein);
    c.fill(S::polyline({{48, 68}, {56, 64}, {66, 66}, {74, 60}}, 1.6) & front, vein);
    c.fill(S::polyline({{44, 46}, {52, 47}, {60, 43}}, 1.4) & top, vein);
    for (const Vector2 hole : {Vector2{36, 64}, Vector2{68, 54}, Vector2{56, 66}}) {
        c.fill(S::circle(hole, 2.4) & front, K::rgb(0xc9ad5a));
    }
}

void booster(PictureCanvas& c) {
    disc(c, 0x2f9e44);
    c.fill(S::polyline({{36, 50}, {50, 36}, {64, 50}}, 7), WHITE);
    c.fill(S::polyline({{36, 66}, {50, 52}, {64, 66}}, 7), WHITE);
}

void brick(PictureCanvas& c) {
    const S face = disc(c, 0xb5482f, 0.15);
    const Color mortar = K::rgb(0xe8d6bd);
    // All joints are gathered into one shape and filled once, clipped to the disc at the end.
    S joints = S::box({50, 34}, {40, 0.9}) | S::box({50, 50}, {40, 0.9}) | S::box({50, 66}, {40, 0.9});
    for (int row = 0; row < 4; ++row) {
        const double top = 18 + row * 16;
        // Odd rows start 10 units later, half a brick: row 0 has upright joints at 30, 50 and 70,
        // row 1 at 40, 60 and 80. Each is 16 tall, the distance between the horizontal joints.
        for (double x = (row % 2 == 0 ? 30 : 40); x < 82; x += 20) {
            joints = joints | S::box({x, top + 8}, {0.9, 8});
        }
    }
    c.fill(joints & face, mortar);
}

void chicken(PictureCanvas& c) {
    disc(c, 0x7cc6e8);
    const Color red = K::rgb(0xe03a3a);
    // The comb comes before the head, which then hides its lower part.
    c.fill(S::circle({40, 35}, 5) | S::circle({47, 31}, 5.5) | S::circle({54, 33}, 5), red);
    c.fill(S::circle({48, 52}, 17), P::dome({48, 52}, 17, K::rgb(0xfbfaf6), 0.2));
    c.fill(S::polygon({{63, 49}, {75, 54}, {63, 58}}), K::rgb(0xf2b632));
    c.fill(S::ellipse({61, 64}, {3.5, 5}), red);
    c.fill(S::circle({55, 47}, 2.6), K::rgb(0x1a1a1a));
    c.fill(S::circle({55.8, 46.2}, 0.8), WHITE);
}

void coffee(PictureCanvas& c) {
    disc(c, 0x2f7f86);
    const Color cup = K::rgb(0xf7f3ec);
    // The handle is a full ring; the cup painted next covers the part left of x = 60 and leaves a
    // loop.
    c.fill(S::ring({61, 55}, 6, 3.6), cup);
    c.fill(S::box({47, 56}, {13, 13}, 5), P::linear({34, 50}, {60, 50}, cup, K::rgb(0xd4cfc6)));
    c.fill(S::ellipse({47, 44}, {12, 3.2}), K::rgb(0x5b3420));
    const Color steam(1, 1, 1, 0.8f);
    for (const double x : {42.0, 52.0}) {
        std::vector<Vector2> wave;
        for (int i = 0; i <= 8; ++i) {
            // Nine points climb from y = 37 to 21.8 while the sine sways them by up to 2.2 units
            // to either side.
            wave.push_back({x + 2.2 * std::sin(i * 0.9), 37.0 - i * 1.9});
        }
        c.fill(S::polyline(wave, 2.4), steam);
    }
}

void coil(PictureCanvas& c) {
    disc(c, 0x2d3440, 0.1);
    // One vertical gradient serves the leads and the loops, so light falls on all of them from the
    // same height.
    const P::Paint copper = P::linear({50, 32}, {50, 68}, K::rgb(0xf2a65e), K::rgb(0xa85a22));
    c.fill(S::segment({22, 64}, {28, 60}, 3.2) | S::segment({72, 40}, {78, 36}, 3.2), copper);
    for (int i = 0; i < 6; ++i) {
        // The loops are centred at x = 30 to 70 in steps of 8 but are 9 wide, so neighbours
        // overlap and read as one winding.
        c.fill(S::ellipse({30.0 + i * 8.0, 50}, {4.5, 15.5}, 0.25).outline(3.2), copper);
    }
}

void critical_eye(PictureCanvas& c) {
    disc(c, 0x8b1e2d);
    // Two circles of radius 24 with centres 28 apart overlap in an almond 20 high and about 39
    // wide. A smaller distance opens the eye, a larger one narrows it.
    const S lens = S::circle({50, 64}, 24) & S::circle({50, 36}, 24);
    c.fill(lens.grown(1.5), K::rgb(0x2a070c));
    c.fill(lens, K::rgb(0xf7f3ea));
    c.fill(S::circle(C, 9.5) & lens, P::radial({48, 48}, 10, K::rgb(0xffc640), K::rgb(0xe0481b)));
    c.fill(S::circle(C, 4.2), K::rgb(0x140406));
    c.fill(S::circle({47.5, 47.5}, 1.8), WHITE);
    const Color tick = K::rgb(0xffd36b);
    c.fill(S::segment({50, 20}, {50, 28}, 3) | S::segment({50, 72}, {50, 80}, 3), tick);
}

void crystal(PictureCanvas& c) {
    disc(c, 0x1c4a57);
    // The two side crystals lean outwards and come first, so the taller middle one stands in front
    // of them. Width follows length at 36 percent.
    for (const auto& [at, length, angle, hex] :
         {std::tuple{Vector2{37, 56}, 34.0, -0.5, 0xa9efff}, std::tuple{Vector2{63, 56}, 32.0, 0.5, 0xa9efff},
          std::tuple{Vector2{50, 47}, 46.0, 0.0, 0x6fdcef}}) {
        const std::vector<Vector2> outer = prism(at, length, length * 0.36, angle);
        K::gem(c, outer, K::scaled(outer, at, 0.45), K::rgb(hex));
    }
}

void echo_shield(PictureCanvas& c) {
    disc(c, 0x1f7a7a);
    const Color wave = K::rgb(0xbff5ec);
    // The outer pair of arcs is fainter than the inner one, which makes the wave seem to fade as
    // it spreads to the left and right.
    for (const auto& [radius, alpha] : {std::pair{24.0, 0.9f}, std::pair{30.5, 0.5f}}) {
        c.fill(S::arc(C, radius, -0.7, 0.7, 3) | S::arc(C, radius, eng::PI - 0.7, eng::PI + 0.7, 3),
               wave.with_alpha(alpha));
    }
    const std::vector<Vector2> shield = shield_points(C, 0.7);
    c.fill(S::polygon(shield).grown(1.6), K::rgb(0x0d3b3b));
    c.fill(S::polygon(shield), P::linear({40, 34}, {60, 68}, K::rgb(0xe8fffa), K::rgb(0x7fcfc2)));
}

void ember(PictureCanvas& c) {
    disc(c, 0x2b2220, 0.1);
    c.glow(S::circle({50, 58}, 11), 16, K::rgb(0xff7a1a, 0.6f));
    // The triangle meets the circle where both are about equally wide: at y = 56 the circle
    // reaches 11.6 to each side and the triangle 11.5. Moving one part without the other leaves a
    // notch. The inner flame below is fitted the same way.
    const S flame = S::circle({50, 59}, 12) | S::polygon({{38.5, 56}, {50, 24}, {61.5, 56}});
    c.fill(flame, P::linear({50, 26}, {50, 71}, K::rgb(0xffd55a), K::rgb(0xe8441a)));
    c.fill(S::circle({50, 62}, 6) | S::polygon({{44.3, 60}, {50, 42}, {55.7, 60}}), K::rgb(0xfff1b8));
}

void emerald(PictureCanvas& c) {
    disc(c, 0x0f3d26);
    const std::vector<Vector2> outer = {{41, 28}, {59, 28}, {66, 35}, {66, 65},
                                        {59, 72}, {41, 72}, {34, 65}, {34, 35}};
    // The corners are the rectangle's with its angles cut off, and the inner ring repeats that
    // outline at 58 percent.
    K::gem(c, outer, K::scaled(outer, C, 0.58), K::rgb(0x2ecc71));
}

void escape_pod(PictureCanvas& c) {
    disc(c, 0x1d2a4d, 0.1);
    // The exhaust starts at y = 65, just above the pod's lowest point at 66, so the pod painted
    // over it hides the join.
    c.fill(S::polygon({{44, 65}, {56, 65}, {50, 79}}),
           P::linear({50, 65}, {50, 79}, K::rgb(0xffe066), K::rgb(0xff6a1a)));
    // The corner radius equals the half width, which turns the box into a capsule with round ends.
    const S pod = S::box({50, 47}, {12, 19}, 12);
    c.fill(pod, P::linear({38, 40}, {62, 40}, K::rgb(0xf6f8fb), K::rgb(0xaab4c2)));
    c.fill(S::box({50, 56}, {13, 3}) & pod, K::rgb(0xf28c28));
    c.fill(S::circle({50, 41}, 6.8), K::rgb(0x2b3a55));
    c.fill(S::circle({50, 41}, 5), P::linear({46, 37}, {54, 45}, K::rgb(0x9fe0ff), K::rgb(0x2f86c8)));
}

void glass_shard(PictureCanvas& c) {
    const S face = disc(c, 0x9fd8e6, 0.2);
    const Vector2 hub{46, 45};
    // The rim points are spread at 40 units from the centre and the splinters between them are cut
    // back to the disc by `face`.
    const std::vector<Vector2> rim = K::ring_points(C, {40, 40}, 7, -1.2);
    for (size_t i = 0; i < rim.size(); ++i) {
        const Vector2 a = rim[i];
        // The remainder joins the last rim point to the first, closing the fan around the hub.
        const Vector2 b = rim[(i + 1) % rim.size()];
        // Brightness cycles through 0.82, 0.87 and 0.92, so that neighbouring splinters can be
        // told apart.
        const float tone = 0.82f + 0.05f * static_cast<float>(i % 3);
        c.fill(S::polygon({hub, a, b}) & face, Color(0.72f * tone, 0.93f * tone, 0.98f * tone, 0.75f));
    }
    for (const Vector2& a : rim) {
        c.fill(S::segment(hub, hub + (a - hub) * 0.92, 1.5) & face, Color(1, 1, 1, 0.9f));
    }
    c.fill(S::circle(hub, 2.2), WHITE);
}

void gold(PictureCanvas& c) {
    disc(c, 0x4a3514, 0.1);
    // Two ingots side by side and one across them, each a lit top and a shaded front.
    const Color top = K::rgb(0xffe27a);
    const Color front = K::rgb(0xe0a526);
    const Color edge = K::rgb(0x6b4a0e);
    // `at` is the middle of the front upper edge, where lid and front meet. The lid reaches 5
    // units up from it and the front 7 down.
    auto ingot = [&](Vector2 at) {
        const S lid = S::polygon(
            {at + Vector2(-8, -5), at + Vector2(8, -5), at + Vector2(11, 0), at + Vector2(-11, 0)});
        const S side = S::polygon(
            {at + Vector2(-11, 0), at + Vector2(11, 0), at + Vector2(13, 7), at + Vector2(-13, 7)});
        // Outlining the union, not each part, keeps the dark edge on the outside of the ingot.
        c.fill((lid | side).grown(1.2), edge);
        c.fill(side, front);
        c.fill(lid, top);
    };
    ingot({38, 60});
    ingot({62, 60});
    // Last, so that it lies over the two in the lower row.
    ingot({50, 47});
    c.fill(S::star({55, 43}, 4, 5, 1.2), WHITE);
}

void gold_ore(PictureCanvas& c) {
    const S face = disc(c, 0x6c6862, 0.15);
    // The grain drives only the opacity of a dark tint, at most 0.35 of it, so the disc's own
    // shading stays visible beneath. Scaling `p` down stretches the specks.
    c.fill(face, [](Vector2 p) {
        return Color(0.2f, 0.19f, 0.18f, static_cast<float>(0.35 * K::grain(p * 0.35, 3)));
    });
    const Color vein = K::rgb(0xf2c23a);
    c.fill(S::polyline({{28, 40}, {40, 46}, {47, 44}, {60, 54}, {72, 52}}, 2.6) & face, vein);
    c.fill(S::polyline({{36, 66}, {46, 58}, {54, 62}}, 2.2) & face, vein);
    for (const auto& [at, r] : {std::pair{Vector2{44, 45}, 5.0}, std::pair{Vector2{61, 54}, 4.2},
                                std::pair{Vector2{38, 63}, 3.4}, std::pair{Vector2{60, 33}, 3.0}}) {
        c.fill(S::star(at, 6, r, r * 0.72, 0.4), P::dome(at, r, vein, 0.45));
    }
}

void loyal(PictureCanvas& c) {
    disc(c, 0xf6d3da);
    // At y = 48 the left circle's edge is at x = 32.3 and the triangle begins at 32.2, so the
    // lobes run into the point without a step. The right side mirrors this.
    const S heart = S::circle({42, 44}, 10.5) | S::circle({58, 44}, 10.5) |
                    S::polygon({{32.2, 48}, {67.8, 48}, {50, 69}});
    c.fill(heart.grown(1.6), K::rgb(0x8f1230));
    c.fill(heart, P::linear({36, 36}, {60, 66}, K::rgb(0xff6f8c), K::rgb(0xd01f48)));
    c.fill(S::ellipse({41, 41}, {4, 2.6}, -0.6), Color(1, 1, 1, 0.7f));
}

void mine(PictureCanvas& c) {
    disc(c, 0x8a6a45);
    c.fill(S::segment({20, 72}, {80, 72}, 2.2), K::rgb(0x3a2c1e));
    // The load is painted before the cart, whose body then hides the lower halves of the lumps.
    c.fill(S::circle({42, 44}, 6.5), P::dome({42, 44}, 6.5, K::rgb(0xf2c23a), 0.4));
    c.fill(S::circle({52, 41}, 7), P::dome({52, 41}, 7, K::rgb(0x9a9590), 0.3));
    c.fill(S::circle({61, 45}, 5.5), P::dome({61, 45}, 5.5, K::rgb(0xf2c23a), 0.4));
    const S cart = S::polygon({{29, 47}, {71, 47}, {65, 65}, {35, 65}});
    c.fill(cart, P::linear({50, 47}, {50, 65}, K::rgb(0x8d95a2), K::rgb(0x5a616d)));
    c.fill(S::box({50, 48.5}, {21.5, 2.2}), K::rgb(0x3c424c));
    for (const double x : {40.0, 60.0}) {
        // A wheel of radius 5 at y = 67 touches 72, the line of the rail drawn at the start.
        c.fill(S::circle({x, 67}, 5), K::rgb(0x24272d));
        c.fill(S::circle({x, 67}, 1.8), K::rgb(0x9aa1ab));
    }
}

void mirror(PictureCanvas& c) {
    const S face = disc(c, 0xc3ceda, 0.45);
    // The streaks are longer than the face, so they are clipped to it, and the gold frame painted
    // afterwards covers their ends.
    c.fill(S::box({44, 46}, {3.5, 40}, 0, 0.75) & face, Color(1, 1, 1, 0.75f));
    c.fill(S::box({55, 56}, {1.6, 40}, 0, 0.75) & face, Color(1, 1, 1, 0.6f));
    c.fill(S::ring(C, 34.5, 4), P::linear({20, 20}, {80, 80}, K::rgb(0xf5d77a), K::rgb(0xb07d22)));
}

void mitosis(PictureCanvas& c) {
    disc(c, 0xd2efcd, 0.15);
    // Radius 14 with centres 22 apart makes the cells overlap by 6. As a union they get one
    // outline and one fill with a pinched waist and no line between them.
    const S cells = S::circle({39, 50}, 14) | S::circle({61, 50}, 14);
    c.fill(cells.grown(1.8), K::rgb(0x2f7a3a));
    c.fill(cells, K::rgb(0x8fd67f));
    for (const double x : {39.0, 61.0}) {
        c.fill(S::circle({x, 50}, 5.2), K::rgb(0x2f7a3a));
        c.fill(S::circle({x - 1.6, 48.4}, 1.4), K::rgb(0xb8ecac));
    }
}

void neutron_star(PictureCanvas& c) {
    const S face = disc(c, 0x0c1230, 0.05);
    const Color beam = K::rgb(0xbfe4ff, 0.55f);
    // Both beams start as points at the centre; the glow and the core painted later cover the
    // place where they meet.
    c.fill((S::polygon({C, {45, 12}, {55, 12}}) | S::polygon({C, {45, 88}, {55, 88}})) & face, beam);
    c.fill(S::ring(C, 21, 1.6), K::rgb(0x9fd8ff, 0.55f));
    c.fill(S::ring(C, 29, 1.3), K::rgb(0x9fd8ff, 0.3f));
    c.glow(S::circle(C, 6), 11, K::rgb(0x9fd8ff, 0.8f));
    c.fill(S::circle(C, 7), P::radial(C, 7, WHITE, K::rgb(0x8fd0ff)));
}

void obsidian(PictureCanvas& c) {
    disc(c, 0x4a4258, 0.15);
    const std::vector<Vector2> outer = {{41, 25}, {62, 33}, {69, 57}, {51, 76}, {32, 61}, {33, 39}};
    // The corners are deliberately uneven, and a small inner ring leaves wide side facets.
    K::gem(c, outer, K::scaled(outer, {50, 50}, 0.42), K::rgb(0x35284d));
}

void ocean_star(PictureCanvas& c) {
    const S face = disc(c, 0x17609a);
    const Color wave = K::rgb(0x8fe3ff, 0.45f);
    for (const double y : {64.0, 72.0}) {
        std::vector<Vector2> line;
        for (int i = 0; i <= 16; ++i) {
            line.push_back({14 + i * 4.5, y + 1.8 * std::sin(i * 1.3)});
        }
        c.fill(S::polyline(line, 1.8) & face, wave);
    }
    std::vector<Vector2> outer;
    for (int i = 0; i < 10; ++i) {
        // Ten points alternate between radius 25 and 11, starting straight up, which gives five
        // tips. They are built as a list because `gem` works from corner points and not from a
        // shape.
        outer.push_back(Vector2{50, 47} +
                        Vector2::from_angle(-eng::PI / 2 + eng::PI * i / 5) * (i % 2 == 0 ? 25.0 : 11.0));
    }
    K::gem(c, outer, K::scaled(outer, {50, 47}, 0.45), K::rgb(0x45e0d2));
}

void orange(PictureCanvas& c) {
    disc(c, 0xf28c1a, 0.2);
    c.fill(S::circle(C, 29), P::radial({46, 46}, 30, K::rgb(0xffc766), K::rgb(0xf7a23a)));
    const Color pith = K::rgb(0xfff1d6);
    for (int i = 0; i < 8; ++i) {
        const double a = eng::TAU * i / 8;
        // Each membrane runs from radius 3 to 28, just inside the flesh at 29, and the pith circle
        // hides the inner ends.
        c.fill(S::segment(C + Vector2::from_angle(a) * 3, C + Vector2::from_angle(a) * 28, 1.6), pith);
    }
    c.fill(S::circle(C, 3.2), pith);
    c.fill(S::ellipse({58, 16}, {7.5, 3.6}, -0.45), K::rgb(0x4caf50));
}

void portal(PictureCanvas& c) {
    disc(c, 0x24123f, 0.05);
    for (int i = 0; i < 5; ++i) {
        const double r = 7.0 + i * 5.8;
        // The blend runs from 0 at the innermost arc to 1 at the fifth. Dividing by 4.0 matters:
        // an integer division would give 0 until the last arc.
        const Color tone = K::rgb(0xe040fb).lerp(K::rgb(0x40c4ff), static_cast<float>(i / 4.0));
        // Each arc covers 4 of the 6.28 radians, and its start moves on by 1.25 per step, so the
        // gaps wind outwards like a spiral.
        c.fill(S::arc(C, r, i * 1.25, i * 1.25 + 4.0, 3.2), tone);
    }
    c.glow(S::circle(C, 3), 8, Color(1, 1, 1, 0.9f));
}

void rebound(PictureCanvas& c) {
    disc(c, 0x127a6b);
    const double w = 6.0;
    // A path that goes up the left side, over the top and down the right. With y downwards, angles
    // from PI to TAU are the upper half. The right leg stops at y = 56 because the arrow head's
    // base is at 57.
    c.fill(S::arc({50, 47}, 13, eng::PI, eng::TAU, w) | S::segment({37, 47}, {37, 68}, w) |
               S::segment({63, 47}, {63, 56}, w),
           WHITE);
    c.fill(arrow_head({63, 70}, eng::PI / 2, 13), WHITE);
}

void relay(PictureCanvas& c) {
    disc(c, 0x233a6b);
    c.fill(S::polyline({{35, 61}, {50, 51}, {45, 47}, {65, 38}}, 4.5), K::rgb(0xffd54a));
    // The nodes follow the bolt so that they cover its ends.
    for (const Vector2 node : {Vector2{32, 64}, Vector2{68, 36}}) {
        c.fill(S::circle(node, 7.5), K::rgb(0x10203f));
        c.fill(S::circle(node, 6), P::dome(node, 6, K::rgb(0xffd54a), 0.4));
    }
}

void ruby(PictureCanvas& c) {
    disc(c, 0x5c0f1a);
    const std::vector<Vector2> outer = K::ring_points(C, {25, 23}, 6, 0.0);
    K::gem(c, outer, K::scaled(outer, C, 0.55), K::rgb(0xe0243c));
}

void sapphire(PictureCanvas& c) {
    disc(c, 0x0f2350);
    const std::vector<Vector2> outer = K::ring_points(C, {19, 26}, 10);
    K::gem(c, outer, K::scaled(outer, C, 0.55), K::rgb(0x3a74ff));
}

void scavenger(PictureCanvas& c) {
    disc(c, 0x6b7a3a);
    const Color red = K::rgb(0xd8343a);
    // Angles from 0 to PI are the lower half here, so the magnet opens upwards, and the two boxes
    // lengthen its poles to the steel tips.
    c.fill(S::arc({50, 46}, 14, 0, eng::PI, 9) | S::box({36, 38}, {4.5, 8}) | S::box({64, 38}, {4.5, 8}),
           red);
    const Color steel = K::rgb(0xdfe4ea);
    c.fill(S::box({36, 30}, {4.5, 3.5}) | S::box({64, 30}, {4.5, 3.5}), steel);
    const std::vector<Vector2> nut = K::ring_points({50, 24}, {5, 5}, 6, 0.0);
    // Subtracting the circle leaves a real hole, through which the disc shows.
    c.fill(S::polygon(nut) - S::circle({50, 24}, 1.8), K::rgb(0xb9c0c9));
    c.fill(S::segment({42, 24}, {44, 25}, 1.4) | S::segment({58, 24}, {56, 25}, 1.4), Color(1, 1, 1, 0.8f));
}

void spike(PictureCanvas& c) {
    disc(c, 0x3a3f47, 0.1);
    const S star = S::star(C, 10, 31, 18);
    c.fill(star.grown(1.4), K::rgb(0x15181c));
    c.fill(star, P::linear({25, 25}, {75, 75}, K::rgb(0xeef1f5), K::rgb(0x6d7784)));
    // The boss has radius 14, less than the star's inner radius of 18, so the whole ring of spikes
    // stays visible.
    c.fill(S::circle(C, 14), P::dome(C, 14, K::rgb(0xa9b2bd), 0.4));
}

void star(PictureCanvas& c) {
    disc(c, 0x18204a, 0.05);
    const S star = S::star(C, 5, 29, 12);
    // The glow lies under the star so that it shows only around its edges.
    c.glow(star, 8, K::rgb(0xffd24a, 0.45f));
    c.fill(star, P::linear({50, 22}, {50, 74}, K::rgb(0xfff3a0), K::rgb(0xf0a81e)));
    c.fill(S::star({50, 48}, 5, 13, 5.5), K::rgb(0xfffbe0, 0.55f));
}

void stone(PictureCanvas& c) {
    const S face = disc(c, 0x8d8a86, 0.2);
    c.fill(face, [](Vector2 p) {
        const double g = K::grain(p * 0.45, 9);
        // Grain above 0.5 lightens and grain below it darkens, more strongly the further away it
        // is: 0.9 gives white at 0.14, 0.1 gives dark at 0.18. Both reach zero opacity at 0.5, so
        // no seam shows between them.
        return g > 0.5 ? Color(1, 1, 1, static_cast<float>((g - 0.5) * 0.35))
                       : Color(0.15f, 0.14f, 0.13f, static_cast<float>((0.5 - g) * 0.45));
    });
    const Color crack = K::rgb(0x45423f);
    c.fill(S::polyline({{30, 36}, {40, 42}, {44, 52}, {56, 56}}, 1.6) & face, crack);
    c.fill(S::polyline({{44, 52}, {42, 64}, {48, 72}}, 1.4) & face, crack);
}

void substitute(PictureCanvas& c) {
    disc(c, 0x5a4a8a);
    const double r = 17.0;
    const double w = 5.0;
    // The second arc is the first turned by half a circle. Both stop at 0.05 PI before the angle
    // on which their arrow head is based.
    c.fill(S::arc(C, r, eng::PI * 1.1, eng::PI * 1.85, w) | S::arc(C, r, eng::PI * 0.1, eng::PI * 0.85, w),
           WHITE);
    const Vector2 top_end = C + Vector2::from_angle(eng::PI * 1.9) * r;
    const Vector2 bottom_end = C + Vector2::from_angle(eng::PI * 0.9) * r;
    c.fill(arrow_head(top_end + Vector2(0, 4), eng::PI / 2 + 0.2, 11), WHITE);
    // This angle is the other head's minus PI and its shift is the opposite one, which keeps the
    // two halves symmetrical. A change to one head needs the same change here.
    c.fill(arrow_head(bottom_end + Vector2(0, -4), -eng::PI / 2 + 0.2, 11), WHITE);
    c.fill(S::ring(C, 6, 2.6), K::rgb(0xe6c261));
}

void sun(PictureCanvas& c) {
    disc(c, 0xf08a24, 0.2);
    // The rays reach from 22 to 34 units; the core of radius 19 sits inside them and leaves a
    // plain band between.
    c.fill(S::star(C, 12, 34, 22, 0.0), K::rgb(0xffd84d));
    c.fill(S::circle(C, 19), P::radial({46, 46}, 20, K::rgb(0xfff6b0), K::rgb(0xffc928)));
}

void supernova(PictureCanvas& c) {
    disc(c, 0x3a0f4a, 0.05);
    c.glow(S::circle(C, 12), 20, K::rgb(0xff7ad9, 0.6f));
    std::vector<Vector2> burst;
    for (int i = 0; i < 28; ++i) {
        const double a = -eng::PI / 2 + eng::PI * i / 14;
        // Even points are tips whose reach varies with the grain, odd points are notches fixed at
        // 11. The 28 steps of PI / 14 make one full turn.
        const double r = i % 2 == 0 ? 23.0 + 10.0 * K::grain({i * 2.7, 1.3}, 4) : 11.0;
        burst.push_back(C + Vector2::from_angle(a) * r);
    }
    c.fill(S::polygon(burst), P::radial(C, 32, K::rgb(0xfff8ff), K::rgb(0xff5fc8)));
    c.fill(S::circle(C, 7), WHITE);
}

void tally(PictureCanvas& c) {
    disc(c, 0x2f5a3e, 0.1);
    const Color chalk = K::rgb(0xf1f1e8);
    for (int i = 0; i < 4; ++i) {
        c.fill(S::segment({34.0 + i * 8.5, 36}, {34.0 + i * 8.5, 64}, 3.6), chalk);
    }
    // The slash runs from x = 27 to 67 and so crosses all four strokes, which stand at 34, 42.5,
    // 51 and 59.5.
    c.fill(S::segment({27, 60}, {67, 40}, 3.6), chalk);
}

void turbo(PictureCanvas& c) {
    disc(c, 0xe0531f);
    const Vector2 hub{50, 54};
    c.fill(S::circle(hub, 24), K::rgb(0xf2f2f2));
    c.fill(S::circle(hub, 21.5), K::rgb(0x23262d));
    for (int i = 0; i <= 8; ++i) {
        // The scale sweeps 234 degrees over the top, from 0.85 PI to 2.15 PI, leaving the gap at
        // the bottom. The last two of the nine marks are red.
        const double a = eng::PI * (0.85 + 1.3 * i / 8.0);
        const Color mark = i >= 7 ? K::rgb(0xff4d2e) : WHITE;
        c.fill(S::segment(hub + Vector2::from_angle(a) * 15, hub + Vector2::from_angle(a) * 19.5, 2.2), mark);
    }
    // An angle of -0.55 equals about 1.825 PI, the direction of mark 6, so the needle rests just
    // short of the red marks.
    c.fill(S::segment(hub, hub + Vector2::from_angle(-0.55) * 17, 3.2), K::rgb(0xff4d2e));
    c.fill(S::circle(hub, 3.6), K::rgb(0xc9ced6));
}

void two_dollar_store(PictureCanvas& c) {
    disc(c, 0x2e9b57);
    const S tag = S::polygon({{24, 50}, {37, 36}, {75, 36}, {75, 64}, {37, 64}}) - S::circle({35, 50}, 3.2);
    // Growing the tag also narrows its hole, from radius 3.2 to 2, so the dark border runs around
    // the hole as well.
    c.fill(tag.grown(1.2), K::rgb(0x145a31));
    c.fill(tag, K::rgb(0xfbf3dc));
    c.fill(K::text("$2", {44, 40}, 20, 3.6), K::rgb(0x1f6b3a));
}

void void_peg(PictureCanvas& c) {
    disc(c, 0x120a24, 0.05);
    c.fill(S::circle(C, 16), P::radial(C, 16, K::rgb(0x000000), K::rgb(0x2a1850)));
    for (int i = 0; i < 12; ++i) {
        const double a = eng::TAU * i / 12;
        // A dash spans 0.3 of the 0.52 radians between starts, which leaves a gap of about 0.22.
        c.fill(S::arc(C, 24, a, a + 0.3, 3.2), K::rgb(0x9b6bff));
    }
    c.fill(S::ring(C, 30, 1.2), K::rgb(0x9b6bff, 0.4f));
}

void vulture(PictureCanvas& c) {
    disc(c, 0xe39b52);
    std::vector<Vector2> ruff;
    for (int i = 0; i <= 12; ++i) {
        const double a = eng::PI * (0.95 + 1.1 * i / 12.0);
        ruff.push_back(Vector2{48, 74} + Vector2::from_angle(a) * (i % 2 == 0 ? 22.0 : 16.0));
    }
    // The scalloped edge ends on the right, so the lower right corner must come before the lower
    // left one; in the other order the outline would cross itself.
    ruff.push_back({70, 76});
    ruff.push_back({26, 76});
    const S face = S::circle(C, 36);
    c.fill(S::polygon(ruff) & face, K::rgb(0x3b2a22));
    c.fill(S::box({47, 56}, {4.5, 8}), K::rgb(0xd97c7c));
    c.fill(S::circle({46, 42}, 11), P::dome({46, 42}, 11, K::rgb(0xe58a8a), 0.25));
    const S beak = S::polygon({{54, 36}, {66, 39}, {70, 46}, {67, 51}, {64, 46}, {55, 46}});
    c.fill(beak, K::rgb(0xe8dcae));
    c.fill(S::polygon({{66, 39}, {70, 46}, {67, 51}, {65, 45}}), K::rgb(0x5a4a3a));
    c.fill(S::circle({48, 39}, 2.2), K::rgb(0x1a1a1a));
}

void wishing_star(PictureCanvas& c) {
    const S face = disc(c, 0x2a1d55, 0.05);
    c.fill(S::polygon({{56, 36}, {63, 45}, {26, 72}}) & face,
           P::linear({60, 40}, {28, 70}, K::rgb(0xffd86b, 0.9f), K::rgb(0xffd86b, 0.0f)));
    const S star = S::star({61, 40}, 5, 14, 6);
    c.glow(star, 5, K::rgb(0xffd24a, 0.5f));
    c.fill(star, K::rgb(0xffe27a));
    c.fill(S::star({34, 34}, 4, 4.5, 1.2) | S::star({70, 64}, 4, 3.5, 1.0), WHITE);
}

void wood(PictureCanvas& c) {
    const S face = disc(c, 0x6b4423, 0.1);
    c.fill(S::circle(C, 32), [](Vector2 p) {
        // The distance from the centre, shaken by the grain, gives rings that are not quite round.
        // One light and dark cycle takes about 5.5 units, TAU / 1.15.
        const double d = (p - C).length() + 2.5 * K::grain(p * 0.12, 2);
        const double t = 0.5 + 0.5 * std::sin(d * 1.15);
        return K::rgb(0xe2b477).lerp(K::rgb(0xb57f45), static_cast<float>(t));
    });
    c.fill(S::polyline({{50, 50}, {58, 40}, {63, 30}}, 1.6) & face, K::rgb(0x5a3a1c));
}

// Built on the first call and kept for the life of the program. An id must have a row here to get
// its own picture; a function without one is never reached. "peg.void" maps to `void_peg` because
// `void` is a keyword in C++.
const K::Drawings& drawings() {
    static const K::Drawings table = {
        {"peg.empty", plain},
        {"peg.aegis", aegis},
        {"peg.amethyst", amethyst},
        {"peg.asteroid_belt", asteroid_belt},
        {"peg.ban", ban},
        {"peg.beacon", beacon},
        {"peg.black_hole", black_hole},
        {"peg.blue_cheese", blue_cheese},
        {"peg.booster", booster},
        {"peg.brick", brick},
        {"peg.chicken", chicken},
        {"peg.coffee", coffee},
        {"peg.coil", coil},
        {"peg.critical_eye", critical_eye},
        {"peg.crystal", crystal},
        {"peg.echo_shield", echo_shield},
        {"peg.ember", ember},
        {"peg.emerald", emerald},
        {"peg.escape_pod", escape_pod},
        {"peg.glass_shard", glass_shard},
        {"peg.gold", gold},
        {"peg.gold_ore", gold_ore},
        {"peg.loyal", loyal},
        {"peg.mine", mine},
        {"peg.mirror", mirror},
        {"peg.mitosis", mitosis},
        {"peg.neutron_star", neutron_star},
        {"peg.obsidian", obsidian},
        {"peg.ocean_star", ocean_star},
        {"peg.orange", orange},
        {"peg.portal", portal},
        {"peg.rebound", rebound},
        {"peg.relay", relay},
        {"peg.ruby", ruby},
        {"peg.sapphire", sapphire},
        {"peg.scavenger", scavenger},
        {"peg.spike", spike},
        {"peg.star", star},
        {"peg.stone", stone},
        {"peg.substitute", substitute},
        {"peg.sun", sun},
        {"peg.supernova", supernova},
        {"peg.tally", tally},
        {"peg.turbo", turbo},
        {"peg.two_dollar_store", two_dollar_store},
        {"peg.void", void_peg},
        {"peg.vulture", vulture},
        {"peg.wishing_star", wishing_star},
        {"peg.wood", wood},
    };
    return table;
}

}  // namespace

// Asks the same table that `draw` paints from, so false means that `draw` will use the fallback
// disc.
bool PegPictures::has_drawing(const std::string& catalog_id) {
    return drawings().contains(catalog_id);
}

eng::TextureRef PegPictures::draw(const std::string& catalog_id, int pixels) {
    PictureCanvas canvas(pixels);
    // The fallback fixes saturation and brightness and takes only the hue from the id, so unknown
    // kinds differ in colour alone.
    if (!K::paint_drawing(drawings(), catalog_id, canvas)) {
        K::peg_disc(canvas, Color::from_hsv(K::own_hue(catalog_id), 0.62f, 0.9f));
    }
    return canvas.texture();
}

}  // namespace game
