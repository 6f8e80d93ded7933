#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// The one screen background shared by every top-level screen: a base tile over the whole
/// viewport, a lighter playfield channel 592 px wide whose left edge the current screen lines
/// up with its board column, and a picture in each side margin. The tiles and strips are made
/// in code, once per process and only when first drawn, unless a caller sets others; a missing
/// one draws nothing.
///
/// Owned by the scene controller for the whole process (its child, drawn in screen space behind
/// whatever screen is current). Main thread only.
class BoardBackground : public eng::Node {
public:
    static constexpr double PLAYFIELD_CHANNEL_WIDTH = 592.0;
    static constexpr double DEFAULT_PLAYFIELD_X = 64.0;
    static constexpr double DEFAULT_PLAYFIELD_BRIGHTNESS = 1.18;
    static constexpr double MIN_PLAYFIELD_BRIGHTNESS = 0.5;
    static constexpr double MAX_PLAYFIELD_BRIGHTNESS = 2.0;
    static constexpr const char* BACKGROUND_BASE_TILE =
        "assets/ui/board_theme_v1/slices/background_base_tile";
    static constexpr const char* PLAYFIELD_BASE_TILE = "assets/ui/board_theme_v1/slices/playfield_base_tile";
    static constexpr const char* LEFT_STRIP = "assets/ui/board_theme_v1/slices/background_left_full";
    static constexpr const char* RIGHT_STRIP = "assets/ui/board_theme_v1/slices/background_right_full";

    /// One textured quad of the background: where it goes (viewport pixels), which part of the
    /// texture it shows (texture pixels) and its tint.
    struct Quad {
        eng::TextureRef texture;
        eng::Rect rect;
        eng::Rect source;
        eng::Color tint;
    };

    /// Starts with the generated tiles and strips.
    BoardBackground();

    /// Left edge of the channel in viewport pixels; setting it redraws.
    void set_playfield_x(double x);
    double get_playfield_x() const { return _playfield_x; }
    /// The channel's tint, one factor on red, green and blue (above 1 brightens), kept in
    /// 0.5..2.0 on steps of 0.01; setting it redraws.
    void set_playfield_brightness(double brightness);
    double get_playfield_brightness() const { return _playfield_brightness; }
    /// Set before the node enters the tree: it then hides itself and draws nothing.
    bool editor_only = false;

    eng::TextureRef background_base_tile;
    eng::TextureRef playfield_base_tile;
    eng::TextureRef left_strip;
    eng::TextureRef right_strip;

    /// Every quad of the background for a viewport of `viewport_size`, in drawing order.
    std::vector<Quad> layout(eng::Vector2 viewport_size) const;
    /// Quads tiling `area` with `texture` at its own size from the top-left, the last row and
    /// column cut to what remains. Nothing for a null texture or an empty area.
    static std::vector<Quad> tile(const eng::TextureRef& texture, const eng::Rect& area, eng::Color tint);
    /// `picture` scaled by one factor to fit `margin` (width, height); a picture with a zero side
    /// keeps its own size.
    static eng::Vector2 fit_strip(eng::Vector2 picture, eng::Vector2 margin);
    /// The viewport size last drawn for (the stage's visible size).
    eng::Vector2 viewport_size() const;
    /// Redraws counted since the node was made (ready, size changes, field changes).
    int redraw_count() const { return _redraw_count; }

    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    void on_exit_tree() override;

private:
    void redraw();

    double _playfield_x = DEFAULT_PLAYFIELD_X;
    double _playfield_brightness = DEFAULT_PLAYFIELD_BRIGHTNESS;
    int _redraw_count = 0;
    bool _size_connected = false;
    eng::Connection _size_connection;
};

}  // namespace game
