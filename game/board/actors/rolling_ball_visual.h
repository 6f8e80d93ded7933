#pragma once

#include <string>

#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// A billiard ball whose number plate travels over the sphere as it rolls: the face texture
/// fills a square of 2.25 x `radius`, and the plate, while it faces the viewer, is drawn at the
/// projection of `surface_point`, shrunk toward the rim. A component for scenes; the board does
/// not drive it.
class RollingBallVisual : public eng::Node {
public:
    struct Vector3 {
        double x = 0.0;
        double y = 0.0;
        double z = 1.0;
    };

    /// Starts with the generated standard ball face and a plain ivory number plate, since no
    /// art ships for either.
    RollingBallVisual();

    double radius = 18.0;
    eng::TextureRef ball_texture;
    eng::TextureRef decal_texture;
    std::string label_text = "8";
    bool show_decal = true;
    /// Where the plate's centre sits on the sphere; z points at the viewer.
    Vector3 surface_point;
    double surface_spin = 0.0;
    /// Null uses the default theme's font (the game's sans face) at the label's size.
    eng::Font* label_font = nullptr;

    void set_visual_label(std::string value);
    void set_ball_texture(eng::TextureRef value);
    void set_decal_visible(bool value);
    void reset_roll();
    /// Rolls by a movement in pixels; shorter than 0.05 px changes nothing.
    void roll_by(eng::Vector2 movement);

    /// The plate faces the viewer (z above 0.02).
    bool plate_visible() const { return show_decal && surface_point.z > 0.02; }
    /// clamp(z, 0.12, 1).
    double plate_depth() const;
    /// The integer font size for the current label.
    int label_font_size() const;

    void draw(eng::DrawList& list) override;
};

}  // namespace game
