#pragma once

#include <array>

#include "engine/render/texture.h"
#include "game/fx/world/framework/vfx_effect.h"

namespace game {

/// "ball.bomb_explosion": a nine-frame pixel blast where a bomb ball hits, sized so that a frame
/// spans the blast's diameter ("radius", 120 px by default), fading over its last 28 % and gone
/// after 0.42 s; each play asks the run for a screen shake (8, 0.3). Stands at the request's
/// canvas position; one node per request. Pooled by `VfxPool`.
class BombExplosionVfx : public VfxEffect {
public:
    static constexpr const char* SCENE_PATH = "items/balls/bomb_ball/bomb_explosion_vfx";
    static constexpr double BASE_FRAME_SIZE = 96.0;
    static constexpr double DEFAULT_RADIUS = 120.0;
    static constexpr double LIFETIME_SECONDS = 0.42;
    static constexpr int FRAME_COUNT = 9;
    static constexpr double FADE_FROM = 0.72;
    static constexpr double SHAKE_AMPLITUDE = 8.0;
    static constexpr double SHAKE_DURATION = 0.3;

    BombExplosionVfx();

    /// The flipbook, items/balls/bomb_ball/vfx/bomb_explosion/frame0000 to frame0008, made once.
    static const std::array<eng::TextureRef, FRAME_COUNT>& frames();

    void play(const eng::Dictionary& params) override;
    void update(double delta) override;
    void draw(eng::DrawList& list) override;

    int frame() const { return _frame; }
    double sprite_scale() const { return _scale; }
    double sprite_alpha() const { return _alpha; }

private:
    double _elapsed = 0.0;
    double _scale = 1.0;
    double _alpha = 1.0;
    int _frame = 0;
};

}  // namespace game
