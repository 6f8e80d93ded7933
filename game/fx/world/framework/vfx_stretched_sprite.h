#pragma once

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace game {

/// A texture stretched to `length` along `rotation` and `width` across it, centred on `centre`:
/// the streaked sparks of the blasts. Stateless.
class VfxStretchedSprite {
public:
    static void draw(eng::DrawList& list, const eng::TextureRef& texture, eng::Vector2 centre, double length,
                     double width, double rotation, eng::Color color);
};

}  // namespace game
