#include "game/fx/world/framework/vfx_random.h"

#include <random>

namespace game {

namespace {

// Any odd constant would do; it only keeps the effects' numbers from repeating the global
// generator's when both start from one test seed.
constexpr uint64_t EFFECT_STREAM = 0xd1b54a32d192ed03ULL;

}  // namespace

eng::Rng& VfxRandom::get() {
    static eng::Rng rng([] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }());
    return rng;
}

void VfxRandom::seed_for_run(uint64_t test_seed) {
    get().seed(test_seed ^ EFFECT_STREAM);
}

}  // namespace game
