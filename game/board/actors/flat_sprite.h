#pragma once

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// A texture drawn centred on the node at its pixel size (the node's scale sizes it). The board's
/// actors use it for the flat ball picture, the ball border and shadow, peg pictures and bucket
/// triangles. With no texture it draws nothing.
class FlatSprite : public eng::Node {
public:
    explicit FlatSprite(std::string name = "Sprite") : eng::Node(std::move(name)) {
        set_update_enabled(false);
    }

    eng::TextureRef texture;
    eng::MaterialRef material;
    /// Above 0: a disc of this radius (in the sprite's space) stands in while there is no texture.
    double fallback_radius = 0.0;
    eng::Color fallback_color{0.85f, 0.78f, 0.35f, 1.0f};

    void set_texture(eng::TextureRef value) {
        texture = std::move(value);
        request_redraw();
    }
    /// The texture's longer side in pixels; 0 without a texture.
    double longest_side() const;

    void draw(eng::DrawList& list) override;
};

}  // namespace game
