#pragma once

#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace game {

/// The shader side of an instanced board effect whose program animates its instances: the
/// effect's own material over the program, and the effect clock, which starts at 0, grows only
/// by the frames in which the effect processes and is handed to the program as "current_time"
/// (and written by the effect into each slot as its start time). Batches are drawn additively
/// through the material. A value owned by its effect.
class VfxBatchProgram {
public:
    /// Makes the material over the program at `shader_path` unless it exists already; false when
    /// the program is missing (the effect then draws nothing).
    bool load(const std::string& shader_path);
    /// The clock moves on by `delta` and the program sees it.
    void advance(double delta);
    /// Sets a uniform when the material exists.
    void set(const std::string& name, double value);

    double clock() const { return _clock; }
    const eng::MaterialRef& material() const { return _material; }
    /// One instanced call of `batch` over `texture`, additive, through the material; nothing
    /// without a material. The list's own material and blend are restored after it.
    void draw(eng::DrawList& list, const eng::InstanceBatch& batch, const eng::TextureRef& texture) const;
    /// The same through any `material` (an effect with a material of its own per batch).
    static void draw_with(eng::DrawList& list, const eng::MaterialRef& material,
                          const eng::InstanceBatch& batch, const eng::TextureRef& texture);

private:
    eng::MaterialRef _material;
    double _clock = 0.0;
};

}  // namespace game
