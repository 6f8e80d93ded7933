/*
 * Ends an effect: updates stop, `finished` goes out, and a node that is not recycled is queued for
 * freeing.
 */
#include "game/fx/world/framework/peg_vfx_effect.h"

namespace game {

void PegVfxEffect::finish() {
    set_update_enabled(false);
    // Copied before the emit, because a listener may free this node; after it, members are touched
    // only once `is_alive` has confirmed the id.
    const bool keep = recycle_on_finish;
    const eng::ObjectId self = id();
    finished.emit();
    if (!keep && eng::is_alive(self) && get_parent() != nullptr && !is_pending_free()) {
        free_later();
    }
}

}  // namespace game
