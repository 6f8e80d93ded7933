#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace eng {

class InstanceBatch;

enum class BlendMode {
    NORMAL,    // source over, straight alpha
    ADD,       // colour times alpha added to the destination (glows, sparks)
    MULTIPLY,  // destination times source colour (shadows, tints)
};

/// One draw call as the backend sees it: a run of indexed triangles of a `DrawList`, or one
/// instanced batch, with the state they share. Batching merges consecutive triangle runs whose
/// state is equal, so the number of commands is the number of draw calls.
struct DrawCommand {
    enum class Type { TRIANGLES, INSTANCES };

    Type type = Type::TRIANGLES;
    TextureRef texture;  // null: plain shapes only
    TextureFilter filter = TextureFilter::LINEAR;
    BlendMode blend = BlendMode::NORMAL;
    MaterialRef material;  // null: the default program
    bool clip_enabled = false;
    Rect clip;  // screen space, design pixels
    // TRIANGLES: a range of the list's index buffer.
    uint32_t index_offset = 0;
    uint32_t index_count = 0;
    // INSTANCES: the batch (owned by its node, alive until submit), its placement and tint.
    const InstanceBatch* batch = nullptr;
    Transform transform;
    Color tint;
};

}  // namespace eng
