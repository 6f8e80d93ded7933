#pragma once

#include <string>

#include "engine/render/material.h"

namespace game {

/// The board effects' shader programs, read once from the content folder ("<path>.vert" when the
/// effect places its own quads, and "<path>.frag") and shared; every effect node gets a material
/// of its own over the shared program, so its uniforms ("current_time", colours) stay its own.
/// Main thread only.
class VfxShaders {
public:
    /// A new material over the program at the content path `path` (without extension); null
    /// when the program's fragment file is missing, and the effect then draws without it.
    static eng::MaterialRef make_material(const std::string& path);
};

}  // namespace game
