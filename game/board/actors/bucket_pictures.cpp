/*
 * Chooses a card for a bucket and paints it in code. The choice looks at the catalog id first and
 * falls back to the score's grade; painting opens a canvas of the asked pixel size and hands it to
 * one switch, which builds the card from shared helpers. Shapes are filled back to front in one
 * fixed coordinate space, so the order of the fills decides what covers what.
 */
#include "game/board/actors/bucket_pictures.h"

#include <map>
#include <string>
#include <vector>

#include "game/board/actors/bucket_grade.h"
#include "game/board/actors/picture_kit.h"
#include "game/items/bucket_item.h"

namespace game {

namespace {

using eng::Color;
using eng::Vector2;
using Card = BucketPictures::Card;
using K = PictureKit;
using S = PictureShape;
using P = PictureCanvas;

const Color WHITE(1, 1, 1, 1);
const Color INK = PictureKit::rgb(0x0d0d12);

/// The card's outline; its face sits 4 units inside, as on the board.
S card_shape() {
    return S::box({50, 52}, {34, 40}, 11);
}

S face_shape() {
    // Half extents 30 by 36 against the card's 34 by 40 give the 4 unit border; the corner radius
    // shrinks with them so the border follows the corners.
    return S::box({50, 52}, {30, 36}, 8);
}

S paint_card(PictureCanvas& c, uint32_t top, uint32_t bottom) {
    c.fill(card_shape(), INK);
    const S face = face_shape();
    // The gradient spans exactly the face's height, 52 - 36 = 16 to 52 + 36 = 88, so resizing the
    // face means moving these ends too.
    c.fill(face, P::linear({50, 16}, {50, 88}, K::rgb(top), K::rgb(bottom)));
    // The intersection with the face keeps the pale edge line from spilling onto the dark border.
    c.fill(face.outline(2.4) & face, Color(1, 1, 1, 0.25f));
    return face;
}

// Paints the "x" without a number, because one picture serves every score of its grade.
void multiplier_mark(PictureCanvas& c, Color color) {
    c.fill(K::text("x", {40, 34}, 34, 7), color);
}

// The horns are filled before the card so that it covers their roots: they reach down to y 30,
// while the card's top edge is at 52 - 40 = 12.
void demon_card(PictureCanvas& c) {
    // Horns curl up from the card's top corners.
    const S horns = S::polygon({{18, 30}, {12, 12}, {16, 2}, {22, 14}, {34, 20}}) |
                    S::polygon({{82, 30}, {88, 12}, {84, 2}, {78, 14}, {66, 20}});
    c.fill(horns.grown(1.6), INK);
    c.fill(horns, P::linear({50, 2}, {50, 30}, K::rgb(0xfff4e0), K::rgb(0xc9a88a)));
    paint_card(c, 0x8a1a3a, 0x3a0a2a);
}

// The dark rim makes the coin r + 1.2 in radius, which counts when coins are placed side by side.
void coin(PictureCanvas& c, Vector2 at, double r) {
    c.fill(S::circle(at, r + 1.2), INK);
    c.fill(S::circle(at, r), P::dome(at, r, K::rgb(0xf2c23a), 0.4));
    c.fill(S::ring(at, r * 0.7, 1.2), K::rgb(0xb9832a));
}

// `at` is the middle of the arrow's height, not its tip. With size 18 at y 50 the shaft starts at
// 32, the head's base is at 51.8 and the tip at 68. The shaft runs on to 55.4, inside the head, so
// no gap shows between the two.
void down_arrow(PictureCanvas& c, Vector2 at, double size, Color color) {
    c.fill(S::segment(at + Vector2(0, -size), at + Vector2(0, size * 0.3), size * 0.42), color);
    c.fill(S::polygon({at + Vector2(-size * 0.65, size * 0.1), at + Vector2(size * 0.65, size * 0.1),
                       at + Vector2(0, size)}),
           color);
}

void draw_card(PictureCanvas& c, Card card) {
    switch (card) {
        case Card::PLAIN:
            paint_card(c, 0xffe574, 0xf7b229);
            multiplier_mark(c, K::rgb(0x3a2a0a));
            return;
        case Card::JACKPOT_GRADE:
            paint_card(c, 0xf25a3a, 0xa8180c);
            multiplier_mark(c, K::rgb(0xffe27a));
            c.fill(S::star({30, 28}, 4, 6, 1.5) | S::star({72, 76}, 4, 5, 1.3), WHITE);
            return;
        case Card::NEGATIVE:
            paint_card(c, 0xa97af0, 0x6a36b0);
            multiplier_mark(c, WHITE);
            return;
        case Card::DEEP_NEGATIVE:
            paint_card(c, 0x6a3ab0, 0x2a0f56);
            multiplier_mark(c, WHITE);
            down_arrow(c, {68, 70}, 9, K::rgb(0xd8c8ff));
            return;
        case Card::EMPTY: {
            for (int i = 0; i < 14; ++i) {
                // The 14.0 keeps this a floating-point division; with integers every t would be 0
                // and all dashes would fall on one spot.
                const double t = i / 14.0;
                // Dashes round the outline: the slot is there, the card is not.
                const S dash = card_shape().outline(3) &
                               S::circle(Vector2{50, 52} + Vector2::from_angle(t * eng::TAU) * 48, 8);
                // Only the parts of the outline within 8 units of a point on the circle of radius
                // 48 are filled, and no face is painted.
                c.fill(dash, K::rgb(0x8f98aa));
            }
            return;
        }
        case Card::VAULT: {
            paint_card(c, 0xc9d0da, 0x7f8a99);
            const Vector2 at{50, 52};
            c.fill(S::circle(at, 21), INK);
            c.fill(S::circle(at, 19), P::dome(at, 19, K::rgb(0x9aa4b2), 0.35));
            for (int i = 0; i < 6; ++i) {
                // Multiplying by TAU first keeps the division in floating point; the spokes stand
                // 60 degrees apart.
                const double a = eng::TAU * i / 6;
                c.fill(S::segment(at, at + Vector2::from_angle(a) * 13, 2.6), K::rgb(0x3a414c));
            }
            // The hub goes on last to cover the point where the six spokes meet.
            c.fill(S::circle(at, 5), K::rgb(0xf2c23a));
            return;
        }
        case Card::GRAND_JACKPOT: {
            paint_card(c, 0xffd35a, 0xe0561a);
            const S star = S::star({50, 50}, 5, 26, 11);
            c.fill(star.grown(1.6), INK);
            // The gradient's ends match the star's outer radius: 50 - 26 = 24 and 50 + 26 = 76.
            c.fill(star, P::linear({50, 24}, {50, 76}, K::rgb(0xfff6c0), K::rgb(0xf2a81e)));
            c.fill(S::star({28, 26}, 4, 6, 1.5) | S::star({74, 78}, 4, 6, 1.5) | S::star({76, 28}, 4, 4, 1),
                   WHITE);
            return;
        }
        case Card::DEMON_BOON_SMALL:
            demon_card(c);
            coin(c, {50, 54}, 13);
            return;
        case Card::DEMON_BOON_GREAT:
            demon_card(c);
            // The two lower coins are 24 apart and their rims take 11.2 each, which leaves a gap
            // of 1.6.
            coin(c, {38, 62}, 10);
            coin(c, {62, 62}, 10);
            coin(c, {50, 42}, 11);
            return;
        case Card::DEMON_DEBT_SMALL:
            demon_card(c);
            down_arrow(c, {50, 50}, 18, K::rgb(0xff8a9a));
            return;
        case Card::DEMON_DEBT_GREAT:
            demon_card(c);
            down_arrow(c, {38, 50}, 14, K::rgb(0xff8a9a));
            down_arrow(c, {62, 50}, 14, K::rgb(0xff8a9a));
            return;
        case Card::DEMON_GREED: {
            demon_card(c);
            c.fill(K::text("$", {42.5, 32}, 30, 5.5), K::rgb(0xf2c23a));
            std::vector<Vector2> fangs;
            for (int i = 0; i <= 6; ++i) {
                // Seven points make a zigzag from x 30 to 70: (30, 72), (36.7, 80), and so on to
                // (70, 72). Even steps are the high points, so both ends finish high.
                fangs.push_back({30.0 + i * 40.0 / 6, i % 2 == 0 ? 72.0 : 80.0});
            }
            c.fill(S::polyline(fangs, 3), WHITE);
            return;
        }
    }
}

}  // namespace

// An id in the table wins whatever the score is, so a bucket listed here never shows a grade card.
// A new bucket with its own picture needs an entry here, a `Card` value, a case in `draw_card` and
// a name in `card_name`.
Card BucketPictures::card_for(const BucketItem& bucket) {
    static const std::map<std::string, Card> own = {
        {"bucket.empty", Card::EMPTY},
        {"bucket.money_vault", Card::VAULT},
        {"bucket.x100_jackpot", Card::GRAND_JACKPOT},
        {"bucket.demon_boon_small", Card::DEMON_BOON_SMALL},
        {"bucket.demon_boon_great", Card::DEMON_BOON_GREAT},
        {"bucket.demon_debt_small", Card::DEMON_DEBT_SMALL},
        {"bucket.demon_debt_great", Card::DEMON_DEBT_GREAT},
        {"bucket.demon_greed", Card::DEMON_GREED},
    };
    if (const auto found = own.find(bucket.catalog_id); found != own.end()) {
        return found->second;
    }
    // For ids outside the table, a score of -3 gives DEEP_NEGATIVE, 0 gives PLAIN and 8 gives
    // JACKPOT_GRADE.
    switch (BucketGrade::for_score(bucket.get_configured_score_value()).kind) {
        case BucketGrade::Kind::DEEP_NEGATIVE:
            return Card::DEEP_NEGATIVE;
        case BucketGrade::Kind::NEGATIVE:
            return Card::NEGATIVE;
        case BucketGrade::Kind::JACKPOT:
            return Card::JACKPOT_GRADE;
        case BucketGrade::Kind::POSITIVE:
            break;
    }
    return Card::PLAIN;
}

// The results are string literals, so the pointer stays valid for the whole run and the caller
// must not free it.
const char* BucketPictures::card_name(Card card) {
    switch (card) {
        case Card::PLAIN:
            return "plain";
        case Card::JACKPOT_GRADE:
            return "jackpot_grade";
        case Card::NEGATIVE:
            return "negative";
        case Card::DEEP_NEGATIVE:
            return "deep_negative";
        case Card::EMPTY:
            return "empty";
        case Card::VAULT:
            return "vault";
        case Card::GRAND_JACKPOT:
            return "grand_jackpot";
        case Card::DEMON_BOON_SMALL:
            return "demon_boon_small";
        case Card::DEMON_BOON_GREAT:
            return "demon_boon_great";
        case Card::DEMON_DEBT_SMALL:
            return "demon_debt_small";
        case Card::DEMON_DEBT_GREAT:
            return "demon_debt_great";
        case Card::DEMON_GREED:
            return "demon_greed";
    }
    return "plain";
}

// Paints the card afresh on each call. `pixels` goes only to the canvas; the shapes' coordinates
// are the same for every size.
eng::TextureRef BucketPictures::draw(Card card, int pixels) {
    PictureCanvas canvas(pixels);
    draw_card(canvas, card);
    return canvas.texture();
}

}  // namespace game
