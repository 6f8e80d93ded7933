#pragma once

#include <string>

#include "engine/render/texture.h"

namespace game {

/// The pictures of the shipped relics, drawn in code: each relic is the object it is named
/// for (a flask, a compass, a horseshoe ...) on the medallion every relic shares, so a relic
/// slot reads as one at a glance and no two relics look alike. Stateless; `ItemPicture` caches.
class RelicPictures {
public:
    RelicPictures() = delete;

    /// `catalog_id`'s picture, `pixels` square. A relic without a drawing of its own (a test's
    /// made-up relic) gets the medallion with a gem in a hue of its own.
    static eng::TextureRef draw(const std::string& catalog_id, int pixels);
    static bool has_drawing(const std::string& catalog_id);
};

}  // namespace game
