/*
 * Holds one plain pointer, null until set; replacing it does not delete the old target.
 */
#include "engine/render/screen_shake_target.h"

namespace eng {

namespace {
ScreenShakeTarget* g_shared = nullptr;
}  // namespace

ScreenShakeTarget* ScreenShakeTarget::shared() {
    return g_shared;
}

void ScreenShakeTarget::set_shared(ScreenShakeTarget* target) {
    g_shared = target;
}

}  // namespace eng
