/*
 * Draws each relic's picture as a stack of filled shapes on the shared medallion and hands it back
 * as a texture. A table maps catalogue ids to drawing functions; draw() paints the plate, runs the
 * matching function over it, and falls back to a coloured gem when the id has no entry. Each
 * drawing works from back to front, so moving a fill changes what is hidden, and many joints rely
 * on a later piece covering them. Shapes are combined with | to merge and & to clip before they
 * are filled. The drawings share only constants and small helpers, so each can be changed alone.
 */
#include "game/board/actors/relic_pictures.h"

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
const Color INK = PictureKit::rgb(0x120e0a);

/// `shape` with a dark edge under it, so an object stands off the medallion.
void inked(PictureCanvas& c, const S& shape, const P::Paint& paint, double edge = 1.6) {
    // The ink goes under the whole shape, not just its rim, so a translucent paint on top is
    // darkened by it. What stays bare is a band `edge` wide around the outside.
    c.fill(shape.grown(edge), INK);
    c.fill(shape, paint);
}

void inked(PictureCanvas& c, const S& shape, Color color, double edge = 1.6) {
    // Wrapping the flat colour as a paint that ignores its point lets both overloads share one
    // fill order.
    inked(
        c, shape, [color](Vector2) { return color; }, edge);
}

// The highlight sits at `from` and the shadow at `to`, so swapping the points turns the light
// around.
P::Paint brass(Vector2 from, Vector2 to) {
    return P::linear(from, to, K::rgb(0xffe08a), K::rgb(0xb9832a));
}

P::Paint steel(Vector2 from, Vector2 to) {
    return P::linear(from, to, K::rgb(0xf1f4f8), K::rgb(0x7f8b9a));
}

S heart(Vector2 centre, double size) {
    // Two round lobes sit on a triangle whose flat top is hidden inside them. At size 48 the lobes
    // have radius 14.4 and centres 11.52 to either side, and the tip is 29.76 below the centre.
    const double r = size * 0.3;
    return S::circle(centre + Vector2(-size * 0.24, -size * 0.12), r) |
           S::circle(centre + Vector2(size * 0.24, -size * 0.12), r) |
           S::polygon({centre + Vector2(-size * 0.535, 0.0), centre + Vector2(size * 0.535, 0.0),
                       centre + Vector2(0.0, size * 0.62)});
}

void alchemy_flask(PictureCanvas& c) {
    // The bulb's top is at y 42 and the neck reaches down to 48, so the two merge without a seam.
    // Box sizes are half extents: 36 plus 12 is 48.
    const S body = S::circle({50, 61}, 19) | S::box({50, 36}, {5.5, 12});
    c.fill(body.grown(1.6), INK);
    c.fill(body, K::rgb(0xd8f3ff, 0.55f));
    // Clipping the bulb with a box whose top is at 72 - 14 = 58 gives the liquid a level surface,
    // and the gradient starts on that same line.
    c.fill(S::circle({50, 61}, 19) & S::box({50, 72}, {20, 14}),
           P::linear({50, 58}, {50, 80}, K::rgb(0x8df27a), K::rgb(0x2f9e44)));
    for (const auto& [at, r] : {std::pair{Vector2{44, 66}, 2.4}, std::pair{Vector2{55, 71}, 1.8},
                                std::pair{Vector2{51, 50}, 1.6}}) {
        c.fill(S::circle(at, r), Color(1, 1, 1, 0.8f));
    }
    c.fill(S::ellipse({42, 52}, {3, 6}, 0.5), Color(1, 1, 1, 0.6f));
    // The stopper spans y 18 to 26 and comes last to cover the neck's open end at 24.
    inked(c, S::box({50, 22}, {6.5, 4}, 1.5), K::rgb(0xb07a44));
}

void ball_pouch(PictureCanvas& c) {
    // The balls go down before the pouch, whose top edge at y 38 then hides their lowest part and
    // makes them look tucked in.
    c.fill(S::circle({43, 33}, 7), P::dome({43, 33}, 7, K::rgb(0xf2c23a), 0.4));
    c.fill(S::circle({57, 32}, 7), P::dome({57, 32}, 7, K::rgb(0xcfd6df), 0.4));
    const S pouch = S::circle({50, 60}, 20) | S::polygon({{36, 48}, {64, 48}, {58, 38}, {42, 38}});
    inked(c, pouch, P::dome({46, 56}, 24, K::rgb(0x9c6a3a), 0.2));
    c.fill(S::segment({40, 42}, {60, 42}, 2.8), K::rgb(0xe8d3a3));
    c.fill(S::circle({54, 45}, 3).outline(2) | S::segment({54, 45}, {58, 54}, 2), K::rgb(0xe8d3a3));
}

void bostco_card(PictureCanvas& c) {
    const double tilt = -0.15;
    const S card = S::box(C, {30, 19}, 4, tilt);
    inked(c, card, P::linear({24, 34}, {76, 66}, K::rgb(0xffffff), K::rgb(0xc8dcf2)));
    // Offsets are rotated by the card's own tilt before being added to the centre, so the details
    // stay in place on the card if the tilt changes. The stripe is a unit wider than the card on
    // each side and is trimmed by it, which follows the edge exactly.
    c.fill(S::box(C + Vector2(0, -10).rotated(tilt), {31, 4.5}, 0, tilt) & card, K::rgb(0xd8343a));
    c.fill(S::box(C + Vector2(-15, 4).rotated(tilt), {6, 5}, 1.2, tilt), brass({30, 48}, {42, 60}));
    const Color line = K::rgb(0x6b7a90);
    c.fill(S::box(C + Vector2(8, 2).rotated(tilt), {12, 1.2}, 0, tilt) |
               S::box(C + Vector2(6, 8).rotated(tilt), {10, 1.2}, 0, tilt),
           line);
}

void brass_lens(PictureCanvas& c) {
    // The handle starts 19.8 units from the lens centre, close to the ring's radius of 18, so the
    // ring drawn last covers the joint as well as the rim of the glass.
    inked(c, S::segment({58, 58}, {75, 75}, 9),
          P::linear({58, 58}, {75, 75}, K::rgb(0x6b3e1e), K::rgb(0x3e2210)));
    c.fill(S::circle({44, 44}, 16), K::rgb(0xbfe6ff, 0.45f));
    c.fill(S::ellipse({38, 38}, {3, 7}, 0.8), Color(1, 1, 1, 0.7f));
    inked(c, S::ring({44, 44}, 18, 5), brass({28, 28}, {60, 60}), 1.2);
}

void bucket_doubler(PictureCanvas& c) {
    // With y running down, the angles from PI to TAU pass over the top, which makes this the
    // raised handle.
    c.fill(S::arc({50, 36}, 17, eng::PI, eng::TAU, 2.6), K::rgb(0x9aa1ab));
    const S pail = S::polygon({{31, 36}, {69, 36}, {63, 74}, {37, 74}});
    inked(c, pail, P::linear({31, 50}, {69, 50}, K::rgb(0xffe066), K::rgb(0xd99a1c)));
    // The dark ellipse lies over the pail's straight top edge and turns it into an open mouth.
    c.fill(S::ellipse({50, 36}, {19, 4}), K::rgb(0x8a5a12));
    c.fill(K::text("x2", {39, 46}, 21, 4), K::rgb(0x9a1b1b));
}

void compass(PictureCanvas& c) {
    inked(c, S::circle(C, 30), brass({25, 25}, {75, 75}));
    c.fill(S::circle(C, 25), K::rgb(0xfbf3dc));
    for (int i = 0; i < 8; ++i) {
        const double a = eng::TAU * i / 8;
        // Even steps fall on the four main directions and start further in, at 19 instead of 21,
        // so their marks are longer. They all end at 24, just inside the dial's radius of 25.
        c.fill(S::segment(C + Vector2::from_angle(a) * (i % 2 == 0 ? 19.0 : 21.0),
                          C + Vector2::from_angle(a) * 24.0, 1.6),
               K::rgb(0x5a4a3a));
    }
    // Both needle halves share the base from x 45 to 55 at y 50, and the hub is painted last over
    // the middle of that seam.
    c.fill(S::polygon({{50, 27}, {55, 50}, {45, 50}}), K::rgb(0xd8343a));
    c.fill(S::polygon({{50, 73}, {55, 50}, {45, 50}}), K::rgb(0x2f5fb8));
    c.fill(S::circle(C, 3), brass({47, 47}, {53, 53}));
}

void crown(PictureCanvas& c) {
    const S body = S::polygon({{27, 62}, {27, 36}, {38, 49}, {50, 30}, {62, 49}, {73, 36}, {73, 62}});
    inked(c, body, P::linear({50, 30}, {50, 66}, K::rgb(0xffe680), K::rgb(0xd39a1e)));
    // The band reaches up to y 58, over the crown's lower edge at 62, so body and band read as one
    // piece. The jewels follow because three of them sit on the band.
    inked(c, S::box({50, 63}, {23, 5}, 1.5), K::rgb(0xc58a16), 1.2);
    for (const auto& [at, r, hex] :
         {std::tuple{Vector2{27, 34}, 3.6, 0xd8343a}, std::tuple{Vector2{50, 28}, 4.2, 0x2f6bff},
          std::tuple{Vector2{73, 34}, 3.6, 0xd8343a}, std::tuple{Vector2{40, 63}, 2.4, 0x2ecc71},
          std::tuple{Vector2{50, 63}, 2.4, 0xd8343a}, std::tuple{Vector2{60, 63}, 2.4, 0x2ecc71}}) {
        c.fill(S::circle(at, r), P::dome(at, r, K::rgb(hex), 0.5));
    }
}

void demolition_ledger(PictureCanvas& c) {
    inked(c, S::box({52, 52}, {21, 26}, 3), K::rgb(0xf4ead2));
    // Clipping this strip with the page block keeps it inside the rounded corners. The pages'
    // right edge is at 73 and the cover's at 69, so about 4 units of paper still show once the
    // cover is painted.
    c.fill(S::box({52, 52}, {21, 26}, 3) & S::box({72, 52}, {1, 26}), K::rgb(0xcdbf9c));
    const S cover = S::box({49, 51}, {20, 26}, 3);
    inked(c, cover, P::linear({30, 30}, {70, 76}, K::rgb(0x3f8a5f), K::rgb(0x1f4f35)));
    c.fill(S::box({32, 51}, {3, 26}) & cover, K::rgb(0x173d28));
    // The smaller star has a different rotation, so its points fall between those of the larger
    // one rather than lying directly on them.
    c.fill(S::star({51, 47}, 8, 13, 6.5, 0.2), K::rgb(0xff8a1a));
    c.fill(S::star({51, 47}, 8, 7, 3.5, 0.6), K::rgb(0xffe066));
    c.fill(S::box({51, 68}, {11, 2}), K::rgb(0xe0b54a));
}

void demon_contract(PictureCanvas& c) {
    inked(c, S::box({50, 50}, {20, 24}), P::linear({30, 30}, {70, 74}, K::rgb(0xf7ead0), K::rgb(0xdcc396)));
    // The sheet runs from y 26 to 74 and the rolls are centred on those two lines, so they must
    // follow it to hide its cut ends.
    inked(c, S::ellipse({50, 26}, {24, 5}), K::rgb(0xc9a874), 1.2);
    inked(c, S::ellipse({50, 74}, {24, 5}), K::rgb(0xc9a874), 1.2);
    const Color ink = K::rgb(0x7a1420);
    for (int i = 0; i < 4; ++i) {
        // The lines sit at y 36, 43, 50 and 57. The last one stops at x 50 to leave room for the
        // seal.
        c.fill(S::segment({36, 36.0 + i * 7}, {i == 3 ? 50.0 : 64.0, 36.0 + i * 7}, 1.8), ink);
    }
    c.fill(S::polygon({{54, 62}, {52, 52}, {58, 59}}) | S::polygon({{66, 62}, {68, 52}, {62, 59}}),
           K::rgb(0x8a0f1c));
    // The seal comes after the horns so that it covers their bases and only the tips stick out.
    c.fill(S::star({60, 66}, 9, 8.5, 7.2), P::dome({60, 66}, 8, K::rgb(0xc0182a), 0.4));
}

void echo_shell(PictureCanvas& c) {
    const Color echo = K::rgb(0x9ff0e6, 0.8f);
    c.fill(S::arc({50, 64}, 36, -eng::PI * 0.95, -eng::PI * 0.75, 3) |
               S::arc({50, 64}, 36, -eng::PI * 0.25, -eng::PI * 0.05, 3),
           echo);
    // The outline starts at the hinge and then follows the rim from left to right over the top.
    // Every fourth rim point is pushed out from 28 to 30, which gives five scallops.
    std::vector<Vector2> fan = {{50, 70}};
    for (int i = 0; i <= 20; ++i) {
        const double a = eng::PI * (1.1 + 0.8 * i / 20.0);
        const double r = 28.0 + (i % 4 == 2 ? 2.0 : 0.0);
        fan.push_back(Vector2{50, 66} + Vector2::from_angle(a) * r);
    }
    const S shell = S::polygon(fan);
    inked(c, shell, P::radial({50, 66}, 30, K::rgb(0xfff1e6), K::rgb(0xf29ab0)));
    for (int i = 0; i <= 6; ++i) {
        const double a = eng::PI * (1.15 + 0.7 * i / 6.0);
        // The seven ribs fan out from near the hinge and are clipped to the shell. The small box
        // painted afterwards hides the spot where they crowd together.
        c.fill(S::segment({50, 68}, Vector2{50, 66} + Vector2::from_angle(a) * 26, 1.4) & shell,
               K::rgb(0xc4607a));
    }
    inked(c, S::box({50, 72}, {7, 4}, 2), K::rgb(0xf2a0b4), 1.2);
}

void empty_quiver(PictureCanvas& c) {
    const double tilt = 0.35;
    // The mouth is worked out once because the body, and later the lining, must share the same
    // opening.
    const Vector2 mouth = C + Vector2(0, -20).rotated(tilt);
    c.fill(S::arc(C + Vector2(-6, 2), 24, eng::PI * 0.95, eng::PI * 1.55, 3.2), K::rgb(0x5a341a));
    const S quiver = S::box(C + Vector2(0, 4), {12.5, 25}, 6, tilt) | S::ellipse(mouth, {12.5, 5}, tilt);
    inked(c, quiver,
          P::linear(C + Vector2(-12, 0).rotated(tilt), C + Vector2(12, 0).rotated(tilt), K::rgb(0xd49a5a),
                    K::rgb(0x7a4a24)));
    // Nothing inside: the open mouth shows its dark lining.
    c.fill(S::ellipse(mouth, {10, 3.6}, tilt), K::rgb(0x1e1208));
    for (const double y : {-12.0, 18.0}) {
        // The bands are a unit wider than the quiver on each side. Clipping to the shape grown by
        // 1.2 lets them wrap over the edge while a thin line of the 1.6 ink remains.
        c.fill(S::box(C + Vector2(0, y).rotated(tilt), {13.5, 2.2}, 0, tilt) & quiver.grown(1.2),
               K::rgb(0xe0b54a));
    }
}

void federal_reserve(PictureCanvas& c) {
    const Color marble = K::rgb(0xeeebe2);
    inked(c, S::box({50, 72}, {27, 3}) | S::box({50, 67}, {24, 2.5}), marble, 1.2);
    // Each column has its own gradient from x - 3 to x + 3, so each looks round; a single gradient
    // across the row would light them as one flat wall.
    for (const double x : {34.0, 44.7, 55.3, 66.0}) {
        inked(c, S::box({x, 53}, {3.4, 11.5}), P::linear({x - 3, 53}, {x + 3, 53}, WHITE, K::rgb(0xc8c4b8)),
              1.0);
    }
    // The columns span y 41.5 to 64.5. The beam reaches down to 42 and is painted after them, so
    // it covers their tops and the ink around them.
    inked(c, S::box({50, 39}, {25, 3}), marble, 1.2);
    inked(c, S::polygon({{23, 36}, {77, 36}, {50, 21}}), marble, 1.2);
    // At height 9 a grid unit is 1.5, so the sign's upright stands at 47.2 + 2 * 1.5 = 50.2, close
    // to the middle of the gable.
    c.fill(K::text("$", {47.2, 25.5}, 9, 1.8), K::rgb(0x2e9b57));
}

void forge_heart(PictureCanvas& c) {
    const S shape = heart({50, 50}, 48);
    // The glow goes under the heart so that it shows only around it. The dark edge is filled by
    // hand here because it differs from INK in both colour and width.
    c.glow(shape, 8, K::rgb(0xff6a1a, 0.55f));
    c.fill(shape.grown(2.5), K::rgb(0x2a2a2e));
    c.fill(shape, P::radial({48, 48}, 26, K::rgb(0xfff0a0), K::rgb(0xd8341a)));
    for (const auto& [at, r] : {std::pair{Vector2{26, 26}, 1.8}, std::pair{Vector2{74, 30}, 1.6},
                                std::pair{Vector2{70, 20}, 1.2}}) {
        c.fill(S::circle(at, r), K::rgb(0xffc24a));
    }
}

void hermit_lantern(PictureCanvas& c) {
    c.glow(S::box({50, 50}, {8, 12}), 14, K::rgb(0xffd866, 0.55f));
    c.fill(S::ring({50, 21}, 5, 2.6), INK);
    inked(c, S::polygon({{38, 33}, {62, 33}, {55, 25}, {45, 25}}), K::rgb(0x3a3a40), 1.0);
    c.fill(S::box({50, 50}, {10, 15}), P::radial({50, 50}, 15, K::rgb(0xfff6c0), K::rgb(0xffb52e)));
    const Color frame = K::rgb(0x2e2e34);
    // The frame is painted over the lit pane and is a unit larger on each side, so no gap opens
    // between glass and metal. The thin upright divides the pane in two.
    c.fill(S::box({50, 50}, {11, 16}).outline(2.6) | S::box({50, 50}, {1.2, 15}), frame);
    inked(c, S::box({50, 69}, {13, 3.5}, 1), K::rgb(0x3a3a40), 1.0);
}

void horseshoe(PictureCanvas& c) {
    // Angle PI / 2 points down, so the arc runs through the bottom and its open ends face up.
    const S shoe = S::arc({50, 46}, 19, -0.25, eng::PI + 0.25, 10);
    inked(c, shoe, steel({30, 30}, {70, 70}));
    for (int i = 0; i < 6; ++i) {
        // Taking i + 0.5 puts each hole in the middle of its sixth of the span. They run from
        // about 0.22 to 2.92 radians, evenly on both sides and clear of the tips.
        const double a = -0.05 + (eng::PI + 0.1) * (i + 0.5) / 6.0;
        c.fill(S::circle(Vector2{50, 46} + Vector2::from_angle(a) * 19, 1.5), K::rgb(0x2a2e36));
    }
}

void hourglass(PictureCanvas& c) {
    const Color wood = K::rgb(0x8a5a2e);
    c.fill(S::segment({34, 26}, {34, 74}, 2.6) | S::segment({66, 26}, {66, 74}, 2.6), wood);
    // The corners run down one side and back up the other, narrowing to a neck 4 units wide at y
    // 50.
    const S glass = S::polygon({{37, 28}, {63, 28}, {52, 50}, {63, 72}, {37, 72}, {48, 50}});
    inked(c, glass, K::rgb(0xe2f4ff, 0.6f), 1.2);
    const Color sand = K::rgb(0xf2c23a);
    c.fill(S::polygon({{41, 36}, {59, 36}, {51, 48}, {49, 48}}), sand);
    c.fill(S::polygon({{39, 72}, {61, 72}, {50, 60}}), sand);
    c.fill(S::segment({50, 48}, {50, 70}, 1.2), sand);
    // The caps come last to cover the ends of the posts and of the glass.
    inked(c, S::box({50, 25}, {19, 3}, 1.5) | S::box({50, 75}, {19, 3}, 1.5), wood, 1.2);
}

void kings_share(PictureCanvas& c) {
    // The cup is built from the foot up: the stem overlaps the foot and the bowl overlaps the
    // stem, so each joint is hidden by the next piece.
    inked(c, S::ellipse({50, 70}, {14, 4.5}), brass({36, 66}, {64, 74}));
    inked(c, S::box({50, 58}, {3, 9}), brass({47, 50}, {53, 50}), 1.2);
    const S cup = S::polygon({{33, 28}, {67, 28}, {63, 44}, {55, 51}, {45, 51}, {37, 44}});
    inked(c, cup, P::linear({33, 28}, {67, 50}, K::rgb(0xffe680), K::rgb(0xc58a16)));
    c.fill(S::ellipse({50, 28}, {17, 3}), K::rgb(0xfff3b0));
    for (const auto& [x, hex] :
         {std::pair{42.0, 0xd8343a}, std::pair{50.0, 0x2f6bff}, std::pair{58.0, 0x2ecc71}}) {
        c.fill(S::circle({x, 38}, 2.6), P::dome({x, 38}, 2.6, K::rgb(hex), 0.5));
    }
}

void lone_star(PictureCanvas& c) {
    for (int i = 0; i < 16; ++i) {
        const double a = eng::TAU * i / 16;
        // The steps are about 0.39 radians apart and each arc covers 0.22, which leaves gaps and
        // makes a dashed circle.
        c.fill(S::arc(C, 33, a, a + 0.22, 2), K::rgb(0xa8c8ff, 0.6f));
    }
    const S star = S::star(C, 5, 24, 9.5);
    c.glow(star, 6, K::rgb(0xcfe2ff, 0.5f));
    inked(c, star, P::linear({50, 26}, {50, 70}, WHITE, K::rgb(0x9fbff0)), 1.2);
}

void lucky_coin(PictureCanvas& c) {
    inked(c, S::circle(C, 28), P::dome(C, 28, K::rgb(0xf2c23a), 0.35));
    c.fill(S::ring(C, 24, 1.8), K::rgb(0xb9832a));
    const Color leaf = K::rgb(0x2f9e44);
    c.fill(S::segment({50, 52}, {56, 68}, 2.6), leaf);
    // Neighbouring leaf centres are 14 apart and the radii add up to 14.4, so the leaves just
    // touch. They are painted after the stem and cover its top.
    for (const Vector2 at : {Vector2{43, 43}, Vector2{57, 43}, Vector2{43, 57}, Vector2{57, 57}}) {
        c.fill(S::circle(at, 7.2), P::dome(at, 7.2, leaf, 0.3));
    }
}

void metronome(PictureCanvas& c) {
    const S body = S::polygon({{34, 75}, {66, 75}, {56, 25}, {44, 25}});
    inked(c, body, P::linear({34, 50}, {66, 50}, K::rgb(0xc98a52), K::rgb(0x7a4422)));
    c.fill(S::polygon({{40, 66}, {60, 66}, {54, 32}, {46, 32}}), K::rgb(0xf1dcb8));
    c.fill(S::segment({50, 64}, {61, 30}, 2.4), steel({50, 64}, {61, 30}));
    // The weight has to sit on the arm: at y 41 the arm has reached x 57.4.
    c.fill(S::box({57.5, 41}, {3.6, 2.6}, 0.8, -0.3), brass({54, 38}, {61, 44}));
    c.fill(S::box({50, 72}, {16, 2.6}), K::rgb(0x5a3218));
}

void phantom_urn(PictureCanvas& c) {
    const Color wisp = Color(0.9f, 0.95f, 1.0f, 0.6f);
    std::vector<Vector2> curl;
    // Eleven points climb from y 30 to 12 while the sine sways them by up to 4 units to either
    // side. The lip, painted later, hides where the curl begins.
    for (int i = 0; i <= 10; ++i) {
        curl.push_back({50 + 4.0 * std::sin(i * 0.8), 30.0 - i * 1.8});
    }
    c.fill(S::polyline(curl, 3.2), wisp);
    const Color clay = K::rgb(0x7b6f9e);
    // The handles are whole rings; the urn painted over them hides their inner sides.
    c.fill(S::ring({33, 47}, 5, 2.6) | S::ring({67, 47}, 5, 2.6), P::shade(clay, 0.7));
    const S urn = S::ellipse({50, 57}, {16, 18}) | S::box({50, 37}, {7, 5});
    inked(c, urn, P::dome({46, 52}, 22, clay, 0.25));
    inked(c, S::ellipse({50, 32}, {10, 3}), P::shade(clay, 1.1), 1.2);
    c.fill(S::box({50, 58}, {16, 1.6}) & urn, K::rgb(0xd8cfff, 0.7f));
}

void philosophers_stone(PictureCanvas& c) {
    c.glow(S::circle(C, 20), 12, K::rgb(0xffb84a, 0.5f));
    // Starting an eighth of PI before zero gives the octagon flat sides at the top, bottom, left
    // and right instead of corners. Scaling the same list keeps the corners paired for the facets.
    const std::vector<Vector2> outer = K::ring_points(C, {25, 25}, 8, -eng::PI / 8);
    K::gem(c, outer, K::scaled(outer, C, 0.5), K::rgb(0xd0203a));
}

void phoenix_feather(PictureCanvas& c) {
    const double tilt = 0.55;
    const S vane = S::ellipse({48, 46}, {11, 28}, tilt);
    c.glow(vane, 5, K::rgb(0xff8a1a, 0.4f));
    inked(c, vane, P::linear({62, 22}, {34, 70}, K::rgb(0xffe066), K::rgb(0xd8341a)), 1.2);
    const Vector2 top = Vector2{48, 46} + Vector2(0, -28).rotated(tilt);
    // The vane ends 28 units from its centre and the quill 36, so 8 units of bare shaft stick out
    // below.
    const Vector2 quill_end = Vector2{48, 46} + Vector2(0, 36).rotated(tilt);
    c.fill(S::segment(top, quill_end, 2), K::rgb(0xfff1d6));
    for (int i = 1; i <= 4; ++i) {
        // The barbs start at -13, -4, 5 and 14 along the shaft and slant towards the tip. Clipping
        // to the vane stops them at its edge.
        const Vector2 at = Vector2{48, 46} + Vector2(0, -22.0 + i * 9).rotated(tilt);
        c.fill(S::segment(at, at + Vector2(9, -6).rotated(tilt), 1.2) & vane, K::rgb(0xb8240f));
    }
}

void pickaxe(PictureCanvas& c) {
    inked(c, S::segment({36, 74}, {60, 32}, 6),
          P::linear({36, 74}, {60, 32}, K::rgb(0x6b3e1e), K::rgb(0xb57a44)));
    // This is the direction of the haft from bottom to top. Stepping back 26 along it gives the
    // centre of an arc of radius 26 that crosses the haft at its upper end.
    const double a = std::atan2(-42.0, 24.0);
    const Vector2 centre = Vector2{60, 32} - Vector2::from_angle(a) * 26;
    // The head tapers from the haft to two points.
    std::vector<Vector2> head;
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        head.push_back(centre + Vector2::from_angle(a - 0.85 + 1.7 * t) * (26 + 4.5 * std::sin(t * eng::PI)));
    }
    // The inner edge is walked backwards so that the outline doesn't cross itself. Both sines are
    // 0 at the ends, where the edges meet in points; in the middle the head is 30.5 - 22.5 = 8
    // thick.
    for (int i = 16; i >= 0; --i) {
        const double t = i / 16.0;
        head.push_back(centre + Vector2::from_angle(a - 0.85 + 1.7 * t) * (26 - 3.5 * std::sin(t * eng::PI)));
    }
    inked(c, S::polygon(head), steel({34, 18}, {82, 52}));
    inked(c, S::circle({60, 32}, 4), K::rgb(0x4a4f58), 1.0);
}

void picnic_basket(PictureCanvas& c) {
    c.fill(S::arc({50, 47}, 18, eng::PI, eng::TAU, 4), K::rgb(0x9a6a32));
    const S cloth = S::polygon({{36, 47}, {47, 35}, {60, 47}});
    c.fill(cloth, [](Vector2 p) {
        // Cells are 3.5 units wide, and those whose indices add up to an even number come out red.
        // The point (36, 47) is in cell 10, 13, which adds up to 23 and is pale.
        const bool odd = (static_cast<int>(p.x / 3.5) + static_cast<int>(p.y / 3.5)) % 2 == 0;
        return odd ? K::rgb(0xd8343a) : K::rgb(0xfbeaea);
    });
    const S body = S::polygon({{28, 47}, {72, 47}, {66, 73}, {34, 73}});
    inked(c, body, K::rgb(0xc8924e));
    const Color weave = K::rgb(0x8a5a2a);
    for (int row = 0; row < 4; ++row) {
        const double y = 52 + row * 6;
        c.fill(S::box({50, y}, {24, 0.8}) & body, weave);
        // Odd rows start 4 units later, half the spacing of 8, so the uprights are staggered from
        // row to row.
        for (double x = 30 + (row % 2) * 4; x < 72; x += 8) {
            c.fill(S::box({x, y + 3}, {0.8, 2.2}) & body, weave);
        }
    }
}

void piggy_bank(PictureCanvas& c) {
    const Color pink = K::rgb(0xf4a3b8);
    c.fill(S::ellipse({48, 30}, {5.5, 5.5}), P::dome({48, 30}, 5.5, K::rgb(0xf2c23a), 0.4));
    c.fill(S::arc({25, 52}, 4, -eng::PI * 0.6, eng::PI * 0.8, 2), P::shade(pink, 0.8));
    // The legs reach up to y 65 and are painted before the body, which covers their tops.
    inked(c, S::box({38, 70}, {3.6, 5}, 1) | S::box({58, 70}, {3.6, 5}, 1), P::shade(pink, 0.85), 1.2);
    inked(c, S::ellipse({48, 54}, {23, 16}), P::dome({44, 50}, 26, pink, 0.25));
    inked(c, S::polygon({{56, 40}, {61, 30}, {66, 42}}), P::shade(pink, 0.9), 1.2);
    inked(c, S::ellipse({72, 55}, {5, 6}), P::shade(pink, 0.88), 1.2);
    c.fill(S::circle({71, 53}, 1.1) | S::circle({71, 57.5}, 1.1), K::rgb(0x8a3a52));
    c.fill(S::circle({63, 48}, 1.8), INK);
    // The slot has the same x as the coin, so the coin appears to be dropping in.
    c.fill(S::box({48, 40}, {6, 1.4}, 0.6), K::rgb(0x6a2a3e));
}

void rally_drum(PictureCanvas& c) {
    const S body = S::box({50, 58}, {21, 14});
    inked(c, body | S::ellipse({50, 72}, {21, 6}),
          P::linear({29, 58}, {71, 58}, K::rgb(0xff5a5a), K::rgb(0xa81c22)));
    // The cord is clipped to the straight part of the drum, and the drumhead painted next hides
    // its upper turns.
    c.fill(S::polyline({{30, 47}, {37, 70}, {44, 47}, {50, 70}, {56, 47}, {63, 70}, {70, 47}}, 1.8) & body,
           K::rgb(0xfbeed2));
    inked(c, S::ellipse({50, 45}, {21, 6}), K::rgb(0xfbf3dc), 1.2);
    const Color stick = K::rgb(0xc98a52);
    c.fill(S::segment({28, 24}, {52, 42}, 3.2) | S::segment({72, 24}, {48, 42}, 3.2), stick);
    c.fill(S::circle({28, 24}, 3.4) | S::circle({72, 24}, 3.4), P::shade(stick, 1.15));
}

void sacrifice(PictureCanvas& c) {
    inked(c, S::polygon({{45, 45}, {55, 45}, {50, 80}}), steel({44, 50}, {56, 50}), 1.2);
    c.fill(S::segment({50, 48}, {50, 74}, 1), K::rgb(0x8b97a6));
    // The grip follows the blade, and the guard and pommel come after both to cover the ends that
    // meet under them.
    inked(c, S::box({50, 35}, {3.2, 7}, 1), K::rgb(0x4a1c1c), 1.2);
    inked(c, S::box({50, 43}, {13, 2.6}, 1.2), brass({37, 43}, {63, 43}), 1.2);
    inked(c, S::circle({50, 26}, 4.5), brass({46, 22}, {54, 30}), 1.2);
    c.fill(S::circle({50, 26}, 2.2), K::rgb(0xd0203a));
    // A circle and a triangle merge into a drop with its tip at y 62.
    c.fill(S::circle({60, 70}, 3) | S::polygon({{57.4, 68.5}, {62.6, 68.5}, {60, 62}}), K::rgb(0xc0182a));
}

void splitting_wedge(PictureCanvas& c) {
    const S log = S::circle({48, 58}, 22);
    inked(c, log, K::rgb(0x6b4423));
    c.fill(S::circle({48, 58}, 18.5), [](Vector2 p) {
        // The sine of the distance from the log's centre gives a ring about every 4.8 units, so
        // nearly four fit in the radius. Shifting it into 0 to 1 makes it usable as a blend
        // weight.
        const double t = 0.5 + 0.5 * std::sin((p - Vector2{48, 58}).length() * 1.3);
        return K::rgb(0xe2b477).lerp(K::rgb(0xb57f45), static_cast<float>(t));
    });
    // The split goes in before the wedge, whose lower part covers its upper end.
    c.fill(S::polygon({{48, 36}, {53, 36}, {49, 74}}), K::rgb(0x3a2410));
    inked(c, S::polygon({{42, 20}, {60, 20}, {51, 50}}), steel({42, 20}, {60, 40}), 1.4);
}

void telescope(PictureCanvas& c) {
    const Color leg = K::rgb(0x3a2c22);
    // The legs go first so that the tube covers the point where they meet.
    c.fill(S::segment({50, 52}, {34, 80}, 2.6) | S::segment({50, 52}, {66, 80}, 2.6) |
               S::segment({50, 52}, {50, 82}, 2.6),
           leg);
    const double tilt = -0.5;
    inked(c, S::box({46, 46}, {24, 6.5}, 2, tilt), brass({40, 36}, {52, 56}));
    inked(c, S::box({47, 46}, {2, 7.5}, 0, tilt) | S::box({62, 38}, {2, 7.5}, 0, tilt), K::rgb(0x8a5a12),
          1.0);
    inked(c, S::box({22, 58}, {4, 4}, 1, tilt), K::rgb(0x5a4a3a), 1.0);
    // Rotating the tube's half length of 24 by its tilt finds the middle of its far end, so the
    // glass follows if the tilt changes.
    c.fill(S::ellipse(Vector2{46, 46} + Vector2(24, 0).rotated(tilt), {2, 6.5}, tilt), K::rgb(0x9fd8ff));
}

void tortoise_shell(PictureCanvas& c) {
    inked(c, S::ellipse({24, 60}, {6, 5}), K::rgb(0x9ccf6a), 1.2);
    // The box cuts the ellipse off at y 62, which gives the shell a flat underside. The rim
    // painted last hides that cut.
    const S dome = S::ellipse({50, 60}, {28, 24}) & S::box({50, 46}, {30, 16});
    inked(c, dome, P::dome({46, 50}, 30, K::rgb(0x7a8f3a), 0.2));
    const Color seam = K::rgb(0x3a4418);
    const std::vector<Vector2> hex = K::ring_points({50, 48}, {8, 7}, 6, 0.0);
    c.fill(S::polygon(hex).outline(1.8), seam);
    for (const Vector2& corner : hex) {
        if (corner.y < 60) {
            // Each seam runs outwards from a corner of the centre plate to 2.4 times its offset,
            // so (58, 48) leads to (69.2, 48). The dome trims whatever reaches past it.
            c.fill(S::segment(corner, Vector2{50, 48} + (corner - Vector2{50, 48}) * 2.4, 1.8) & dome, seam);
        }
    }
    inked(c, S::box({50, 62}, {28, 2.6}, 1.2), K::rgb(0x5a6a26), 1.0);
}

void triad_charm(PictureCanvas& c) {
    const std::vector<Vector2> at = {{50, 37}, {38.5, 57}, {61.5, 57}};
    // All the ink goes down before any metal. The rings overlap, so outlining and filling them one
    // at a time would draw a dark edge across the ring before.
    for (const Vector2& p : at) {
        c.fill(S::ring(p, 12, 5.2), INK);
    }
    for (const Vector2& p : at) {
        c.fill(S::ring(p, 12, 3), brass(p - Vector2(12, 12), p + Vector2(12, 12)));
    }
    c.fill(S::circle({50, 50.5}, 3.6), P::dome({50, 50.5}, 3.6, K::rgb(0xd0203a), 0.5));
}

const K::Drawings& drawings() {
    // Built on the first call and then shared, so has_drawing and draw look at the same entries. A
    // new drawing needs a row here, or its id gets the fallback gem.
    static const K::Drawings table = {
        {"relic.alchemy_flask", alchemy_flask},
        {"relic.ball_pouch", ball_pouch},
        {"relic.bostco_card", bostco_card},
        {"relic.brass_lens", brass_lens},
        {"relic.bucket_doubler", bucket_doubler},
        {"relic.compass", compass},
        {"relic.crown", crown},
        {"relic.demolition_ledger", demolition_ledger},
        {"relic.demon_contract", demon_contract},
        {"relic.echo_shell", echo_shell},
        {"relic.empty_quiver", empty_quiver},
        {"relic.federal_reserve", federal_reserve},
        {"relic.forge_heart", forge_heart},
        {"relic.hermit_lantern", hermit_lantern},
        {"relic.horseshoe", horseshoe},
        {"relic.hourglass", hourglass},
        {"relic.kings_share", kings_share},
        {"relic.lone_star", lone_star},
        {"relic.lucky_coin", lucky_coin},
        {"relic.metronome", metronome},
        {"relic.phantom_urn", phantom_urn},
        {"relic.philosophers_stone", philosophers_stone},
        {"relic.phoenix_feather", phoenix_feather},
        {"relic.pickaxe", pickaxe},
        {"relic.picnic_basket", picnic_basket},
        {"relic.piggy_bank", piggy_bank},
        {"relic.rally_drum", rally_drum},
        {"relic.sacrifice", sacrifice},
        {"relic.splitting_wedge", splitting_wedge},
        {"relic.telescope", telescope},
        {"relic.tortoise_shell", tortoise_shell},
        {"relic.triad_charm", triad_charm},
    };
    return table;
}

}  // namespace

bool RelicPictures::has_drawing(const std::string& catalog_id) {
    return drawings().contains(catalog_id);
}

eng::TextureRef RelicPictures::draw(const std::string& catalog_id, int pixels) {
    PictureCanvas canvas(pixels);
    // The plate must come first because the drawings are painted over it and don't clear the
    // canvas.
    K::relic_plate(canvas);
    if (!K::paint_drawing(drawings(), catalog_id, canvas)) {
        // A miss paints nothing, so the gem starts on a bare plate. Only its hue depends on the
        // id; the shape, saturation and brightness are fixed.
        const std::vector<Vector2> outer = K::ring_points(C, {22, 22}, 6, 0.0);
        K::gem(canvas, outer, K::scaled(outer, C, 0.55),
               Color::from_hsv(K::own_hue(catalog_id), 0.6f, 0.85f));
    }
    return canvas.texture();
}

}  // namespace game
