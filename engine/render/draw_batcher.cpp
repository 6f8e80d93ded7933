/*
 * Regroups a recorded list's commands into fewer calls by giving each command a group and then
 * copying the triangle indices out group by group. Vertices stay in the list and only indices are
 * rearranged, so the results are meaningful only together with the list given to `build`.
 * `take_leading_fills` and `plain_runs` work on that new index buffer while reading the list's
 * vertices, so they come after `build`, with the list unchanged. Screen bounds decide which
 * commands may change order; where they can't be known, a command counts as covering everything.
 */
#include "engine/render/draw_batcher.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/instance_batch.h"

namespace eng {

namespace {

// Rasterising rounds to pixel centres and antialiased edges feather by a pixel; two draws closer
// than this may share a pixel, so they keep their order.
constexpr float TOUCH_MARGIN = 2.0f;
// Ends a group's member chain; 0 couldn't, being the index of a real command.
constexpr size_t NO_MEMBER = static_cast<size_t>(-1);

// A shader with its own vertex source can move vertices, so positions worked out on the CPU say
// nothing about where its pixels land.
bool custom_vertex_stage(const DrawCommand& command) {
    return command.material != nullptr && command.material->shader() != nullptr &&
           !command.material->shader()->vertex_source().empty();
}

}  // namespace

void DrawBatcher::Bounds::add(float x, float y) {
    // std::min and std::max would silently drop a NaN and leave a box that looks valid. Counting
    // the draw as covering everything keeps it in order instead.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        everywhere = true;
        return;
    }
    if (empty) {
        x0 = x1 = x;
        y0 = y1 = y;
        empty = false;
        return;
    }
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

// An empty box still holds zeros in its corners; adding them would stretch the union to the
// origin, so they are skipped. `everywhere` is carried over apart from the corners.
void DrawBatcher::Bounds::add(const Bounds& other) {
    everywhere = everywhere || other.everywhere;
    if (!other.empty) {
        add(other.x0, other.y0);
        add(other.x1, other.y1);
    }
}

bool DrawBatcher::Bounds::overlaps(const Bounds& other) const {
    if (everywhere || other.everywhere) {
        return true;
    }
    if (empty || other.empty) {
        return false;
    }
    // Boxes must come within the margin on both axes. With a margin of 2, a box ending at x = 10
    // touches one starting at 11 (11 < 12) but not one starting at 12.
    return x0 < other.x1 + TOUCH_MARGIN && other.x0 < x1 + TOUCH_MARGIN && y0 < other.y1 + TOUCH_MARGIN &&
           other.y0 < y1 + TOUCH_MARGIN;
}

// Says whether `command` can be drawn with the state of `group`. Instanced draws fail here, so
// each gets a group to itself, and clip rectangles matter only when clipping is on. The answer
// ignores what lies between the two; `build` checks that separately.
bool DrawBatcher::can_join(const DrawCommand& group, const DrawCommand& command) {
    if (group.type != DrawCommand::Type::TRIANGLES || command.type != DrawCommand::Type::TRIANGLES) {
        return false;
    }
    if (group.blend != command.blend || !Material::same_look(group.material.get(), command.material.get()) ||
        group.clip_enabled != command.clip_enabled ||
        (command.clip_enabled && !(group.clip == command.clip))) {
        return false;
    }
    // Plain shapes never sample, so they join any texture, as the list's own merging does.
    if (!group.texture || !command.texture) {
        return true;
    }
    // Two textured draws must agree on the filter too, since one call samples with a single
    // setting.
    return group.texture == command.texture && group.filter == command.filter;
}

bool DrawBatcher::group_overlaps(const Group& group, const Bounds& bounds) const {
    if (!group.bounds.overlaps(bounds)) {
        return false;
    }
    // Walks from the newest member to the oldest through `_previous_member`, which lets a group
    // grow without a list of its own.
    for (size_t member = group.last_member; member != NO_MEMBER; member = _previous_member[member]) {
        if (_bounds[member].overlaps(bounds)) {
            return true;
        }
    }
    return false;
}

DrawBatcher::Bounds DrawBatcher::bounds_of(const DrawList& list, const DrawCommand& command) {
    Bounds bounds;
    if (custom_vertex_stage(command)) {
        bounds.everywhere = true;
        return bounds;
    }
    if (command.type == DrawCommand::Type::TRIANGLES) {
        const std::vector<DrawVertex>& vertices = list.vertices();
        const std::vector<uint32_t>& indices = list.indices();
        // Clamped to the buffer, so a range that runs past its end is cut short rather than read
        // out of bounds.
        const size_t end =
            std::min<size_t>(indices.size(), size_t(command.index_offset) + command.index_count);
        for (size_t i = command.index_offset; i < end; ++i) {
            // With an index that names no vertex the extent is unknown, so the draw is treated as
            // covering the whole screen.
            if (indices[i] >= vertices.size()) {
                bounds.everywhere = true;
                return bounds;
            }
            const DrawVertex& v = vertices[indices[i]];
            bounds.add(v.x, v.y);
        }
    } else if (command.batch != nullptr) {
        const InstanceBatch& batch = *command.batch;
        const std::vector<float>& buffer = batch.buffer();
        const size_t stride = static_cast<size_t>(batch.stride());
        const double hx = batch.quad_size().x * 0.5;
        const double hy = batch.quad_size().y * 0.5;
        const Transform& t = command.transform;
        // Limited by the visible count and by the complete rows the buffer holds. A stride of 0
        // gives no rows and avoids dividing by zero.
        const size_t count = std::min(static_cast<size_t>(std::max(0, batch.visible_count())),
                                      stride > 0 ? buffer.size() / stride : 0);
        for (size_t k = 0; k < count; ++k) {
            const float* row = buffer.data() + k * stride;
            // Under rotation or skew, different corners can be the outermost, so all four are
            // transformed. A 10 by 10 quad with an identity row moved to (100, 50) covers 95..105
            // by 45..55 before the command's transform.
            for (const double cx : {-hx, hx}) {
                for (const double cy : {-hy, hy}) {
                    const Vector2 local(row[0] * cx + row[1] * cy + row[3],
                                        row[4] * cx + row[5] * cy + row[7]);
                    const Vector2 screen = t.xform(local);
                    bounds.add(static_cast<float>(screen.x), static_cast<float>(screen.y));
                }
            }
        }
    }
    // Boxes marked `everywhere` are left alone, as their corners hold no usable extent. A draw
    // that falls wholly outside its clip ends up empty, so it holds back no other command.
    if (command.clip_enabled && !bounds.everywhere && !bounds.empty) {
        // The scissor keeps every pixel inside the clip.
        const Rect& clip = command.clip;
        bounds.x0 = std::max(bounds.x0, static_cast<float>(clip.position.x) - TOUCH_MARGIN);
        bounds.y0 = std::max(bounds.y0, static_cast<float>(clip.position.y) - TOUCH_MARGIN);
        bounds.x1 = std::min(bounds.x1, static_cast<float>(clip.end().x) + TOUCH_MARGIN);
        bounds.y1 = std::min(bounds.y1, static_cast<float>(clip.end().y) + TOUCH_MARGIN);
        if (bounds.x0 > bounds.x1 || bounds.y0 > bounds.y1) {
            bounds.empty = true;
        }
    }
    return bounds;
}

// Tests whether the front call opens with a rectangle that a clear could reproduce: normal
// blending, no material and no clip. `_commands` must not be empty. `fill` is written only on
// success.
bool DrawBatcher::leading_fill(const DrawList& list, Fill& fill) const {
    const DrawCommand& first = _commands.front();
    if (first.type != DrawCommand::Type::TRIANGLES || first.index_count < 6 ||
        first.blend != BlendMode::NORMAL || first.material != nullptr || first.clip_enabled) {
        return false;
    }
    const std::vector<DrawVertex>& vertices = list.vertices();
    for (uint32_t k = 0; k < 6; ++k) {
        if (_indices[first.index_offset + k] >= vertices.size()) {
            return false;
        }
    }
    const DrawVertex& v0 = vertices[_indices[first.index_offset]];
    double x0 = v0.x, y0 = v0.y, x1 = v0.x, y1 = v0.y, covered = 0.0;
    for (uint32_t k = 0; k < 6; ++k) {
        const DrawVertex& v = vertices[_indices[first.index_offset + k]];
        // One opaque colour at all six corners means source-over simply replaces what is below; a
        // gradient, translucency or a component outside 0..1 rules the rectangle out.
        if (v.textured != 0.0f || v.a != 1.0f || v.r != v0.r || v.g != v0.g || v.b != v0.b || v.r < 0.0f ||
            v.r > 1.0f || v.g < 0.0f || v.g > 1.0f || v.b < 0.0f || v.b > 1.0f) {
            return false;
        }
        x0 = std::min<double>(x0, v.x);
        y0 = std::min<double>(y0, v.y);
        x1 = std::max<double>(x1, v.x);
        y1 = std::max<double>(y1, v.y);
    }
    for (uint32_t k = 0; k < 6; k += 3) {
        const DrawVertex& a = vertices[_indices[first.index_offset + k]];
        const DrawVertex& b = vertices[_indices[first.index_offset + k + 1]];
        const DrawVertex& c = vertices[_indices[first.index_offset + k + 2]];
        // Half the cross product of two edges is the triangle's area, and the absolute value makes
        // winding irrelevant. Computed in double to limit rounding at large coordinates.
        covered +=
            std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) *
            0.5;
    }
    // Two triangles that fill their bounding box exactly: an upright rectangle.
    const double box = (x1 - x0) * (y1 - y0);
    // The tolerance scales with the box, a millionth of its area, so large rectangles aren't
    // refused for float rounding. A box with no area is refused.
    if (box <= 0.0 || std::abs(covered - box) > box * 1e-6) {
        return false;
    }
    fill.rect = Rect(x0, y0, x1 - x0, y1 - y0);
    fill.colour = Color(v0.r, v0.g, v0.b, 1.0f);
    return true;
}

void DrawBatcher::take_leading_fills(const DrawList& list, const std::function<bool(const Rect&)>& clearable,
                                     std::vector<Fill>& fills) {
    fills.clear();
    Fill fill;
    // `clearable` is asked only about a recognised fill, and the first refusal ends the search, so
    // nothing is taken from beneath a draw that stays.
    while (!_commands.empty() && leading_fill(list, fill) && clearable(fill.rect)) {
        fills.push_back(fill);
        DrawCommand& first = _commands.front();
        // Moving the range on by six indices exposes the next rectangle of the same call. A call
        // used up this way stays at the front with a count of 0, which ends the loop, so later
        // calls aren't searched and callers can meet an empty call.
        first.index_offset += 6;
        first.index_count -= 6;
    }
}

// Scans triangle by triangle, keeping two marks: `kept_from`, where output not yet emitted begins,
// and `plain_from`, where the current plain stretch begins. With a minimum area of 100, an icon
// (indices 0..5), a 200 by 100 plain panel (6..11) and another icon (12..17) give three runs: 0 to
// 6 textured, 6 to 12 plain, 12 to 18 textured.
void DrawBatcher::plain_runs(const DrawList& list, const DrawCommand& command, double min_plain_area,
                             std::vector<Run>& runs) const {
    runs.clear();
    const std::vector<DrawVertex>& vertices = list.vertices();
    const uint32_t end = std::min<uint32_t>(static_cast<uint32_t>(_indices.size()),
                                            command.index_offset + command.index_count);
    const auto add = [&](uint32_t from, uint32_t to, bool plain, bool opaque) {
        // Happens when a plain stretch opens the call or follows nothing kept, and at the end when
        // the last run already reached it.
        if (from == to) {
            return;
        }
        if (!runs.empty() && runs.back().plain == plain && runs.back().opaque == opaque) {
            runs.back().index_count += to - from;
            return;
        }
        runs.push_back(Run{from, to - from, plain, opaque});
    };
    // Plain triangles since `plain_from`, the area they cover and whether all are opaque.
    uint32_t plain_from = command.index_offset;
    uint32_t kept_from = command.index_offset;
    double plain_area = 0.0;
    bool plain_opaque = true;
    const auto close_plain = [&](uint32_t at) {
        // A stretch below the minimum leaves `kept_from` where it is, so its triangles fall into
        // the next non-plain run. The totals restart either way.
        if (at > plain_from && plain_area >= min_plain_area) {
            add(kept_from, plain_from, false, false);
            add(plain_from, at, true, plain_opaque);
            kept_from = at;
        }
        plain_area = 0.0;
        plain_opaque = true;
    };
    uint32_t i = command.index_offset;
    for (; i + 2 < end; i += 3) {
        const uint32_t a = _indices[i];
        const uint32_t b = _indices[i + 1];
        const uint32_t c = _indices[i + 2];
        // A triangle with an unknown vertex counts as textured, which keeps it out of the plain
        // runs.
        const bool known = a < vertices.size() && b < vertices.size() && c < vertices.size();
        const bool plain = known && vertices[a].textured == 0.0f && vertices[b].textured == 0.0f &&
                           vertices[c].textured == 0.0f;
        if (!plain) {
            close_plain(i);
            plain_from = i + 3;
            continue;
        }
        const DrawVertex& va = vertices[a];
        const DrawVertex& vb = vertices[b];
        const DrawVertex& vc = vertices[c];
        plain_area += std::abs((double(vb.x) - va.x) * (double(vc.y) - va.y) -
                               (double(vc.x) - va.x) * (double(vb.y) - va.y)) *
                      0.5;
        plain_opaque = plain_opaque && va.a == 1.0f && vb.a == 1.0f && vc.a == 1.0f;
    }
    // Closes a plain stretch that reaches the end of the call. The final `add` then covers the
    // rest up to `end`, including one or two indices that make no full triangle.
    close_plain(i);
    add(kept_from, end, false, false);
}

void DrawBatcher::clear() {
    _groups.clear();
    _commands.clear();
}

// Works in three passes: assign each command to a group, lay out a range of `_indices` per group,
// then copy the indices and emit the calls. Groups are drawn in order of their first member, and
// members keep their recorded order.
void DrawBatcher::build(const DrawList& list) {
    const std::vector<DrawCommand>& recorded = list.commands();
    _groups.clear();
    _group_of.assign(recorded.size(), 0);
    _bounds.resize(recorded.size());
    _previous_member.assign(recorded.size(), NO_MEMBER);
    for (size_t i = 0; i < recorded.size(); ++i) {
        const DrawCommand& command = recorded[i];
        _bounds[i] = bounds_of(list, command);
        const Bounds& bounds = _bounds[i];
        size_t target = _groups.size();
        const size_t stop = _groups.size() > LOOKBACK ? _groups.size() - LOOKBACK : 0;
        // Searches from the newest group back. Take A and C with one texture and B with another,
        // recorded A, B, C: C joins A if it is clear of B, but if it touches B the search stops
        // and C opens its own group, staying on top.
        for (size_t j = _groups.size(); j-- > stop;) {
            Group& group = _groups[j];
            // Joining is tested before overlap because a command may cover the group it joins: it
            // is drawn after that group's earlier members. Only groups it would pass over have to
            // be clear of it.
            if (can_join(group.command, command)) {
                target = j;
                break;
            }
            if (group_overlaps(group, bounds)) {
                break;
            }
        }
        if (target == _groups.size()) {
            _groups.push_back(Group{command, bounds, i});
        } else {
            Group& group = _groups[target];
            group.bounds.add(bounds);
            _previous_member[i] = group.last_member;
            group.last_member = i;
            // A group of plain shapes takes the first texture that joins it; from then on a
            // different texture is refused.
            if (!group.command.texture && command.texture) {
                group.command.texture = command.texture;
                group.command.filter = command.filter;
            }
        }
        _group_of[i] = target;
    }

    // Each group's triangles in recorded order, the groups one after another.
    _starts.assign(_groups.size() + 1, 0);
    for (size_t i = 0; i < recorded.size(); ++i) {
        _starts[_group_of[i] + 1] +=
            recorded[i].type == DrawCommand::Type::TRIANGLES ? recorded[i].index_count : 0;
    }
    // Counts were stored one slot late, so a running sum turns them into start positions: groups
    // of 6 and 12 indices go from 0, 6, 12 to 0, 6, 18, the last being the total.
    for (size_t g = 0; g < _groups.size(); ++g) {
        _starts[g + 1] += _starts[g];
    }
    const std::vector<uint32_t>& source = list.indices();
    _indices.resize(_starts.back());
    // A write position per group, which begins at the group's start and moves on with each member
    // copied.
    _fill = _starts;
    for (size_t i = 0; i < recorded.size(); ++i) {
        const DrawCommand& command = recorded[i];
        if (command.type != DrawCommand::Type::TRIANGLES || command.index_count == 0) {
            continue;
        }
        const size_t from = std::min<size_t>(command.index_offset, source.size());
        const size_t to = std::min<size_t>(from + command.index_count, source.size());
        // Values are copied unchanged because they still refer to the list's own vertices.
        std::copy(source.begin() + static_cast<std::ptrdiff_t>(from),
                  source.begin() + static_cast<std::ptrdiff_t>(to),
                  _indices.begin() + static_cast<std::ptrdiff_t>(_fill[_group_of[i]]));
        _fill[_group_of[i]] += static_cast<uint32_t>(to - from);
    }
    _commands.clear();
    for (size_t g = 0; g < _groups.size(); ++g) {
        DrawCommand& command = _groups[g].command;
        if (command.type == DrawCommand::Type::TRIANGLES) {
            command.index_offset = _starts[g];
            // Taken from what was really copied, since ranges clamped to the source can be shorter
            // than recorded.
            command.index_count = _fill[g] - _starts[g];
        }
        // Moving empties the commands held in `_groups`, which aren't read again before the next
        // `build` clears them.
        _commands.push_back(std::move(command));
    }
}

}  // namespace eng
