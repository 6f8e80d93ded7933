#include "game/board/actors/board_textures.h"

#include "engine/render/texture_generator.h"

namespace game {

const eng::TextureRef& BoardTextures::card_face(bool negative) {
    static const eng::TextureRef yellow = eng::TextureGenerator::gradient(
        32, 64, eng::Color(1.0f, 0.93f, 0.55f, 1.0f), eng::Color(0.98f, 0.74f, 0.2f, 1.0f), true);
    static const eng::TextureRef purple = eng::TextureGenerator::gradient(
        32, 64, eng::Color(0.7f, 0.5f, 0.95f, 1.0f), eng::Color(0.42f, 0.2f, 0.7f, 1.0f), true);
    return negative ? purple : yellow;
}

const eng::TextureRef& BoardTextures::card_outline() {
    static const eng::TextureRef outline = eng::TextureGenerator::solid(4, 4, eng::Color(0.05f, 0.05f, 0.07f, 1.0f));
    return outline;
}

const eng::TextureRef& BoardTextures::divider_bar() {
    static const eng::TextureRef bar = eng::TextureGenerator::gradient(
        8, 110, eng::Color(0.95f, 0.95f, 1.0f, 1.0f), eng::Color(0.7f, 0.72f, 0.8f, 1.0f), false);
    return bar;
}

}  // namespace game
