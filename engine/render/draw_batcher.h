#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/draw_command.h"

namespace eng {

class DrawList;

/// Folds a recorded list's draw commands into fewer draw calls before the backend issues them.
/// The list only merges neighbours; a screen of many alike nodes (a ball and its trail, a bucket
/// and its label, nine buckets in a row) alternates textures and materials and so costs a call
/// per piece. A command moves back to an earlier one with the same state when nothing drawn in
/// between covers any of its pixels, so the picture stays exactly what the list order gives: only
/// draws that touch no common pixel change order.
///
/// Screen bounds come from the vertices (and instance placements); a draw whose vertex stage is
/// custom may put its pixels anywhere and so moves nothing past itself.
class DrawBatcher {
public:
    /// How far back a command looks for a partner; bounds the work on very long lists.
    static constexpr size_t LOOKBACK = 96;

    /// Builds the merged calls of `list`; valid until the next `build` or `clear`.
    void build(const DrawList& list);

    /// An upright opaque rectangle of one plain colour, in design pixels.
    struct Fill {
        Rect rect;
        Color colour;
    };
    /// Takes out of the merged calls the opaque plain rectangles they open with (a screen's
    /// backdrop, the panels laid on it), as long as `clearable` accepts each, and gives them in
    /// drawing order. A clear paints the same pixels for next to nothing, where a software
    /// rasteriser blends each of them.
    void take_leading_fills(const DrawList& list, const std::function<bool(const Rect&)>& clearable,
                            std::vector<Fill>& fills);

    /// A stretch of a merged call's triangles: `index_count` indices of `indices()` from
    /// `index_offset`, all plain shapes when `plain`, and all of them fully opaque as well when
    /// `opaque` (drawn over, they replace what is under them).
    struct Run {
        uint32_t index_offset = 0;
        uint32_t index_count = 0;
        bool plain = false;
        bool opaque = false;
    };
    /// Cuts a textured triangle call into the stretches to draw one after another: each stretch
    /// of plain triangles covering at least `min_plain_area` design pixels stands alone, so it
    /// can be drawn without sampling; smaller ones stay with the textured triangles beside them.
    /// A software rasteriser filters a texel for every pixel a sampling program covers, even one
    /// whose vertex says it is plain, and a backdrop panel merged with one icon pays for all of
    /// its pixels. The runs cover the call in order; one when nothing is worth cutting.
    void plain_runs(const DrawList& list, const DrawCommand& command, double min_plain_area,
                    std::vector<Run>& runs) const;

    /// Lets go of the calls (and the textures and materials they hold); keeps the memory.
    void clear();

    /// The merged calls in drawing order: triangle calls index `indices()`, instanced calls are
    /// copied as recorded.
    const std::vector<DrawCommand>& commands() const { return _commands; }
    const std::vector<uint32_t>& indices() const { return _indices; }

private:
    struct Bounds {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        bool empty = true;
        bool everywhere = false;

        void add(float x, float y);
        void add(const Bounds& other);
        bool overlaps(const Bounds& other) const;
    };
    struct Group {
        DrawCommand command;
        Bounds bounds;       // all members together: a quick miss
        size_t last_member;  // recorded command index; earlier ones through _previous_member
    };

    /// The first call's first two triangles as a fill, when they are one.
    bool leading_fill(const DrawList& list, Fill& fill) const;
    static bool can_join(const DrawCommand& group, const DrawCommand& command);
    /// Whether any member of `group` may share a pixel with `bounds`. Members are tested one by
    /// one: the union of a row of buckets spans the screen while each covers only its own.
    bool group_overlaps(const Group& group, const Bounds& bounds) const;
    static Bounds bounds_of(const DrawList& list, const DrawCommand& command);

    std::vector<Group> _groups;
    std::vector<size_t> _group_of;         // per recorded command
    std::vector<Bounds> _bounds;           // per recorded command
    std::vector<size_t> _previous_member;  // per recorded command, NO_MEMBER for a group's first
    std::vector<uint32_t> _starts;         // per group, first index in _indices (one past the end last)
    std::vector<uint32_t> _fill;
    std::vector<DrawCommand> _commands;
    std::vector<uint32_t> _indices;
};

}  // namespace eng
