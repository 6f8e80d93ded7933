#include "game/fx/world/framework/vfx_effect.h"

namespace game {

void VfxEffect::play_with_completion(eng::Vector2, const eng::Dictionary& params, Completion completion) {
    play(params);
    if (completion) {
        completion();
    }
}

void VfxEffect::append_play_with_completion(eng::Vector2, const eng::Dictionary&, Completion completion) {
    if (completion) {
        completion();
    }
}

void VfxEffect::append_play(eng::Vector2, const eng::Dictionary&) {}

void VfxEffect::finish() {
    set_update_enabled(false);
    // A listener may park or free us; decide on freeing from the flag as it stood before.
    const bool keep = recycle_on_finish;
    const eng::ObjectId self = id();
    finished.emit();
    if (!keep && eng::is_alive(self) && get_parent() != nullptr && !is_pending_free()) {
        free_later();
    }
}

}  // namespace game
