/*
 * Draws a ball face with a numbered plate that slides over it as if fixed to a turning sphere.
 * `roll_by` turns a movement into a new `surface_point` and `surface_spin`, and `draw` projects
 * that point to place, shrink and spin the plate and its label together. Updates are off, so the
 * plate stays put until a caller passes in movement. The setters queue a redraw; writing the
 * public fields directly does not.
 */
#include "game/board/actors/rolling_ball_visual.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/utf8.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "game/board/actors/ball_pictures.h"

namespace game {

namespace {

/// The number plate: an ivory disc with a thin dark rim, drawn at the plate's size.
const eng::TextureRef& plate_texture() {
    // Built on the first call and shared by every ball after that.
    static const eng::TextureRef plate = [] {
        constexpr int S = 64;
        auto texture = std::make_shared<eng::Texture>(S, S);
        const double c = S * 0.5;
        for (int y = 0; y < S; ++y) {
            for (int x = 0; x < S; ++x) {
                const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
                // Fades the edge over one pixel: at d = 31.5 the cover is 0.5, and from d = 32 on
                // it is 0, which clears the corners.
                const double cover = std::clamp(c - 0.5 - d + 0.5, 0.0, 1.0);
                const bool rim = d > c - 4.0;
                const eng::Color col =
                    rim ? eng::Color(0.2f, 0.18f, 0.15f, 1.0f) : eng::Color(0.98f, 0.96f, 0.9f, 1.0f);
                texture->set_pixel(x, y, col.with_alpha(static_cast<float>(cover)));
            }
        }
        return texture;
    }();
    return plate;
}

}  // namespace

RollingBallVisual::RollingBallVisual() : eng::Node("RollingBallVisual") {
    set_update_enabled(false);
    static const eng::TextureRef standard = BallPictures::face("ball.standard", 64);
    ball_texture = standard;
    decal_texture = plate_texture();
}

void RollingBallVisual::set_visual_label(std::string value) {
    label_text = std::move(value);
    request_redraw();
}

void RollingBallVisual::set_ball_texture(eng::TextureRef value) {
    ball_texture = std::move(value);
    request_redraw();
}

void RollingBallVisual::set_decal_visible(bool value) {
    show_decal = value;
    request_redraw();
}

void RollingBallVisual::reset_roll() {
    // The default is (0, 0, 1): the plate is centred and faces the viewer.
    surface_point = Vector3{};
    surface_spin = 0.0;
    request_redraw();
}

void RollingBallVisual::roll_by(eng::Vector2 movement) {
    const double length = movement.length();
    // Shorter movements are dropped, not saved up; this also keeps the divisions by `length` below
    // away from zero.
    if (length < 0.05) {
        return;
    }
    // Rodrigues' rotation of the plate's point about the axis perpendicular to the movement.
    const double ax = -movement.y / length;
    const double ay = movement.x / length;
    // Rolling without slipping: with radius 18, moving (18, 0) turns the ball 1 radian and takes
    // the point from (0, 0, 1) to about (0.84, 0, 0.54).
    const double angle = length / radius;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Vector3 p = surface_point;
    const double dot = ax * p.x + ay * p.y;
    const Vector3 cross{ay * p.z, -ax * p.z, ax * p.y - ay * p.x};
    // The axis lies in the screen plane, so z has no `dot` term.
    Vector3 r{p.x * c + cross.x * s + ax * dot * (1.0 - c), p.y * c + cross.y * s + ay * dot * (1.0 - c),
              p.z * c + cross.z * s};
    // Renormalising keeps rounding errors from drifting the point off the unit sphere over many
    // rolls.
    const double n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (n > 0.0)
        r = {r.x / n, r.y / n, r.z / n};
    surface_point = r;
    surface_spin += (movement.x - 0.35 * movement.y) / radius;
    request_redraw();
}

double RollingBallVisual::plate_depth() const {
    // The plate is drawn from z = 0.02 up, so the floor of 0.12 holds its size while z is between
    // the two.
    return std::clamp(surface_point.z, 0.12, 1.0);
}

int RollingBallVisual::label_font_size() const {
    // Characters, not bytes: a two-character Chinese label is as wide as "12".
    const double chars = static_cast<double>(eng::Utf8::decode(label_text).size());
    // Radius 18 gives 9.72, cut to 9, for up to two characters; three give 7.72, raised to 8.
    return static_cast<int>(std::clamp(radius * 0.54 - std::max(chars - 2.0, 0.0) * 2.0, 8.0, 13.0));
}

void RollingBallVisual::draw(eng::DrawList& list) {
    const double side = 2.25 * radius;
    if (ball_texture) {
        list.draw_texture_rect(ball_texture, eng::Rect(-side / 2.0, -side / 2.0, side, side));
    }
    if (!plate_visible()) {
        return;
    }
    const double depth = plate_depth();
    const double plate = radius;
    // The factor 0.72 keeps the plate inside the ball: at radius 18 its centre moves at most 12.96
    // px out.
    const eng::Vector2 centre(surface_point.x * radius * 0.72, surface_point.y * radius * 0.72);
    const eng::Transform saved = list.transform();
    list.set_transform(saved * eng::Transform::from_parts(centre, surface_spin, {depth, depth}));
    if (decal_texture) {
        list.draw_texture_rect(decal_texture, eng::Rect(-plate / 2.0, -plate / 2.0, plate, plate));
    }
    const int size = label_font_size();
    eng::TextMetrics& metrics = eng::Theme::get_default().text_metrics();
    eng::Font* font = label_font != nullptr ? label_font : metrics.font(size, false);
    if (font != nullptr && !label_text.empty()) {
        double width = 0.0;
        double height = 0.0;
        if (label_font != nullptr) {
            width = font->measure(label_text);
            height = font->line_height();
        } else {
            for (char32_t cp : eng::Utf8::decode(label_text))
                width += metrics.advance(size, false, cp);
            height = metrics.line_height(size, false);
        }
        // "#050505": near black on the ivory plate.
        list.draw_string(font, {-width / 2.0, height * 0.34}, label_text,
                         eng::Color(0.02f, 0.02f, 0.02f, 1.0f));
    }
    // Put back so that whatever is drawn next does not inherit the plate's shift, spin and scale.
    list.set_transform(saved);
}

}  // namespace game
