#pragma once

#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "game/fx/world/effects/peg_hits/peg_hit_vfx_base.h"

namespace game {

/// A space peg's hit: staggered rings growing from the peg, each three concentric outlines (a
/// wide glow, a middle band and a thin line) that fade as they grow. Its built-in look (0.58 s,
/// 4 rings 0.1 s apart, 17 to 62 px) stands until a config supplies one. Each ring is one quad of
/// an instanced batch whose program draws the three bands, so a ripple costs one draw of a few
/// quads instead of thousands of outline triangles; without the program the rings are stroked.
/// Pooled by `PegVfxFactory`.
class PegSpaceRippleVfx : public PegHitVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/peg_hit/peg_space_ripple_vfx";
    static constexpr const char* DEFAULT_CONFIG = "fx/peg_hit/space_ripple.json";
    static constexpr const char* SHADER_PATH = "fx/world/space_ripple";

    PegSpaceRippleVfx();

    void play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) override;
    void draw(eng::DrawList& list) override;
    int ring_count() const { return _look.piece_count; }
    const eng::InstanceBatch& batch() const { return _batch; }

protected:
    void on_ready() override;

private:
    struct Ring {
        double radius = 0.0;
        double fade = 0.0;
        eng::Color color;
    };
    /// Ring `index` at the current clock; false while it has not started or has ended.
    bool _ring(int index, Ring& ring) const;
    void _stroke(eng::DrawList& list) const;

    PegHitVfxConfig _look;
    eng::InstanceBatch _batch{true, true};
    eng::MaterialRef _material;
};

}  // namespace game
