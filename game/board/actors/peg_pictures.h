#pragma once

#include <string>

#include "engine/render/texture.h"

namespace game {

/// The pictures of the shipped pegs, drawn in code: every kind is a disc the size of the peg's
/// body with an emblem of what it is (a coffee cup, bricks, an eye, a cut stone ...), so the
/// board and the cards tell pegs apart by more than colour. Stateless; `ItemPicture` caches.
class PegPictures {
public:
    PegPictures() = delete;

    /// `catalog_id`'s picture, `pixels` square. A kind without a drawing of its own (a test's
    /// made-up peg) gets a plain disc in a hue of its own.
    static eng::TextureRef draw(const std::string& catalog_id, int pixels);
    /// Whether `catalog_id` has a drawing of its own.
    static bool has_drawing(const std::string& catalog_id);
};

}  // namespace game
