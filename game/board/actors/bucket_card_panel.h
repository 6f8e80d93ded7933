#pragma once

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// One nine-patch layer of a bucket card (its outline or its face), `size` units large and
/// centred on the node. With a material the card shader grades it; without one (no shader could
/// be read) `color` carries a plain multiply of the same grade. Owned by the bucket's visual
/// container; the bucket sets every field.
class BucketCardPanel : public eng::Node {
public:
    explicit BucketCardPanel(std::string name) : eng::Node(std::move(name)) { set_update_enabled(false); }

    eng::TextureRef texture;
    eng::Vector2 size;
    /// Texture pixels kept unstretched on all four sides.
    double patch_margin = 14.0;
    eng::MaterialRef material;
    eng::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    void draw(eng::DrawList& list) override;
};

}  // namespace game
