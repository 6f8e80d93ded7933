#include "game/fx/world/framework/vfx_random.h"

#include <random>

namespace game {

eng::Rng& VfxRandom::get() {
    static eng::Rng rng([] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }());
    return rng;
}

}  // namespace game
