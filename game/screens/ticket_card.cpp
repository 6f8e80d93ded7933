/*
 * Draws a ticket-shaped card of variable size from one picture and paints that picture in code.
 * `layout_for` splits the height into bands, `draw` stretches each band's middle column and adds
 * the dots between the bands' fixed parts, and the setters only store a value and request a
 * redraw. The picture's painter and the layout share the band constants, so a changed band height
 * affects both the artwork and how it is cut.
 */
#include "game/screens/ticket_card.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"

namespace game {

namespace {

constexpr int PICTURE_W = 600;
constexpr int PICTURE_H = 520;
constexpr double CORNER_RADIUS = 40.0;
// The notch must stay inside the picture rows cut as the notch band, 230 to 354. It is centred
// there and covers rows 258 to 326, so stretching the neighbouring bands never distorts it.
constexpr double NOTCH_CENTER_Y = 292.0;
constexpr double NOTCH_RADIUS = 34.0;
constexpr double BORDER = 5.0;

// Signed distance to a rounded rectangle's edge: negative inside, zero on the edge, positive
// outside. The box is shrunk by the radius, measured as a sharp-cornered box, and the radius is
// taken off at the end. The centre of the 600 x 520 picture with radius 40 gives -220 - 40 = -260,
// its distance to the top edge.
double rounded_rect_distance(double x, double y, double left, double top, double right, double bottom,
                             double radius) {
    const double cx = (left + right) * 0.5;
    const double cy = (top + bottom) * 0.5;
    const double hx = (right - left) * 0.5 - radius;
    const double hy = (bottom - top) * 0.5 - radius;
    const double qx = std::abs(x - cx) - hx;
    const double qy = std::abs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Callers may pass any coverage value, as it is clamped here. Alpha is interpolated explicitly, so
// the result does not depend on how `lerp` treats it.
eng::Color mix(eng::Color under, eng::Color over, double alpha) {
    const auto t = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    eng::Color out = under.lerp(over, t);
    out.a = under.a + (over.a - under.a) * t;
    return out;
}

}  // namespace

TicketCard::TicketCard() : eng::Widget("Card") {}

TicketCard::Layout TicketCard::layout_for(double height, double picture_height) {
    Layout layout;
    // The fixed bands take 85 + 124 + 77 = 286 rows, and the rest is shared 145 to 172 between the
    // two gaps. A card 920 tall has 634 spare: 290 go above the notch, which lands at 375, and 344
    // below it, from 499 to 843.
    const double free_height = std::max(height - TOP_H - NOTCH_H - BOTTOM_H, 0.0);
    const double upper = std::round(free_height * UPPER_GAP_H / (UPPER_GAP_H + LOWER_GAP_H));
    layout.notch_y = TOP_H + upper;
    layout.notch_bottom = layout.notch_y + NOTCH_H;
    layout.bottom_y = height - BOTTOM_H;
    const Band candidates[] = {
        {0.0, TOP_H, 0.0, TOP_H},
        {UPPER_STRETCH_Y, UPPER_STRETCH_H, TOP_H, layout.notch_y - TOP_H},
        {NOTCH_SRC_Y, NOTCH_H, layout.notch_y, NOTCH_H},
        {LOWER_STRETCH_Y, LOWER_STRETCH_H, layout.notch_bottom, layout.bottom_y - layout.notch_bottom},
        {picture_height - BOTTOM_H, BOTTOM_H, layout.bottom_y, height - layout.bottom_y},
    };
    for (const Band& band : candidates) {
        // On a card of 286 rows or fewer the upper stretch is zero and the lower one zero or
        // negative, so neither reaches the draw calls.
        if (band.card_h > 0.0) {
            layout.bands.push_back(band);
        }
    }
    return layout;
}

void TicketCard::set_texture(eng::TextureRef texture) {
    _texture = std::move(texture);
    request_redraw();
}

void TicketCard::set_dot_color(eng::Color color) {
    _dot_color = color;
    request_redraw();
}

void TicketCard::set_dot_radius(double radius) {
    _dot_radius = radius;
    request_redraw();
}

void TicketCard::on_resized() {
    request_redraw();
}

void TicketCard::draw(eng::DrawList& list) {
    // Without a picture the dots are left out too.
    if (!_texture) {
        return;
    }
    const double w = get_size().x;
    const double h = get_size().y;
    const double tw = _texture->width();
    const Layout layout = layout_for(h, _texture->height());
    for (const Band& band : layout.bands) {
        list.draw_texture_region(_texture, eng::Rect(0.0, band.card_y, SIDE_W, band.card_h),
                                 eng::Rect(0.0, band.source_y, SIDE_W, band.source_h));
        // The side columns keep their width and only the middle one stretches; a card no wider
        // than 192 has no middle to draw.
        if (w - 2.0 * SIDE_W > 0.0) {
            list.draw_texture_region(_texture, eng::Rect(SIDE_W, band.card_y, w - 2.0 * SIDE_W, band.card_h),
                                     eng::Rect(SIDE_W, band.source_y, tw - 2.0 * SIDE_W, band.source_h));
        }
        list.draw_texture_region(_texture, eng::Rect(w - SIDE_W, band.card_y, SIDE_W, band.card_h),
                                 eng::Rect(tw - SIDE_W, band.source_y, SIDE_W, band.source_h));
    }
    for (const double x : {DOT_SIDE_INSET, w - DOT_SIDE_INSET}) {
        // A dot is drawn only if it fits wholly above the notch band. On a card 603 tall the band
        // starts at 230, so dots of radius 3.5 sit at 100, 131, 162, 193 and 224.
        for (double y = FIRST_UPPER_DOT_Y; y + _dot_radius <= layout.notch_y; y += DOT_PERIOD) {
            list.draw_circle(eng::Vector2(x, y), _dot_radius, _dot_color);
        }
        for (double y = layout.notch_bottom + LOWER_DOT_START_OFFSET; y + _dot_radius <= layout.bottom_y;
             y += DOT_PERIOD) {
            list.draw_circle(eng::Vector2(x, y), _dot_radius, _dot_color);
        }
    }
}

namespace {

void paint_default_picture(eng::Texture& texture) {
    const eng::Color ink(0.12f, 0.09f, 0.07f, 1.0f);
    const eng::Color paper_top(1.0f, 0.97f, 0.89f, 1.0f);
    const eng::Color paper_bottom(0.96f, 0.90f, 0.77f, 1.0f);
    const eng::Color trim(0.85f, 0.58f, 0.16f, 1.0f);
    // The picture is symmetric about its middle column, and the distances below are exactly so,
    // so each pixel of the left half is also its mirror's on the right.
    static_assert(PICTURE_W % 2 == 0);
    for (int py = 0; py < PICTURE_H; ++py) {
        for (int px = 0; px < PICTURE_W / 2; ++px) {
            const double x = px + 0.5;
            const double y = py + 0.5;
            double shape = rounded_rect_distance(x, y, 0.0, 0.0, PICTURE_W, PICTURE_H, CORNER_RADIUS);
            const double left_notch = std::hypot(x, y - NOTCH_CENTER_Y) - NOTCH_RADIUS;
            const double right_notch = std::hypot(x - PICTURE_W, y - NOTCH_CENTER_Y) - NOTCH_RADIUS;
            // Taking the maximum with the negated circle distances cuts the notches out of the
            // paper, so the border and the edge fade below follow them as well.
            shape = std::max({shape, -left_notch, -right_notch});
            // Alpha is already zero from half a pixel outside the edge, so skipping these pixels
            // loses nothing visible.
            if (shape > 1.0) {
                continue;
            }
            // The card stretches and repeats its middle rows, so the paper's shading must be
            // flat there: a gradient through them shows as a seam at every band joint (the
            // notch band's above all). It only darkens within the top and bottom bands.
            constexpr double TOP_H = TicketCard::TOP_H;
            constexpr double BOTTOM_H = TicketCard::BOTTOM_H;
            const double shade = y < TOP_H ? 0.5 * y / TOP_H
                                 : y > PICTURE_H - BOTTOM_H
                                     ? 0.5 + 0.5 * (y - (PICTURE_H - BOTTOM_H)) / BOTTOM_H
                                     : 0.5;
            const eng::Color paper = paper_top.lerp(paper_bottom, static_cast<float>(shade));
            eng::Color color = paper;
            // Inner trim line, broken where the notches bite into the sides.
            const double inner =
                std::abs(rounded_rect_distance(x, y, 18.0, 18.0, PICTURE_W - 18.0, PICTURE_H - 18.0, 24.0));
            const bool near_notch = std::min(left_notch, right_notch) < 22.0;
            if (!near_notch) {
                // The trim is at full strength within 0.6 pixels of its line and fades out at 1.6.
                color = mix(color, trim, 1.6 - inner);
            }
            // Mixed in after the trim so the border lies on top: ink starts 5.5 pixels inside the
            // edge and is solid from 4.5.
            color = mix(color, ink, std::clamp(shape + BORDER + 0.5, 0.0, 1.0));
            // Softens the outline over one pixel: opaque half a pixel inside, half transparent on
            // the edge, clear half a pixel outside.
            color.a = static_cast<float>(std::clamp(0.5 - shape, 0.0, 1.0));
            texture.set_pixel(px, py, color);
            texture.set_pixel(PICTURE_W - 1 - px, py, color);
        }
    }
}

}  // namespace

eng::TextureRef TicketCard::make_default_texture() {
    // Painted when first drawn and shared by every card of the process: a headless run never
    // pays for the picture, and a window pays once, at its first start.
    static const eng::TextureRef picture =
        eng::PictureCache::painted("ticket_card", PICTURE_W, PICTURE_H, paint_default_picture);
    return picture;
}

}  // namespace game
