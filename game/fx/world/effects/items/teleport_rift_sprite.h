#pragma once

#include <string>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// The rift line of a teleport: its texture drawn centred on the node at its pixel size through
/// its material, whose "line_length" and "open_ratio" the rift's animation drives. Without a
/// material the plain texture is drawn; without a texture nothing. Owned by `TeleportRiftVfx`.
class TeleportRiftSprite : public eng::Node {
public:
    static constexpr int PLACEHOLDER_WIDTH = 320;
    static constexpr int PLACEHOLDER_HEIGHT = 160;
    static constexpr const char* LINE_LENGTH = "line_length";
    static constexpr const char* OPEN_RATIO = "open_ratio";

    explicit TeleportRiftSprite(std::string name = "RiftSprite");

    eng::TextureRef texture;
    eng::MaterialRef material;

    /// The opaque white 320 x 160 stand-in shared by every rift whose scene gives no picture:
    /// the program draws the line itself and only needs the quad.
    static eng::TextureRef placeholder_texture();

    /// Sets both parameters to `amount` (0..1); ignored without a material.
    void set_opening(double amount);
    /// A parameter's value; 0 when never set or without a material.
    double param(const std::string& name) const;

    void draw(eng::DrawList& list) override;
};

}  // namespace game
