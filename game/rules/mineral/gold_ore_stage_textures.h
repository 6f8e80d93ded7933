#pragma once

#include <string>

#include "engine/render/texture.h"

namespace game {

/// The gold ore's progress pictures, drawn in code once per process: a grey rock whose gold
/// veins spread with each stage. Content names them "gold_ore_stage_1" to "gold_ore_stage_4".
class GoldOreStageTextures {
public:
    static constexpr int STAGE_COUNT = 4;
    static constexpr int SIZE = 64;

    /// The picture of that name; null for a name that is no stage.
    static eng::TextureRef named(const std::string& name);
    /// Stage 1 .. STAGE_COUNT; null outside.
    static eng::TextureRef stage(int stage);
};

}  // namespace game
