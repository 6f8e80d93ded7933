/*
 * Builds the shapes, outlines, colours and noise that item pictures are put together from. The
 * painting functions lay fills on the caller's canvas from back to front, so the order of the
 * calls decides what stays visible. Outlines travel as plain point lists: ring_points makes one,
 * scaled shrinks it with its corner order intact, and gem joins the two into facets. Text passes
 * from characters through a glyph table to one merged shape, which the caller fills. The glyph
 * table is constant, so no call affects a later one.
 */
#include "game/board/actors/picture_kit.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace game {

namespace {

using eng::Vector2;

// Unsigned arithmetic wraps by definition, so negative cells and large products still hash
// predictably. The low 16 bits divided by 65535 give a value from 0 to 1, both ends included.
double hash01(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

using Stroke = std::vector<Vector2>;

// Both ends are included, so 24 steps give 25 points; over a full turn the last point lands on the
// first and closes the loop. `steps` must be above zero because it is a divisor.
std::vector<Stroke> arc_stroke(Vector2 centre, Vector2 radii, double from, double to, int steps) {
    Stroke points;
    for (int i = 0; i <= steps; ++i) {
        const double a = from + (to - from) * i / steps;
        points.push_back(centre + Vector2(std::cos(a) * radii.x, std::sin(a) * radii.y));
    }
    return {points};
}

/// Glyphs on a 4 x 6 grid (x right, y down), as strokes.
const std::vector<Stroke>& glyph(char c) {
    static const std::map<char, std::vector<Stroke>> glyphs = {
        {'0', arc_stroke({2.0, 3.0}, {1.6, 2.7}, 0.0, eng::TAU, 24)},
        {'1', {{{0.9, 1.3}, {2.3, 0.3}, {2.3, 5.7}}}},
        {'2',
         {{{0.5, 1.5},
           {0.9, 0.7},
           {1.8, 0.3},
           {2.8, 0.5},
           {3.4, 1.2},
           {3.4, 2.0},
           {2.9, 2.8},
           {0.5, 5.7},
           {3.6, 5.7}}}},
        {'x', {{{0.6, 2.2}, {3.4, 5.7}}, {{3.4, 2.2}, {0.6, 5.7}}}},
        {'+', {{{2.0, 1.5}, {2.0, 4.5}}, {{0.5, 3.0}, {3.5, 3.0}}}},
        {'$',
         {{{3.3, 1.3},
           {2.6, 0.8},
           {1.4, 0.8},
           {0.7, 1.4},
           {0.7, 2.2},
           {1.5, 2.8},
           {2.6, 3.2},
           {3.3, 3.8},
           {3.3, 4.6},
           {2.6, 5.2},
           {1.4, 5.2},
           {0.6, 4.7}},
          {{2.0, 0.0}, {2.0, 6.0}}}},
        {'?',
         {{{0.8, 1.5}, {1.2, 0.7}, {2.0, 0.3}, {2.9, 0.6}, {3.3, 1.4}, {3.1, 2.3}, {2.1, 3.1}, {2.0, 4.1}},
          {{2.0, 5.45}, {2.0, 5.55}}}},
    };
    // The result is a reference, so the empty answer for an unknown character needs static storage
    // too.
    static const std::vector<Stroke> none;
    const auto found = glyphs.find(c);
    return found == glyphs.end() ? none : found->second;
}

// A glyph box is 4 units wide, which leaves a gap of 0.6 before the next one.
constexpr double GLYPH_ADVANCE = 4.6;

}  // namespace

eng::Color PictureKit::rgb(uint32_t hex, float alpha) {
    // The narrowing casts keep the low byte of each shift: 0x3c4a6e gives 0x3c, 0x4a and 0x6e.
    // Alpha must lie in 0 to 1 or its byte wraps; 0.8 becomes 204.
    return eng::Color::from_rgba8(static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
                                  static_cast<uint8_t>(hex),
                                  static_cast<uint8_t>(std::lround(alpha * 255.0f)));
}

PictureShape PictureKit::peg_disc(PictureCanvas& canvas, eng::Color face, double highlight) {
    const PictureShape disc = PictureShape::circle(CENTRE, PEG_RADIUS);
    canvas.fill(disc, PictureCanvas::shade(face, 0.42));
    const PictureShape inner = PictureShape::circle(CENTRE, PEG_RADIUS - 4.0);
    canvas.fill(inner, PictureCanvas::dome(CENTRE, PEG_RADIUS - 4.0, face, highlight));
    return inner;
}

void PictureKit::relic_plate(PictureCanvas& canvas) {
    canvas.fill(PictureShape::circle(CENTRE, PLATE_RADIUS), rgb(0x151a2b));
    canvas.fill(PictureShape::circle(CENTRE, PLATE_RADIUS - 3.0),
                PictureCanvas::radial(CENTRE + Vector2(-10, -12), 52.0, rgb(0x3c4a6e), rgb(0x1d2540)));
    canvas.fill(PictureShape::ring(CENTRE, PLATE_RADIUS - 4.5, 1.6), rgb(0xc9a55a, 0.8f));
}

void PictureKit::gem(PictureCanvas& canvas, const std::vector<Vector2>& outer,
                     const std::vector<Vector2>& inner, eng::Color base) {
    // Facet i joins corners i and i + 1 of both outlines, so the two lists must run in the same
    // order from matching corners.
    const size_t n = std::min(outer.size(), inner.size());
    if (n < 3) {
        return;
    }
    Vector2 centre;
    for (size_t i = 0; i < n; ++i) {
        centre += outer[i] * (1.0 / n);
    }
    const PictureShape body = PictureShape::polygon(outer);
    canvas.fill(body.grown(1.6), PictureCanvas::shade(base, 0.3));
    // With y running down, this points to the upper left.
    const Vector2 light = Vector2(-0.7, -0.7).normalized();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // The direction from the centre to the edge's midpoint stands in for the facet's normal.
        const Vector2 facing = ((outer[i] + outer[j]) * 0.5 - centre).normalized();
        const double lit = facing.dot(light);
        // Brightness runs from 0.36 for a facet facing away from the light to 1.2 for one facing
        // it. The last argument stays 0 until `lit` passes 0.6, then climbs to 0.1.
        canvas.fill(PictureShape::polygon({outer[i], outer[j], inner[j], inner[i]}),
                    PictureCanvas::shade(base, 0.78 + 0.42 * lit, lit > 0.6 ? 0.25 * (lit - 0.6) : 0.0));
    }
    const PictureShape table = PictureShape::polygon(inner);
    const eng::Rect box = table.bounds();
    canvas.fill(table, PictureCanvas::linear(box.position, box.end(), PictureCanvas::shade(base, 1.15, 0.28),
                                             PictureCanvas::shade(base, 0.9)));
    // A glint on the table's upper left.
    const Vector2 glint = box.position + box.size * Vector2(0.3, 0.3);
    const double s = std::min(box.size.x, box.size.y) * 0.16;
    canvas.fill(PictureShape::star(glint, 4, s, s * 0.25), eng::Color(1, 1, 1, 0.85f));
}

std::vector<Vector2> PictureKit::ring_points(Vector2 centre, Vector2 radii, int count, double angle) {
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
        // Dividing by `count` leaves out the closing point, so no corner is doubled: six corners
        // sit 60 degrees apart.
        const double a = angle + eng::TAU * i / count;
        points.push_back(centre + Vector2(std::cos(a) * radii.x, std::sin(a) * radii.y));
    }
    return points;
}

std::vector<Vector2> PictureKit::scaled(const std::vector<Vector2>& points, Vector2 centre, double factor) {
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (const Vector2& p : points) {
        out.push_back(centre + (p - centre) * factor);
    }
    return out;
}

PictureShape PictureKit::text(const std::string& text, Vector2 origin, double height, double width) {
    const double unit = height / 6.0;
    std::vector<PictureShape> strokes;
    double x = 0.0;
    for (const char c : text) {
        for (const Stroke& stroke : glyph(c)) {
            std::vector<Vector2> points;
            for (const Vector2& p : stroke) {
                points.push_back(origin + Vector2(x + p.x * unit, p.y * unit));
            }
            strokes.push_back(PictureShape::polyline(points, width));
        }
        // The pen moves even when a character has no strokes, so an unknown one leaves a gap.
        x += GLYPH_ADVANCE * unit;
    }
    if (strokes.empty()) {
        // front() below needs at least one stroke. This shape answers a huge distance everywhere,
        // so it covers nothing.
        return PictureShape([](Vector2) { return 1e9; }, eng::Rect());
    }
    PictureShape all = strokes.front();
    for (size_t i = 1; i < strokes.size(); ++i) {
        all = all | strokes[i];
    }
    return all;
}

double PictureKit::text_width(const std::string& text, double height) {
    // The last glyph counts its 4 units without the gap: two characters at height 21 take (4.6 +
    // 4) * 21 / 6 = 30.1. The empty case comes first because size() - 1 would wrap.
    return text.empty() ? 0.0 : (GLYPH_ADVANCE * (text.size() - 1) + 4.0) * height / 6.0;
}

double PictureKit::grain(Vector2 point, int salt) {
    // floor, unlike a bare cast, rounds negative coordinates down, so fx and fy stay between 0 and
    // 1.
    const int x = static_cast<int>(std::floor(point.x));
    const int y = static_cast<int>(std::floor(point.y));
    const double fx = point.x - x;
    const double fy = point.y - y;
    // This easing is flat at 0 and 1, which hides the cell borders when the four corner hashes are
    // blended.
    const double sx = fx * fx * (3.0 - 2.0 * fx);
    const double sy = fy * fy * (3.0 - 2.0 * fy);
    const double top = hash01(x, y, salt) + (hash01(x + 1, y, salt) - hash01(x, y, salt)) * sx;
    const double bottom = hash01(x, y + 1, salt) + (hash01(x + 1, y + 1, salt) - hash01(x, y + 1, salt)) * sx;
    return top + (bottom - top) * sy;
}

bool PictureKit::paint_drawing(const Drawings& drawings, const std::string& catalog_id,
                               PictureCanvas& canvas) {
    const auto found = drawings.find(catalog_id);
    if (found == drawings.end()) {
        return false;
    }
    found->second(canvas);
    return true;
}

float PictureKit::own_hue(const std::string& catalog_id) {
    // The remainder picks a whole degree, so the hue stays below 1: 90 gives 0.25.
    return static_cast<float>(std::hash<std::string>()(catalog_id) % 360) / 360.0f;
}

}  // namespace game
