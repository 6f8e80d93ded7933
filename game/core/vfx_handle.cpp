#include "game/core/vfx_handle.h"

namespace game {

void VfxHandle::complete(const eng::Dictionary& value) {
    if (completed) {
        return;
    }
    // Marked before emitting, so a listener that completes again (or reads the flag) sees the
    // first result as final.
    completed = true;
    result = value;
    finished.emit(result);
}

}  // namespace game
