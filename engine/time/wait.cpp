#include "engine/time/wait.h"

#include "engine/time/tween.h"

namespace eng {

Wait::UntilAwaiter Wait::tween(const std::shared_ptr<Tween>& tween) {
    // A weak reference: the wait must not keep a killed tween's tracks (and their captures) alive.
    std::weak_ptr<Tween> weak = tween;
    return until([weak]() {
        const std::shared_ptr<Tween> locked = weak.lock();
        return !locked || !locked->is_valid();
    });
}

}  // namespace eng
