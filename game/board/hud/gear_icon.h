#pragma once

#include "engine/render/texture.h"

namespace game {

/// The settings gear: six square teeth round a hub with a hole, in white so each button tints
/// it in its own ink. The home screen's settings button and the bottom bar's show this one
/// picture. Made once per process.
class GearIcon {
public:
    GearIcon() = delete;

    /// Drawn at twice the 40 px the buttons show it at, so it stays sharp when pressed and grown.
    static constexpr int PIXELS = 80;
    static const eng::TextureRef& texture();
};

}  // namespace game
