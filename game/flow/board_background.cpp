/*
 * Paints four pictures in code and lays them out as textured quads that cover the viewport. The
 * constructor takes its texture handles from one process-wide set. The setters and the stage's
 * size signal go through redraw, which counts and requests; draw later calls layout afresh with
 * the current viewport, so no geometry is kept between draws. Quad order is drawing order: the
 * base comes first, then the channel over it, then the side strips.
 */
#include "game/flow/board_background.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/stage.h"
#include "engine/ui/widget.h"

namespace game {

namespace {

// Large tiles keep the background to about a hundred quads a frame on a portrait screen.
constexpr int TILE_SIZE = 128;
// Equal to the default margins on a 720 wide screen: the channel runs from 64 to 64 + 592 = 656,
// which leaves 64 on the right as well.
constexpr int STRIP_WIDTH = 64;
constexpr int STRIP_HEIGHT = 1280;

uint32_t rgba(double r, double g, double b, double a = 1.0) {
    auto channel = [](double v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return (channel(r) << 24) | (channel(g) << 16) | (channel(b) << 8) | channel(a);
}

// The pictures are painted on first draw (and read back from the picture cache on later starts):
// a headless run never draws them, and every screen shares one set for the whole process.
struct GeneratedPictures {
    eng::TextureRef background_tile;
    eng::TextureRef playfield_tile;
    eng::TextureRef left_strip;
    eng::TextureRef right_strip;
};

// Deep violet felt with a faint diamond weave, seamless at the tile's edges.
void paint_background_tile(eng::Texture& texture) {
    for (int y = 0; y < TILE_SIZE; ++y) {
        for (int x = 0; x < TILE_SIZE; ++x) {
            // Each term is the distance to the middle of a 32 pixel diagonal band, so d is near 0
            // only where two diagonals cross, as at x = 16, y = 0. Adding TILE_SIZE keeps x - y
            // from going negative, where % would give a negative remainder; being a multiple of
            // 32, it leaves the pattern unchanged.
            const int d = std::abs((x + y) % 32 - 16) + std::abs((x - y + TILE_SIZE) % 32 - 16);
            const double weave = d <= 1 ? 0.025 : 0.0;
            const double grain = ((x * 7 + y * 13) % 5) * 0.002;
            texture.set_pixel(x, y,
                              rgba(0.11 + weave + grain, 0.08 + weave + grain, 0.16 + weave * 1.5 + grain));
        }
    }
}

// The channel the balls fall through: a cooler, lighter slate with a soft dot grid.
void paint_playfield_tile(eng::Texture& texture) {
    for (int y = 0; y < TILE_SIZE; ++y) {
        for (int x = 0; x < TILE_SIZE; ++x) {
            // The centre lies between pixels 15 and 16 of each 32 pixel cell, which keeps the dot
            // symmetric. The 1.6 radius takes in offsets (0.5, 0.5) and (0.5, 1.5), the latter at
            // 1.58, but not (1.5, 1.5) at 2.12: twelve pixels in all.
            const double dx = (x % 32) - 15.5;
            const double dy = (y % 32) - 15.5;
            const double dot = std::hypot(dx, dy) < 1.6 ? 0.03 : 0.0;
            texture.set_pixel(x, y, rgba(0.15 + dot, 0.16 + dot, 0.24 + dot));
        }
    }
}

// A side margin: a dark column with a row of brass studs, mirrored for the right side. As
// tall as the design height and as wide as its margin, so at 720 x 1280 it fills the margin.
constexpr int STUD_PERIOD = 128;

void paint_strip(eng::Texture& texture, bool left) {
    // The studs repeat every STUD_PERIOD rows and nothing else changes down the strip, so the
    // first period is worked out and copied down.
    static_assert(STRIP_HEIGHT % STUD_PERIOD == 0);
    for (int y = 0; y < STUD_PERIOD; ++y) {
        for (int x = 0; x < STRIP_WIDTH; ++x) {
            // 0 at the outer screen edge, 1 where the margin meets the channel.
            const double inward = left ? x / double(STRIP_WIDTH - 1) : 1.0 - x / double(STRIP_WIDTH - 1);
            const double shade = 0.06 + 0.04 * inward;
            // Measured from the outer edge on both sides, so the right strip is an exact mirror:
            // the stud's centre is at x = 32 on the left and x = 31 on the right.
            const double sx = (left ? x : STRIP_WIDTH - 1 - x) - STRIP_WIDTH * 0.5;
            const double sy = (y % STUD_PERIOD) - 64.0;
            const double stud = std::hypot(sx, sy);
            if (stud < 5.0) {
                // Lit from the upper outer corner: at sx = sy = -3 the factor is about 0.96, at sx
                // = sy = 3 about 0.54.
                const double light = 0.75 + 0.25 * (-(sx + sy) / 7.0);
                texture.set_pixel(x, y, rgba(0.55 * light, 0.42 * light, 0.22 * light));
            } else if (stud < 6.5) {
                // A dark ring 1.5 pixels wide sets the stud off from the column.
                texture.set_pixel(x, y, rgba(0.03, 0.02, 0.05));
            } else {
                texture.set_pixel(x, y, rgba(shade, shade * 0.8, shade * 1.5));
            }
        }
    }
    // The source is the texture's own first 128 rows. Copies start at row 128, so the nine blits
    // never write over what they read.
    const uint8_t* period = texture.pixels().data();
    for (int y = STUD_PERIOD; y < STRIP_HEIGHT; y += STUD_PERIOD) {
        texture.blit(0, y, STRIP_WIDTH, STUD_PERIOD, period, STRIP_WIDTH * 4);
    }
}

// The static is filled on the first call, and each later background copies the same handles.
const GeneratedPictures& generated_pictures() {
    static const GeneratedPictures pictures{
        eng::PictureCache::painted("background_tile", TILE_SIZE, TILE_SIZE, paint_background_tile),
        eng::PictureCache::painted("playfield_tile", TILE_SIZE, TILE_SIZE, paint_playfield_tile),
        eng::PictureCache::painted("left_strip", STRIP_WIDTH, STRIP_HEIGHT,
                                   [](eng::Texture& t) { paint_strip(t, true); }),
        eng::PictureCache::painted("right_strip", STRIP_WIDTH, STRIP_HEIGHT,
                                   [](eng::Texture& t) { paint_strip(t, false); }),
    };
    return pictures;
}

// Accepts a null texture, so tile can measure before it tests the handle.
eng::Vector2 texture_size(const eng::TextureRef& texture) {
    return texture ? texture->size() : eng::Vector2();
}

}  // namespace

BoardBackground::BoardBackground() : eng::Node("BoardBackground") {
    const GeneratedPictures& pictures = generated_pictures();
    // These are public fields: assigning another texture to one later does not request a redraw by
    // itself.
    background_base_tile = pictures.background_tile;
    playfield_base_tile = pictures.playfield_tile;
    left_strip = pictures.left_strip;
    right_strip = pictures.right_strip;
    set_top_level(true);
}

void BoardBackground::set_playfield_x(double x) {
    _playfield_x = x;
    redraw();
}

void BoardBackground::set_playfield_brightness(double brightness) {
    const double clamped = std::clamp(brightness, MIN_PLAYFIELD_BRIGHTNESS, MAX_PLAYFIELD_BRIGHTNESS);
    // Rounding comes after clamping and cannot leave the range, since both limits are whole
    // hundredths. 1.184 becomes 1.18, and 3.0 becomes 2.0.
    _playfield_brightness = std::round(clamped * 100.0) / 100.0;
    redraw();
}

void BoardBackground::redraw() {
    if (editor_only) {
        return;
    }
    // Counts requests rather than drawn frames, so two setter calls before one draw add two.
    ++_redraw_count;
    request_redraw();
}

void BoardBackground::on_ready() {
    if (editor_only) {
        hide();
        return;
    }
    if (eng::Stage* stage = get_stage()) {
        // The callback captures this, so the connection has to be cut when the node leaves the
        // tree; the flag records that there is one to cut.
        _size_connection = stage->size_changed.connect(id(), [this] { redraw(); });
        _size_connected = true;
    }
    redraw();
}

void BoardBackground::on_exit_tree() {
    if (_size_connected) {
        if (eng::Stage* stage = get_stage()) {
            stage->size_changed.disconnect(_size_connection);
        }
        // Cleared even when the stage is already gone, so a further exit does not try to
        // disconnect again.
        _size_connected = false;
    }
}

eng::Vector2 BoardBackground::viewport_size() const {
    if (eng::Stage* stage = get_stage()) {
        return stage->get_visible_size();
    }
    return eng::Widget::viewport_size();
}

std::vector<BoardBackground::Quad> BoardBackground::tile(const eng::TextureRef& texture,
                                                         const eng::Rect& area, eng::Color tint) {
    std::vector<Quad> quads;
    const eng::Vector2 size = texture_size(texture);
    // The size test also guards the loops below: with a zero step they would never reach the far
    // edge.
    if (!texture || size.x <= 0.0 || size.y <= 0.0 || area.size.x <= 0.0 || area.size.y <= 0.0) {
        return quads;
    }
    const double right = area.position.x + area.size.x;
    const double bottom = area.position.y + area.size.y;
    for (double y = area.position.y; y < bottom; y += size.y) {
        // Edge tiles are cut, not squeezed, because the source rectangle shrinks with the target.
        // With 128 pixel tiles, a 720 x 1280 viewport takes 6 columns, the last 80 wide, and 10
        // rows.
        const double h = std::min(size.y, bottom - y);
        for (double x = area.position.x; x < right; x += size.x) {
            const double w = std::min(size.x, right - x);
            quads.push_back({texture, eng::Rect(x, y, w, h), eng::Rect(0, 0, w, h), tint});
        }
    }
    return quads;
}

eng::Vector2 BoardBackground::fit_strip(eng::Vector2 picture, eng::Vector2 margin) {
    if (picture.x <= 0.0 || picture.y <= 0.0) {
        return picture;
    }
    // The smaller ratio wins, so the picture keeps its proportions and overflows neither side. A
    // 64 x 1280 picture in a 64 x 1600 margin gets min(1, 1.25) = 1 and stays at its own size.
    const double scale = std::min(margin.x / picture.x, margin.y / picture.y);
    return picture * scale;
}

std::vector<BoardBackground::Quad> BoardBackground::layout(eng::Vector2 viewport) const {
    std::vector<Quad> quads =
        tile(background_base_tile, eng::Rect(0, 0, viewport.x, viewport.y), eng::Color());
    const float b = static_cast<float>(_playfield_brightness);
    std::vector<Quad> channel =
        tile(playfield_base_tile, eng::Rect(_playfield_x, 0, PLAYFIELD_CHANNEL_WIDTH, viewport.y),
             eng::Color(b, b, b, 1.0f));
    quads.insert(quads.end(), channel.begin(), channel.end());

    auto strip = [&](const eng::TextureRef& picture, double margin_width, bool flush_right) {
        if (!picture || margin_width <= 0.0) {
            return;
        }
        const eng::Vector2 own = texture_size(picture);
        const eng::Vector2 fitted = fit_strip(own, eng::Vector2(margin_width, viewport.y));
        // A picture narrower than its margin stays against the outer screen edge, leaving the gap
        // beside the channel. Vertically it is centred: 1280 in a height of 1600 starts at 160.
        const double x = flush_right ? viewport.x - fitted.x : 0.0;
        const double y = (viewport.y - fitted.y) * 0.5;
        quads.push_back(
            {picture, eng::Rect(x, y, fitted.x, fitted.y), eng::Rect(eng::Vector2(), own), eng::Color()});
    };
    // A channel that starts at or beyond a screen edge leaves no margin there; the width is then
    // held at 0 and that strip is skipped.
    strip(left_strip, std::max(_playfield_x, 0.0), false);
    strip(right_strip, std::max(viewport.x - (_playfield_x + PLAYFIELD_CHANNEL_WIDTH), 0.0), true);
    return quads;
}

void BoardBackground::draw(eng::DrawList& list) {
    if (editor_only) {
        return;
    }
    for (const Quad& quad : layout(viewport_size())) {
        list.draw_texture_region(quad.texture, quad.rect, quad.source, quad.tint);
    }
}

}  // namespace game
