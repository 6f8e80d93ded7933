/*
 * Brings canvas positions into the layer's own space, spawns one child effect per request there
 * and reports its end through the caller's callback. Both requests create, place, connect and only
 * then play, so an effect that finishes inside play still reaches its listener.
 */
#include "game/fx/screen/overlay_effect_layer.h"

#include "game/fx/screen/coin_flip_effect.h"
#include "game/fx/screen/egg_shell_break_vfx.h"

namespace game {

OverlayEffectLayer::OverlayEffectLayer() : eng::Node("OverlayEffectLayer") {}

eng::Vector2 OverlayEffectLayer::_to_local(eng::Vector2 canvas_position) const {
    return get_global_transform().affine_inverse().xform(canvas_position);
}

eng::Vector2 OverlayEffectLayer::_to_canvas(eng::Vector2 local_position) const {
    return get_global_transform().xform(local_position);
}

void OverlayEffectLayer::play_coin_flip(double multiplier, eng::Vector2 canvas_position,
                                        std::function<void(eng::Vector2)> on_result) {
    auto* coin = make_child<CoinFlipEffect>();
    coin->set_position(_to_local(canvas_position));
    // The coin reports a point in the layer's space. It is converted when the coin finishes, so a
    // layer moved during the flip still yields the current canvas position.
    coin->finished.connect(id(), [this, on_result](double, eng::Vector2 local) {
        if (on_result) {
            on_result(_to_canvas(local));
        }
    });
    coin->play(multiplier);
}

void OverlayEffectLayer::play_egg_shell_break(eng::Vector2 canvas_position, const eng::Dictionary& params,
                                              std::function<void()> on_done) {
    auto* shell = make_child<EggShellBreakVfx>();
    shell->set_position(_to_local(canvas_position));
    shell->finished.connect(id(), [on_done] {
        if (on_done) {
            on_done();
        }
    });
    shell->play(params);
}

}  // namespace game
