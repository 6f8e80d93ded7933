#pragma once

#include <string>

#include "engine/render/texture.h"

namespace game {

/// The orange peg's pictures, drawn in code: "orange_slices_N" (N from 1 to 4) is an orange seen
/// from above with N of its four slices left. Made once per name and shared.
class OrangeSliceTextures {
public:
    static constexpr const char* NAME_PREFIX = "orange_slices_";

    /// The picture of that name; null for any other name.
    static eng::TextureRef get(const std::string& name);
};

}  // namespace game
