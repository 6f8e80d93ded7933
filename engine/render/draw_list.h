#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/curve.h"
#include "engine/render/draw_command.h"
#include "engine/render/draw_vertex.h"
#include "engine/render/gradient.h"
#include "engine/render/text_run.h"

namespace eng {

class Font;
class InstanceBatch;

/// How `DrawList::draw_polyline` strokes a line. Gentle bends are mitred; corners sharper than
/// about 45 degrees (a trail at a bounce) are joined round, so the line never spikes.
struct LineStyle {
    double width = 2.0;
    Color color;                         // used when `gradient` is null
    const Curve* width_curve = nullptr;  // multiplies `width` along the length (0 at the start, 1 at the end)
    const Gradient* gradient = nullptr;  // colour along the length
    bool round_caps = false;
    bool closed = false;
    bool antialiased = true;  // a one-pixel feathered edge
};

/// The frame's drawing, recorded in order by every visible node and then submitted to a backend.
/// Geometry is transformed to screen space on the CPU as it is recorded, so the backend only
/// uploads and draws. Consecutive triangles that share texture, filter, blend, material and clip
/// merge into one command (one draw call); plain shapes join any textured command because they do
/// not sample its texture. Owned by the renderer, cleared at the start of every frame.
///
/// All positions and sizes are in the current transform's local space; colours are multiplied by
/// the current tint.
class DrawList {
public:
    DrawList();

    /// Drops everything recorded and resets the state; keeps the memory for the next frame.
    void clear();

    // ---- state -----------------------------------------------------------------------------
    void set_transform(const Transform& transform) { _transform = transform; }
    const Transform& transform() const { return _transform; }
    void set_tint(Color tint) { _tint = tint; }
    Color tint() const { return _tint; }
    void set_blend_mode(BlendMode blend) { _blend = blend; }
    BlendMode blend_mode() const { return _blend; }
    /// Four numbers every later vertex carries to the material's shader as `v_custom` (zero by
    /// default): a value of each draw that would otherwise need a material of its own, which would
    /// keep the draws in separate calls.
    void set_custom(Color custom) { _custom = custom; }
    Color custom() const { return _custom; }
    /// Null returns to the default program.
    void set_material(MaterialRef material) { _material = std::move(material); }
    const MaterialRef& material() const { return _material; }
    /// Overrides every texture's own filter until `clear_filter_override`.
    void set_filter_override(TextureFilter filter) {
        _filter_override = filter;
        _has_filter_override = true;
    }
    void clear_filter_override() { _has_filter_override = false; }
    /// Clips later drawing to `rect` (local space; its screen bounding box) within any enclosing clip.
    void push_clip(const Rect& rect);
    /// Clips to a rect already in screen space (the renderer's clipping ancestors).
    void push_screen_clip(const Rect& screen_rect);
    /// Unbalanced pops are ignored.
    void pop_clip();
    /// Drops every clip (between nodes, so a node that forgets to pop cannot clip the next).
    void reset_clips() { _clips.clear(); }
    bool is_clipping() const { return !_clips.empty(); }
    /// The current clip in screen space; meaningful only while `is_clipping()`.
    Rect clip_rect() const { return _clips.empty() ? Rect() : _clips.back(); }

    // ---- shapes ----------------------------------------------------------------------------
    /// Filled, or an outline of `width` when `filled` is false.
    void draw_rect(const Rect& rect, Color color, bool filled = true, double width = 1.0);
    /// A filled circle with an antialiased rim.
    void draw_circle(Vector2 center, double radius, Color color);
    /// An arc from `start_angle` to `end_angle` (radians, clockwise on screen) through
    /// `point_count` points; a span of a full turn or more draws a closed ring.
    void draw_arc(Vector2 center, double radius, double start_angle, double end_angle, int point_count,
                  Color color, double width = 1.0, bool antialiased = true);
    void draw_line(Vector2 from, Vector2 to, Color color, double width = 1.0, bool antialiased = true);
    /// Dashes of `dash` length with gaps of the same length.
    void draw_dashed_line(Vector2 from, Vector2 to, Color color, double width = 1.0, double dash = 4.0);
    void draw_polyline(std::span<const Vector2> points, const LineStyle& style);
    /// A polygon, convex or concave; `colors` holds one colour for all or one per point; `uvs`
    /// (0..1 texture coordinates) one per point, used only with a texture. A self-crossing outline
    /// draws nothing.
    void draw_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                      std::span<const Vector2> uvs = {}, const TextureRef& texture = nullptr);

    // ---- textures --------------------------------------------------------------------------
    /// The whole texture at its own size with its top-left corner at `position`.
    void draw_texture(const TextureRef& texture, Vector2 position, Color tint = Color());
    /// The whole texture stretched over `rect`.
    void draw_texture_rect(const TextureRef& texture, const Rect& rect, Color tint = Color());
    /// The part `source` (texture pixels) of the texture stretched over `rect`.
    void draw_texture_region(const TextureRef& texture, const Rect& rect, const Rect& source,
                             Color tint = Color());
    /// A nine-patch: the corners of `source` (texture pixels; the whole texture when its size is
    /// zero) keep their size, edges stretch along one axis, the centre along both. Margins are
    /// left, top, right, bottom in texture pixels and shrink evenly when `rect` is too small.
    void draw_nine_patch(const TextureRef& texture, const Rect& rect, const Rect& source, double margin_left,
                         double margin_top, double margin_right, double margin_bottom,
                         bool draw_center = true, Color tint = Color());

    // ---- text ------------------------------------------------------------------------------
    /// Draws a shaped run with the left end of its baseline at `baseline_origin`: outline glyphs
    /// first (when the run has an outline), then the fill, each glyph in its own colour when it has
    /// one. Glyph images are rasterised on first use, so this works headless too.
    void draw_text_run(const TextRun& run, Vector2 baseline_origin);
    /// Shapes and draws one line of `text`.
    void draw_string(Font* font, Vector2 baseline_origin, std::string_view text, Color color,
                     int outline_size = 0, Color outline_color = Color(0, 0, 0, 1));

    // ---- batches ---------------------------------------------------------------------------
    /// One instanced call of `batch` (its visible count) placed by the current transform, with the
    /// current tint, blend and material. The batch must live until the list is submitted.
    void draw_instances(const InstanceBatch& batch, const TextureRef& texture);
    /// Raw triangles in local space: positions, uvs and colours of `vertices` are used as given
    /// (colours still times tint), `indices` three per triangle into `vertices`.
    void draw_triangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                        const TextureRef& texture);

    // ---- what was recorded -----------------------------------------------------------------
    const std::vector<DrawCommand>& commands() const { return _commands; }
    const std::vector<DrawVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    size_t command_count() const { return _commands.size(); }

private:
    /// Opens or continues a triangle command for `texture` and returns the first new vertex index.
    uint32_t begin_triangles(const TextureRef& texture);
    void push_vertex(Vector2 local, Vector2 uv, Color color, bool textured);
    void push_index(uint32_t a, uint32_t b, uint32_t c);
    void push_quad(const Vector2 corners[4], const Vector2 uvs[4], Color color, bool textured);
    TextureFilter filter_for(const TextureRef& texture) const;
    /// The texture `texture` is drawn from: its page when it is on one (`at` its place there),
    /// else itself (`at` the whole of it).
    TextureRef drawn_texture(const TextureRef& texture, Rect& at) const;
    /// Screen pixels per local unit, for feathering and tessellation density.
    double local_scale() const;

    Transform _transform;
    Color _tint;
    Color _custom{0.0f, 0.0f, 0.0f, 0.0f};
    BlendMode _blend = BlendMode::NORMAL;
    MaterialRef _material;
    bool _has_filter_override = false;
    TextureFilter _filter_override = TextureFilter::LINEAR;
    std::vector<Rect> _clips;

    std::vector<DrawCommand> _commands;
    std::vector<DrawVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Vector2> _scratch_points;
};

}  // namespace eng
