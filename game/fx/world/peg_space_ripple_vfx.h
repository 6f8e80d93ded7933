#pragma once

#include "game/fx/world/peg_hit_vfx_base.h"

namespace game {

/// A space peg's hit: staggered rings growing from the peg, each three concentric outlines (a
/// wide glow, a middle band and a thin line) that fade as they grow. Its built-in look (0.58 s,
/// 4 rings 0.1 s apart, 17 to 62 px) stands until a config supplies one. Pooled by
/// `PegVfxFactory`.
class PegSpaceRippleVfx : public PegHitVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/peg_hit/peg_space_ripple_vfx";
    static constexpr const char* DEFAULT_CONFIG = "fx/peg_hit/space_ripple.json";

    PegSpaceRippleVfx();

    void play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) override;
    void draw(eng::DrawList& list) override;
    int ring_count() const { return _look.piece_count; }

private:
    PegHitVfxConfig _look;
};

}  // namespace game
