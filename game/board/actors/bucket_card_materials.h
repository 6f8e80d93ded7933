#pragma once

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace game {

/// The graded card materials, one per look, shared by every bucket that shows it. A row of
/// buckets mostly shows one or two grades; with a material each, their cards and triangles batch
/// into a call per look instead of a call per bucket. Nobody writes a shared material's
/// uniforms: a bucket whose grade changes takes the material of its new look.
class BucketCardMaterials {
public:
    /// The material of `shader` with these values, made on first use and kept while any bucket
    /// holds it.
    static eng::MaterialRef get(const eng::ShaderRef& shader, double outline_px, eng::Color outline_color,
                                eng::Color tint, double saturation, double brightness, double tint_strength);
    /// Looks alive now (tests check that dropped looks are forgotten).
    static size_t live_count();
};

}  // namespace game
