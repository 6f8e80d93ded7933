/*
 * Turns a box's colours, borders, radii and shadow into one triangle list and works out the
 * margins that widgets lay their content out with. The draw method traces each edge with
 * rounded_outline, fills loops with add_fill and joins pairs of loops with add_ring, appending to
 * shared vertex and index buffers. Triangles are appended from back to front, so the order of
 * these calls decides what covers what. All outlines in one draw use the same detail, which
 * add_ring depends on.
 */
#include "engine/ui/box_style.h"

#include <algorithm>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/draw_vertex.h"

namespace eng {

namespace {

DrawVertex vertex(Vector2 p, Color c) {
    DrawVertex v;
    v.x = static_cast<float>(p.x);
    v.y = static_cast<float>(p.y);
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
    return v;
}

/// The outline of a rounded rectangle, clockwise from the top-left corner's arc. Every corner
/// gives `detail + 1` points, so outlines of one detail can be stitched point by point.
std::vector<Vector2> rounded_outline(const Rect& rect, const double radius[4], int detail) {
    std::vector<Vector2> points;
    points.reserve(4 * static_cast<size_t>(detail + 1));
    // A radius stops at half the shorter side, so neighbouring arcs cannot overlap: a 100 by 20
    // box with radius 30 gets 10.
    const double limit = std::max(0.0, std::min(rect.size.x, rect.size.y) * 0.5);
    const Vector2 end = rect.end();
    const Vector2 centres[4] = {rect.position, Vector2(end.x, rect.position.y), end,
                                Vector2(rect.position.x, end.y)};
    const Vector2 inward[4] = {Vector2(1, 1), Vector2(-1, 1), Vector2(-1, -1), Vector2(1, -1)};
    for (int c = 0; c < 4; ++c) {
        const double r = std::clamp(radius[c], 0.0, limit);
        // The arc's centre lies r inward from the corner on both axes. With r at 0 all the points
        // fall on the corner itself, yet their number stays the same, which keeps square outlines
        // stitchable to round ones.
        const Vector2 centre = centres[c] + inward[c] * r;
        // Each corner covers a quarter turn and starts where the one before it stopped: corner 1
        // runs from 1.5 PI to 2 PI.
        const double start = PI + c * (PI / 2);
        for (int i = 0; i <= detail; ++i) {
            // Divides by detail, so callers must pass at least 1.
            const double angle = start + (PI / 2) * i / detail;
            points.push_back(centre + Vector2::from_angle(angle) * r);
        }
    }
    return points;
}

// Fills the loop as a fan around the average of its points, which suits convex outlines like
// these. The loop must not be empty. A detail of 8 gives 36 points, hence 37 vertices and 36
// triangles.
void add_fill(std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices,
              const std::vector<Vector2>& loop, Color color) {
    // Indices count from the vertices already in the buffer, so several shapes can share one draw
    // call.
    const auto base = static_cast<uint32_t>(vertices.size());
    Vector2 centre;
    for (Vector2 p : loop) {
        centre += p;
    }
    centre = centre / static_cast<double>(loop.size());
    vertices.push_back(vertex(centre, color));
    for (Vector2 p : loop) {
        vertices.push_back(vertex(p, color));
    }
    const auto n = static_cast<uint32_t>(loop.size());
    for (uint32_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first and closes the fan.
        indices.insert(indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
    }
}

// Joins two loops with two triangles per segment. Both must have the same number of points, since
// point i of one is paired with point i of the other. Different colours on the two loops blend
// across the band, which makes the shadow's fade.
void add_ring(std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices,
              const std::vector<Vector2>& outer, Color outer_color, const std::vector<Vector2>& inner,
              Color inner_color) {
    const auto base = static_cast<uint32_t>(vertices.size());
    const auto n = static_cast<uint32_t>(outer.size());
    for (uint32_t i = 0; i < n; ++i) {
        vertices.push_back(vertex(outer[i], outer_color));
        vertices.push_back(vertex(inner[i], inner_color));
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        // Outer and inner vertices alternate, so pair i sits at base + 2i and base + 2i + 1.
        const uint32_t o0 = base + i * 2, i0 = o0 + 1, o1 = base + j * 2, i1 = o1 + 1;
        indices.insert(indices.end(), {o0, o1, i1, o0, i1, i0});
    }
}

}  // namespace

BoxStyle BoxStyle::filled(Color color, double radius) {
    BoxStyle style;
    style.bg_color = color;
    style.set_corner_radius_all(radius);
    return style;
}

void BoxStyle::set_border_width_all(double width) {
    std::fill(std::begin(border_width), std::end(border_width), width);
}

void BoxStyle::set_corner_radius_all(double radius) {
    std::fill(std::begin(corner_radius), std::end(corner_radius), radius);
}

void BoxStyle::set_content_margin_all(double margin) {
    std::fill(std::begin(content_margin), std::end(content_margin), margin);
}

void BoxStyle::set_content_margins(double left, double top, double right, double bottom) {
    content_margin[0] = left;
    content_margin[1] = top;
    content_margin[2] = right;
    content_margin[3] = bottom;
}

// Zero is a real margin and only a negative one falls back: with a border of 3, a margin of -1
// gives 3 and a margin of 0 gives 0.
double BoxStyle::get_margin(Side side) const {
    const int i = static_cast<int>(side);
    return content_margin[i] >= 0.0 ? content_margin[i] : border_width[i];
}

Vector2 BoxStyle::get_content_min_size() const {
    return {get_margin(Side::LEFT) + get_margin(Side::RIGHT),
            get_margin(Side::TOP) + get_margin(Side::BOTTOM)};
}

Rect BoxStyle::content_rect(const Rect& rect) const {
    const Vector2 begin = rect.position + Vector2(get_margin(Side::LEFT), get_margin(Side::TOP));
    const Vector2 size = rect.size - get_content_min_size();
    // A rect smaller than its margins yields an empty content area, not a negative size.
    return Rect(begin, Vector2(std::max(0.0, size.x), std::max(0.0, size.y)));
}

void BoxStyle::draw(DrawList& list, const Rect& rect) const {
    if (rect.size.x <= 0.0 || rect.size.y <= 0.0) {
        return;
    }
    const int detail = std::max(1, corner_detail);
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;

    if (shadow_size > 0.0 && shadow_color.a > 0.0f) {
        const Rect base(rect.position + shadow_offset, rect.size);
        double grown_radius[4];
        for (int c = 0; c < 4; ++c) {
            // Adding the shadow size to the radius keeps both arcs around the same centre, so the
            // fade is equally wide at the corners: radius 6 with shadow 4 gives 10.
            grown_radius[c] = corner_radius[c] + shadow_size;
        }
        const std::vector<Vector2> inner = rounded_outline(base, corner_radius, detail);
        const std::vector<Vector2> outer = rounded_outline(base.grown(shadow_size), grown_radius, detail);
        // The shadow is solid under the whole box too, so it shows through a translucent or
        // switched-off fill.
        add_fill(vertices, indices, inner, shadow_color);
        add_ring(vertices, indices, outer, shadow_color.with_alpha(0.0f), inner, shadow_color);
    }

    const std::vector<Vector2> outline = rounded_outline(rect, corner_radius, detail);
    const bool has_border =
        border_color.a > 0.0f &&
        std::any_of(std::begin(border_width), std::end(border_width), [](double w) { return w > 0; });
    if (has_border) {
        const Rect inner_rect(
            rect.position + Vector2(border_width[0], border_width[1]),
            rect.size - Vector2(border_width[0] + border_width[2], border_width[1] + border_width[3]));
        // Corner c touches sides c and c + 1, wrapping round, in the order left, top, right,
        // bottom. The wider of the two is taken off the radius: radius 8 between borders of 2 and
        // 5 leaves 3 inside.
        const double adjacent[4] = {
            std::max(border_width[0], border_width[1]), std::max(border_width[1], border_width[2]),
            std::max(border_width[2], border_width[3]), std::max(border_width[3], border_width[0])};
        double inner_radius[4];
        for (int c = 0; c < 4; ++c) {
            inner_radius[c] = std::max(0.0, corner_radius[c] - adjacent[c]);
        }
        // Borders that together exceed the box would give a negative size; at 0 the fill is
        // skipped while the ring can still be stitched.
        const Rect safe_inner(inner_rect.position,
                              Vector2(std::max(0.0, inner_rect.size.x), std::max(0.0, inner_rect.size.y)));
        const std::vector<Vector2> inner = rounded_outline(safe_inner, inner_radius, detail);
        // The fill stops at the border's inner edge, so a translucent border does not blend with
        // the background colour.
        if (draw_center && bg_color.a > 0.0f && safe_inner.size.x > 0 && safe_inner.size.y > 0) {
            add_fill(vertices, indices, inner, bg_color);
        }
        add_ring(vertices, indices, outline, border_color, inner, border_color);
    } else if (draw_center && bg_color.a > 0.0f) {
        add_fill(vertices, indices, outline, bg_color);
    }
    if (!indices.empty()) {
        list.draw_triangles(vertices, indices, nullptr);
    }
}

}  // namespace eng
