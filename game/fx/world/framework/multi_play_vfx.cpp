/*
 * Funnels the four play operations into `_start`; the two that begin afresh drop the live plays
 * first, while the append forms leave them running.
 */
#include "game/fx/world/framework/multi_play_vfx.h"

namespace game {

void MultiPlayVfx::play(const eng::Dictionary& params) {
    _restart_for_play();
    _start(get_global_position(), params, {});
}

void MultiPlayVfx::play_with_completion(eng::Vector2 canvas_position, const eng::Dictionary& params,
                                        Completion completion) {
    // Has to come before `_start`, or the new play would be dropped with the old ones.
    _restart();
    _start(canvas_position, params, std::move(completion));
}

void MultiPlayVfx::append_play_with_completion(eng::Vector2 canvas_position, const eng::Dictionary& params,
                                               Completion completion) {
    _start(canvas_position, params, std::move(completion));
}

void MultiPlayVfx::append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) {
    _start(canvas_position, params, {});
}

}  // namespace game
