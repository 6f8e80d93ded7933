#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// One textured sprite of a board effect drawn through a material of its own: its texture is a
/// square `texture_size` px across at scale 1, centred on `position` of the effect's space,
/// turned by `rotation` and shown at `alpha`. Without a material it draws the plain texture, so
/// an effect whose program failed to load still shows its scale, turn and opacity. A value owned
/// by its effect.
class VfxShaderSprite {
public:
    eng::TextureRef texture;
    eng::MaterialRef material;
    eng::Vector2 position;
    double texture_size = 256.0;
    double scale = 1.0;
    double rotation = 0.0;
    double alpha = 1.0;
    eng::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool additive = false;
    /// When above 0, the picture shows nothing beyond this fraction of its half side from the
    /// centre, and the sprite covers only the octagon round that circle (fewer pixels through
    /// the material's program); 0 covers the whole square.
    double reach = 0.0;

    /// Sets a uniform when the sprite has a material; ignored otherwise.
    void set_param(const std::string& name, eng::Material::Uniform value);
    void set_param(const std::string& name, double value);
    void draw(eng::DrawList& list) const;
};

/// A node drawing one `VfxShaderSprite` in its own space, for an effect whose sprite keeps a draw
/// order of its own apart from the rest of the effect.
class VfxShaderSpriteNode : public eng::Node {
public:
    explicit VfxShaderSpriteNode(std::string name) : eng::Node(std::move(name)) { set_update_enabled(false); }

    VfxShaderSprite sprite;

    void draw(eng::DrawList& list) override { sprite.draw(list); }
};

}  // namespace game
