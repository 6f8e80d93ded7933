/*
 * Times one effect with a single clock that _start sets to zero and update advances until the
 * lifetime ends it.
 */
#include "game/fx/world/framework/timed_vfx.h"

#include <algorithm>

namespace game {

TimedVfx::TimedVfx(std::string name) : VfxEffect(std::move(name)) {
    set_update_enabled(false);
}

double TimedVfx::progress() const {
    // A lifetime of zero counts as complete, which also avoids dividing by it.
    return _lifetime > 0.0 ? std::clamp(_elapsed / _lifetime, 0.0, 1.0) : 1.0;
}

void TimedVfx::_start(double lifetime) {
    _elapsed = 0.0;
    _lifetime = lifetime;
    _playing = true;
    set_update_enabled(true);
    request_redraw();
}

void TimedVfx::update(double delta) {
    _elapsed += delta;
    if (_elapsed >= _lifetime) {
        // Cleared before finish, so listeners already see the effect as stopped.
        _playing = false;
        request_redraw();
        finish();
        return;
    }
    _advance(delta);
    request_redraw();
}

}  // namespace game
