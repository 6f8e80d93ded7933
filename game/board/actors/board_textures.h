#pragma once

#include <string>

#include "engine/render/texture.h"

namespace game {

/// Pictures the board's actors draw when the content gives them none, made once per process by
/// the engine's texture generator: the bucket card faces (yellow for a score of 0 or more,
/// purple below), the card outline and the divider bar. Shared; never changed after creation.
class BoardTextures {
public:
    static const eng::TextureRef& card_face(bool negative);
    static const eng::TextureRef& card_outline();
    static const eng::TextureRef& divider_bar();
    /// A shaded sphere for a ball item that ships no art, tinted from its catalogue id so every
    /// kind of ball still reads apart on the board. Made once per id.
    static eng::TextureRef fallback_ball(const std::string& catalog_id);
};

}  // namespace game
