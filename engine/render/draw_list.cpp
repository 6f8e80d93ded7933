/*
 * Turns drawing calls into one shared vertex buffer, one index buffer and a sequence of commands.
 * Triangle shapes first call `begin_triangles`, which extends the last command or opens one from
 * the current blend, material and clip, and then push vertices and indices that belong to that
 * command. Transform and tint are applied to vertices as they are pushed, so changing them doesn't
 * split a command. Instanced draws add no geometry and store the transform and tint in their
 * command instead. Lines, arcs and dashes come down to `draw_polyline`, and texture draws to
 * `draw_texture_region`.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/instance_batch.h"
#include "engine/render/triangulator.h"

namespace eng {

namespace {

// The most a mitre may lengthen a cross-section, as a multiple of the half width.
constexpr double MITER_LIMIT = 4.0;
// Corners turning more than about 45 degrees are drawn round instead of mitred.
constexpr double ROUND_JOIN_COS = 0.7;

// A quarter turn that keeps the length, so a unit direction gives a unit normal: (1, 0) becomes
// (0, 1).
Vector2 perpendicular(Vector2 v) {
    return {-v.y, v.x};
}

// With clipping off on both sides, the rectangles are leftovers and must not keep two commands
// apart.
bool same_clip(const DrawCommand& c, bool enabled, const Rect& clip) {
    return c.clip_enabled == enabled && (!enabled || c.clip == clip);
}

// A picture's 0..1 coordinate as a coordinate on the texture it is drawn from (`at` on `drawn`).
Vector2 page_uv(const TextureRef& drawn, const Rect& at, Vector2 uv) {
    // No conversion is needed when the picture is the whole texture. Otherwise, for a 32 by 32
    // picture at (64, 32) on a 256 by 256 page, uv (0.5, 0.5) is pixel (80, 48), which gives
    // (0.3125, 0.1875).
    if (!drawn || (at.position == Vector2() && at.size == drawn->size())) {
        return uv;
    }
    return (at.position + uv * at.size) / drawn->size();
}

}  // namespace

DrawList::DrawList() {
    _vertices.reserve(4096);
    _indices.reserve(8192);
}

// Resets the drawing state as well as the geometry, so a transform, tint or clip left set doesn't
// reach the next recording. The vectors keep their capacity, which spares reallocating for a list
// of similar size.
void DrawList::clear() {
    _transform = Transform();
    _tint = Color();
    _custom = Color(0.0f, 0.0f, 0.0f, 0.0f);
    _blend = BlendMode::NORMAL;
    _material.reset();
    _has_filter_override = false;
    _clips.clear();
    _commands.clear();
    _vertices.clear();
    _indices.clear();
}

void DrawList::push_clip(const Rect& rect) {
    // Converted with the transform in force now, so later transform changes don't move the clip.
    // Intersecting with the enclosing clip means the top of the stack is the complete clip and
    // popping restores the outer one.
    Rect screen = _transform.xform_bounds(rect);
    if (!_clips.empty()) {
        screen = screen.intersection(_clips.back());
    }
    _clips.push_back(screen);
}

void DrawList::push_screen_clip(const Rect& screen_rect) {
    // The rectangle is already in screen space, so the transform is left out; nesting works as in
    // `push_clip`.
    _clips.push_back(_clips.empty() ? screen_rect : screen_rect.intersection(_clips.back()));
}

void DrawList::pop_clip() {
    // A pop without a matching push does nothing.
    if (!_clips.empty()) {
        _clips.pop_back();
    }
}

TextureFilter DrawList::filter_for(const TextureRef& texture) const {
    if (_has_filter_override) {
        return _filter_override;
    }
    return texture ? texture->filter() : TextureFilter::LINEAR;
}

double DrawList::local_scale() const {
    // The determinant is the factor by which areas grow, so its root is a mean length scale:
    // stretching by 2 and 8 gives 4. A collapsed transform reports 1, which lets callers divide by
    // the result.
    const double s = std::sqrt(std::fabs(_transform.determinant()));
    return s > 1e-9 ? s : 1.0;
}

// Returns the index the next vertex will get, which callers add to shape-relative indices. Only
// the newest command can be extended, because a command covers one unbroken range of `_indices`;
// an instanced draw in between therefore forces a new one.
uint32_t DrawList::begin_triangles(const TextureRef& texture) {
    const bool clipping = !_clips.empty();
    const Rect clip = clipping ? _clips.back() : Rect();
    if (!_commands.empty()) {
        DrawCommand& last = _commands.back();
        const bool state_matches = last.type == DrawCommand::Type::TRIANGLES && last.blend == _blend &&
                                   last.material == _material && same_clip(last, clipping, clip);
        if (state_matches) {
            // Plain shapes never sample, so they ride along with any texture, and a command that
            // so far holds only plain shapes can take on the first texture that arrives.
            if (!texture) {
                return static_cast<uint32_t>(_vertices.size());
            }
            if (last.texture == texture && last.filter == filter_for(texture)) {
                return static_cast<uint32_t>(_vertices.size());
            }
            if (!last.texture) {
                last.texture = texture;
                last.filter = filter_for(texture);
                return static_cast<uint32_t>(_vertices.size());
            }
        }
    }
    DrawCommand command;
    command.type = DrawCommand::Type::TRIANGLES;
    command.texture = texture;
    command.filter = filter_for(texture);
    command.blend = _blend;
    command.material = _material;
    command.clip_enabled = clipping;
    command.clip = clip;
    // The range starts at the current end of the buffer and stays empty until `push_index` adds to
    // it.
    command.index_offset = static_cast<uint32_t>(_indices.size());
    _commands.push_back(std::move(command));
    return static_cast<uint32_t>(_vertices.size());
}

// Applies the transform, tint and `_custom` at once, so the vertex keeps the values in force now.
// Because they travel with the vertex, shapes that differ in them can still share a command.
void DrawList::push_vertex(Vector2 local, Vector2 uv, Color color, bool textured) {
    const Vector2 p = _transform.xform(local);
    const Color c = color * _tint;
    _vertices.push_back(DrawVertex{static_cast<float>(p.x),
                                   static_cast<float>(p.y),
                                   static_cast<float>(uv.x),
                                   static_cast<float>(uv.y),
                                   c.r,
                                   c.g,
                                   c.b,
                                   c.a,
                                   textured ? 1.0f : 0.0f,
                                   {_custom.r, _custom.g, _custom.b, _custom.a}});
}

void DrawList::push_index(uint32_t a, uint32_t b, uint32_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
    // Credits the triangle to the newest command, so `begin_triangles` has to run first and no
    // other command may be added in between.
    _commands.back().index_count += 3;
}

void DrawList::push_quad(const Vector2 corners[4], const Vector2 uvs[4], Color color, bool textured) {
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    for (int i = 0; i < 4; ++i) {
        push_vertex(corners[i], uvs[i], color, textured);
    }
    // Both triangles share the diagonal from corner 0 to corner 2, so corners must be given in
    // order round the edge, not row by row.
    push_index(base, base + 1, base + 2);
    push_index(base, base + 2, base + 3);
}

void DrawList::draw_rect(const Rect& rect, Color color, bool filled, double width) {
    if (filled) {
        begin_triangles(nullptr);
        const Vector2 corners[4] = {rect.position, rect.position + Vector2(rect.size.x, 0), rect.end(),
                                    rect.position + Vector2(0, rect.size.y)};
        const Vector2 uvs[4] = {};
        push_quad(corners, uvs, color, false);
        return;
    }
    // An outline is four bars inside the rect, so a 1 px border of a 10 px box stays 10 px wide.
    const double w = std::min({width, rect.size.x * 0.5, rect.size.y * 0.5});
    if (w <= 0.0) {
        return;
    }
    draw_rect(Rect(rect.position, Vector2(rect.size.x, w)), color);
    draw_rect(Rect(rect.position + Vector2(0, rect.size.y - w), Vector2(rect.size.x, w)), color);
    // The side bars fit between the top and bottom ones, so a translucent colour isn't blended
    // twice at the corners. A 10 by 10 box with width 1 gets two 10 by 1 bars and two 1 by 8 bars.
    draw_rect(Rect(rect.position + Vector2(0, w), Vector2(w, rect.size.y - 2 * w)), color);
    draw_rect(Rect(rect.position + Vector2(rect.size.x - w, w), Vector2(w, rect.size.y - 2 * w)), color);
}

void DrawList::draw_circle(Vector2 center, double radius, Color color) {
    if (radius <= 0.0) {
        return;
    }
    const double scale = local_scale();
    // The count follows the size on screen: radius 20 at scale 1 gives 15 segments. At least 12
    // keep small circles round, and 128 bounds the cost of large ones.
    const int segments = std::clamp(static_cast<int>(std::ceil(radius * scale * 0.75)), 12, 128);
    // One unit after the transform, expressed in local units. The fade straddles the true edge: at
    // scale 1, radius 20 is solid to 19.5 and gone at 20.5.
    const double feather = 1.0 / scale;
    const double inner = std::max(0.0, radius - feather * 0.5);
    const double outer = radius + feather * 0.5;
    begin_triangles(nullptr);
    const uint32_t centre_index = static_cast<uint32_t>(_vertices.size());
    push_vertex(center, {}, color, false);
    // The same colour with no alpha, so the rim fades out without shifting towards black.
    const Color clear = color.with_alpha(0.0f);
    for (int i = 0; i < segments; ++i) {
        const Vector2 dir = Vector2::from_angle(TAU * i / segments);
        push_vertex(center + dir * inner, {}, color, false);
        push_vertex(center + dir * outer, {}, clear, false);
    }
    for (int i = 0; i < segments; ++i) {
        // After the centre come pairs of inner and outer rim vertices, so `a` is an inner vertex
        // and `a + 1` its outer partner. The modulo joins the last pair back to the first.
        const uint32_t a = centre_index + 1 + 2 * i;
        const uint32_t b = centre_index + 1 + 2 * ((i + 1) % segments);
        push_index(centre_index, a, b);
        push_index(a, a + 1, b + 1);
        push_index(a, b + 1, b);
    }
}

void DrawList::draw_arc(Vector2 center, double radius, double start_angle, double end_angle, int point_count,
                        Color color, double width, bool antialiased) {
    if (radius <= 0.0 || point_count < 2) {
        return;
    }
    const double span = end_angle - start_angle;
    const bool full = std::fabs(span) >= TAU - 1e-9;
    _scratch_points.clear();
    const int count = point_count;
    for (int i = 0; i < count; ++i) {
        // A full circle leaves out the end angle, which would repeat the first point; a partial
        // arc includes it. Four points give 0, 90, 180 and 270 degrees for a circle, but 0, 30, 60
        // and 90 for a quarter arc.
        const double t = full ? static_cast<double>(i) / count : static_cast<double>(i) / (count - 1);
        _scratch_points.push_back(center + Vector2::from_angle(start_angle + span * t) * radius);
    }
    LineStyle style;
    style.width = width;
    style.color = color;
    style.closed = full;
    style.antialiased = antialiased;
    const std::vector<Vector2> points = _scratch_points;
    draw_polyline(points, style);
}

void DrawList::draw_line(Vector2 from, Vector2 to, Color color, double width, bool antialiased) {
    const Vector2 points[2] = {from, to};
    LineStyle style;
    style.width = width;
    style.color = color;
    style.antialiased = antialiased;
    draw_polyline(points, style);
}

void DrawList::draw_dashed_line(Vector2 from, Vector2 to, Color color, double width, double dash) {
    const double length = from.distance_to(to);
    if (length <= 0.0 || dash <= 0.0) {
        return;
    }
    const Vector2 dir = (to - from) / length;
    // Each step covers a dash and an equal gap, and the last dash stops at the end of the line:
    // length 7 with dash 3 draws 0 to 3 and 6 to 7.
    for (double at = 0.0; at < length; at += dash * 2.0) {
        draw_line(from + dir * at, from + dir * std::min(at + dash, length), color, width, false);
    }
}

// Builds a ribbon in four stages: drop repeated points, find each point's place along the length,
// push cross-sections at the points (with a fan at sharp corners), then link neighbouring sections
// with strips. Round caps are added last. Width and colour are sampled per point and interpolated
// between, so a curve's detail between two points doesn't show.
void DrawList::draw_polyline(std::span<const Vector2> input, const LineStyle& style) {
    // Repeated points have no direction; a trail standing still produces many of them.
    std::vector<Vector2> points;
    points.reserve(input.size() + 1);
    for (const Vector2& p : input) {
        if (points.empty() || points.back().distance_to(p) > 1e-6) {
            points.push_back(p);
        }
    }
    bool closed = style.closed;
    // A closed line returns to its start by itself, so a repeated first point at the end would add
    // a segment without direction.
    if (closed && points.size() > 2 && points.front().distance_to(points.back()) <= 1e-6) {
        points.pop_back();
    }
    if (points.size() < 2 || style.width <= 0.0) {
        return;
    }
    // Two points enclose nothing; closed, the line would run back over itself.
    if (points.size() < 3) {
        closed = false;
    }
    const size_t n = points.size();
    // Offsets along the length, 0..1, for the width curve and the gradient.
    std::vector<double> along(n, 0.0);
    double total = 0.0;
    for (size_t i = 1; i < n; ++i) {
        total += points[i].distance_to(points[i - 1]);
        // Points at 0, 10 and 40 along the line end up as 0, 0.25 and 1. The segment that closes a
        // loop isn't counted, so there the width and colour run from the value at 1 back to the
        // one at 0.
        along[i] = total;
    }
    for (double& a : along) {
        a = total > 0.0 ? a / total : 0.0;
    }
    const double feather = style.antialiased ? 1.0 / local_scale() : 0.0;
    const auto half_width = [&](size_t i) {
        const double curve = style.width_curve != nullptr ? style.width_curve->sample(along[i]) : 1.0;
        // A curve that dips below zero gives no width instead of swapping the two edges.
        return std::max(0.0, style.width * curve * 0.5);
    };
    const auto color_at = [&](size_t i) {
        return style.gradient != nullptr ? style.gradient->sample(along[i]) : style.color;
    };

    begin_triangles(nullptr);
    // Must match the number of vertices `push_section` emits, since the strips below step through
    // them by position.
    const int per_point = style.antialiased ? 4 : 2;
    // One cross-section of the line: the edge (and feather) vertices either side of `p`.
    const auto push_section = [&](Vector2 p, Vector2 normal, double extent, double hw, Color c) {
        // Vertices run from one side to the other: feather, edge, edge, feather, or just the two
        // edges without antialiasing. `extent` stretches the section at a mitre so the line keeps
        // its width through the bend.
        const uint32_t first = static_cast<uint32_t>(_vertices.size());
        if (style.antialiased) {
            push_vertex(p + normal * ((hw + feather) * extent), {}, c.with_alpha(0.0f), false);
        }
        push_vertex(p + normal * (hw * extent), {}, c, false);
        push_vertex(p - normal * (hw * extent), {}, c, false);
        if (style.antialiased) {
            push_vertex(p - normal * ((hw + feather) * extent), {}, c.with_alpha(0.0f), false);
        }
        return first;
    };
    // A fan round the outside of a sharp corner, from one segment's edge to the next one's.
    const auto push_round_join = [&](Vector2 p, Vector2 from, Vector2 to, double hw, Color c) {
        double delta = to.angle() - from.angle();
        // Brings the turn into -PI..PI so the fan takes the short way round: from 170 to -170
        // degrees is -340, which becomes 20.
        while (delta > PI) {
            delta -= TAU;
        }
        while (delta < -PI) {
            delta += TAU;
        }
        // A chord every 3 px of arc; a turn of a thin line is filled by one triangle.
        const int steps =
            std::clamp(static_cast<int>(std::ceil(std::fabs(delta) * hw * local_scale() / 3.0)), 1, 16);
        const uint32_t centre = static_cast<uint32_t>(_vertices.size());
        push_vertex(p, {}, c, false);
        for (int k = 0; k <= steps; ++k) {
            const Vector2 dir = Vector2::from_angle(from.angle() + delta * k / steps);
            push_vertex(p + dir * hw, {}, c, false);
            // Pushed even without antialiasing, when it coincides with the edge vertex, so the
            // indices below can count on two vertices per step. Only the feather triangles are
            // left out then.
            push_vertex(p + dir * (hw + feather), {}, c.with_alpha(0.0f), false);
        }
        for (int k = 0; k < steps; ++k) {
            const uint32_t a = centre + 1 + 2 * k;
            const uint32_t b = a + 2;
            push_index(centre, a, b);
            if (feather > 0.0) {
                push_index(a, a + 1, b + 1);
                push_index(a, b + 1, b);
            }
        }
    };
    // Where each point's incoming and outgoing segments attach; they differ at round joins.
    std::vector<uint32_t> section_in(n), section_out(n);
    for (size_t i = 0; i < n; ++i) {
        Vector2 d_in, d_out;
        const bool has_prev = closed || i > 0;
        const bool has_next = closed || i + 1 < n;
        if (has_prev) {
            // On a closed line the modulo gives the first point the last as its predecessor;
            // adding `n` first keeps the unsigned index from wrapping below zero.
            d_in = (points[i] - points[(i + n - 1) % n]).normalized();
        }
        if (has_next) {
            d_out = (points[(i + 1) % n] - points[i]).normalized();
        }
        // An open end borrows the direction of its one segment, so it counts as straight and is
        // cut square.
        if (!has_prev) {
            d_in = d_out;
        }
        if (!has_next) {
            d_out = d_in;
        }
        const double hw = half_width(i);
        const Color c = color_at(i);
        const Vector2 p = points[i];
        // The dot product of two unit directions is the cosine of the turn, so a straight run
        // gives 1 and a reversal -1.
        if (d_in.dot(d_out) < ROUND_JOIN_COS) {
            // A sharp corner (a ball's bounce): a mitre would spike far past the line, so each
            // segment ends square and a round fan fills the outside of the turn.
            const Vector2 n_in = perpendicular(d_in);
            const Vector2 n_out = perpendicular(d_out);
            // The sign of the cross product tells which way the line bends. Going along (1, 0) and
            // then (0, 1), it is positive, so both normals are flipped to (0, -1) and (1, 0), the
            // outside of that corner.
            const double outer = d_in.cross(d_out) > 0.0 ? -1.0 : 1.0;
            // Two separate sections let the incoming and outgoing segments each end square to
            // their own direction.
            section_in[i] = push_section(p, n_in, 1.0, hw, c);
            section_out[i] = push_section(p, n_out, 1.0, hw, c);
            if (hw > 0.0) {
                push_round_join(p, n_in * outer, n_out * outer, hw, c);
            }
            continue;
        }
        const Vector2 normal = perpendicular((d_in + d_out).normalized());
        const double cos_half = normal.dot(perpendicular(d_out));
        // One over the cosine of half the turn restores the width a slanted section would lose.
        // Turns reaching this point are at most about 46 degrees, so the factor stays below about
        // 1.09.
        const double miter = std::min(MITER_LIMIT, 1.0 / std::max(std::fabs(cos_half), 1.0 / MITER_LIMIT));
        section_in[i] = section_out[i] = push_section(p, normal, miter, hw, c);
    }
    // A closed line has one more segment, from the last point back to the first.
    const size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const uint32_t a = section_out[s];
        const uint32_t b = section_in[(s + 1) % n];
        // Four vertices per section make three strips (feather, body, feather) and two make one.
        for (int strip = 0; strip < per_point - 1; ++strip) {
            push_index(a + strip, b + strip, b + strip + 1);
            push_index(a + strip, b + strip + 1, a + strip + 1);
        }
    }
    if (style.round_caps && !closed) {
        for (int end = 0; end < 2; ++end) {
            const size_t i = end == 0 ? 0 : n - 1;
            const double hw = half_width(i);
            if (hw <= 0.0) {
                continue;
            }
            // Points away from the line at both ends, so the cap bulges outwards.
            const Vector2 dir = end == 0 ? (points[0] - points[1]).normalized()
                                         : (points[n - 1] - points[n - 2]).normalized();
            const Vector2 normal = perpendicular(dir);
            const Color c = color_at(i);
            // Even, so one step lands exactly on the cap's tip; a cap two pixels across or less
            // strays from its half disc by under half a pixel with two.
            const int steps = std::clamp(static_cast<int>(std::ceil(hw * local_scale() * 0.5)) * 2, 2, 24);
            const uint32_t centre = static_cast<uint32_t>(_vertices.size());
            push_vertex(points[i], {}, c, false);
            // Half a disc from one side of the line end round to the other, with a feathered rim.
            for (int k = 0; k <= steps; ++k) {
                const double angle = PI * k / steps;
                // Sweeps from `normal` through `dir` at the tip to the opposite side, matching the
                // two edges of the line's end section.
                const Vector2 offset = normal * std::cos(angle) + dir * std::sin(angle);
                push_vertex(points[i] + offset * hw, {}, c, false);
                push_vertex(points[i] + offset * (hw + feather), {}, c.with_alpha(0.0f), false);
            }
            for (int k = 0; k < steps; ++k) {
                const uint32_t a = centre + 1 + 2 * k;
                const uint32_t b = a + 2;
                push_index(centre, a, b);
                if (feather > 0.0) {
                    push_index(a, a + 1, b + 1);
                    push_index(a, b + 1, b);
                }
            }
        }
    }
}

void DrawList::draw_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                            std::span<const Vector2> uvs, const TextureRef& texture) {
    if (points.size() < 3 || colors.empty()) {
        return;
    }
    // Triangulating before `begin_triangles` means an outline that yields no triangles leaves no
    // trace in the list.
    const std::vector<uint32_t> triangles = Triangulator::triangulate(points);
    if (triangles.empty()) {
        return;
    }
    // Without one uv per point, the polygon is drawn as a plain shape in its colours.
    const bool textured = texture != nullptr && uvs.size() == points.size();
    Rect at;
    const TextureRef drawn = drawn_texture(textured ? texture : nullptr, at);
    const uint32_t base = begin_triangles(drawn);
    for (size_t i = 0; i < points.size(); ++i) {
        // Per-point colours apply only when the counts match; otherwise the first colour fills the
        // whole polygon.
        const Color c = colors.size() == points.size() ? colors[i] : colors[0];
        push_vertex(points[i], textured ? page_uv(drawn, at, uvs[i]) : Vector2(), c, textured);
    }
    for (size_t i = 0; i < triangles.size(); i += 3) {
        push_index(base + triangles[i], base + triangles[i + 1], base + triangles[i + 2]);
    }
}

void DrawList::draw_texture(const TextureRef& texture, Vector2 position, Color tint) {
    if (!texture) {
        return;
    }
    draw_texture_rect(texture, Rect(position, texture->size()), tint);
}

void DrawList::draw_texture_rect(const TextureRef& texture, const Rect& rect, Color tint) {
    if (!texture) {
        return;
    }
    draw_texture_region(texture, rect, Rect(Vector2(), texture->size()), tint);
}

// Picks the texture to bind and sets `at` to the picture's place on it in pixels. Drawing from a
// shared page lets different pictures merge into one command. The choice depends on the current
// material, so it is made anew for each draw.
TextureRef DrawList::drawn_texture(const TextureRef& texture, Rect& at) const {
    // A material's shader may read its texture coordinates as the whole picture (a sphere's
    // wrap, a card's outline), so pictures drawn through one keep their own texture.
    if (texture && !_material && texture->is_on_page()) {
        if (const TextureRef& page = texture->page_for_drawing(at)) {
            return page;
        }
    }
    // Here the picture is the whole texture, so `at` starts at the origin and coordinates need no
    // shift.
    at = Rect(Vector2(), texture ? texture->size() : Vector2());
    return texture;
}

void DrawList::draw_texture_region(const TextureRef& picture, const Rect& rect, const Rect& picture_source,
                                   Color tint) {
    if (!picture) {
        return;
    }
    Rect at;
    const TextureRef texture = drawn_texture(picture, at);
    // Shifted in pixels onto the page: a source at (4, 4) of a picture placed at (64, 32) is read
    // from (68, 36).
    const Rect source(picture_source.position + at.position, picture_source.size);
    begin_triangles(texture);
    // The size of the texture being bound, which may be the page, not of the picture asked for.
    const Vector2 tex_size = texture->size();
    const Vector2 uv0 = source.position / tex_size;
    const Vector2 uv1 = source.end() / tex_size;
    const Vector2 corners[4] = {rect.position, rect.position + Vector2(rect.size.x, 0), rect.end(),
                                rect.position + Vector2(0, rect.size.y)};
    const Vector2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    push_quad(corners, uvs, tint, true);
}

void DrawList::draw_nine_patch(const TextureRef& texture, const Rect& rect, const Rect& source_in,
                               double margin_left, double margin_top, double margin_right,
                               double margin_bottom, bool draw_center, Color tint) {
    if (!texture) {
        return;
    }
    const Rect source =
        source_in.size.x > 0 && source_in.size.y > 0 ? source_in : Rect(Vector2(), texture->size());
    // Destination margins shrink in proportion when the rect is smaller than the two margins.
    double dl = margin_left, dr = margin_right, dt = margin_top, db = margin_bottom;
    // Margins of 20 and 20 in a 30 wide rect scale by 0.75 to 15 each, which leaves no room for
    // the middle column.
    if (dl + dr > rect.size.x && dl + dr > 0) {
        const double k = rect.size.x / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > rect.size.y && dt + db > 0) {
        const double k = rect.size.y / (dt + db);
        dt *= k;
        db *= k;
    }
    const double xs[4] = {rect.position.x, rect.position.x + dl, rect.end().x - dr, rect.end().x};
    const double ys[4] = {rect.position.y, rect.position.y + dt, rect.end().y - db, rect.end().y};
    // Source margins keep their full size even when the destination ones shrank, so borders are
    // squeezed rather than cropped.
    const double sx[4] = {source.position.x, source.position.x + margin_left, source.end().x - margin_right,
                          source.end().x};
    const double sy[4] = {source.position.y, source.position.y + margin_top, source.end().y - margin_bottom,
                          source.end().y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!draw_center && row == 1 && col == 1) {
                continue;
            }
            const Rect dst(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            const Rect src(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            // Skips columns and rows squeezed to nothing, and those whose margin is 0.
            if (dst.size.x <= 0 || dst.size.y <= 0) {
                continue;
            }
            draw_texture_region(texture, dst, src, tint);
        }
    }
}

void DrawList::draw_text_run(const TextRun& run, Vector2 baseline_origin) {
    if (run.font == nullptr || run.glyphs.empty()) {
        return;
    }
    const int passes = run.outline_size > 0 ? 2 : 1;
    // The outline of the whole run is drawn before any fill, so one glyph's outline can't cover
    // its neighbour's face.
    for (int pass = 0; pass < passes; ++pass) {
        const bool outline_pass = passes == 2 && pass == 0;
        const int outline = outline_pass ? run.outline_size : 0;
        for (const TextGlyph& g : run.glyphs) {
            const AtlasGlyph* image = run.font->glyph(g.codepoint, outline);
            if (image == nullptr || image->texture == nullptr) {
                continue;
            }
            Color color = outline_pass ? run.outline_color : (g.has_color ? g.color : run.color);
            if (outline_pass && g.has_color) {
                color.a *= g.color.a;  // a fading rainbow glyph fades its outline with it
            }
            const Rect dst(baseline_origin + Vector2(g.x, 0.0) + image->offset, image->region.size);
            // Called per glyph because glyph images may lie on different textures; neighbours on
            // the same one still share a command.
            begin_triangles(image->texture);
            const Vector2 page_size = image->texture->size();
            const Vector2 uv0 = image->region.position / page_size;
            const Vector2 uv1 = image->region.end() / page_size;
            const Vector2 corners[4] = {dst.position, dst.position + Vector2(dst.size.x, 0), dst.end(),
                                        dst.position + Vector2(0, dst.size.y)};
            const Vector2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
            push_quad(corners, uvs, color, true);
        }
    }
}

void DrawList::draw_string(Font* font, Vector2 baseline_origin, std::string_view text, Color color,
                           int outline_size, Color outline_color) {
    if (font == nullptr) {
        return;
    }
    TextRun run = font->shape(text, color);
    run.outline_size = outline_size;
    run.outline_color = outline_color;
    draw_text_run(run, baseline_origin);
}

// Adds a command that isn't merged with others. The batch is kept by address, so it must stay
// alive and in place until the commands have been used. Transform and tint are stored as they are
// now, because no vertices exist here to apply them to.
void DrawList::draw_instances(const InstanceBatch& batch, const TextureRef& texture) {
    if (batch.visible_count() <= 0) {
        return;
    }
    DrawCommand command;
    command.type = DrawCommand::Type::INSTANCES;
    command.texture = texture;
    command.filter = filter_for(texture);
    command.blend = _blend;
    command.material = _material;
    command.clip_enabled = !_clips.empty();
    command.clip = _clips.empty() ? Rect() : _clips.back();
    command.batch = &batch;
    command.transform = _transform;
    command.tint = _tint;
    command.index_offset = static_cast<uint32_t>(_indices.size());
    _commands.push_back(std::move(command));
}

void DrawList::draw_triangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                              const TextureRef& texture) {
    if (vertices.empty() || indices.size() < 3) {
        return;
    }
    Rect at;
    const TextureRef drawn = drawn_texture(texture, at);
    const uint32_t base = begin_triangles(drawn);
    for (const DrawVertex& v : vertices) {
        // Without a texture the vertex is marked plain whatever its own flag says, so it can't end
        // up sampling a texture that a later shape brings to the command.
        const bool textured = texture && v.textured > 0.5f;
        push_vertex(Vector2(v.x, v.y), textured ? page_uv(drawn, at, Vector2(v.u, v.v)) : Vector2(v.u, v.v),
                    Color(v.r, v.g, v.b, v.a), textured);
    }
    // Indices count from the start of the given vertices, hence `base`. One or two left over at
    // the end make no triangle and are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size()) {
            continue;  // a bad index would read another node's vertices
        }
        push_index(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
    }
}

}  // namespace eng
