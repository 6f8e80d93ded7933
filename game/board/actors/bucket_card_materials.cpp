/*
 * Hands out one material per distinct combination of shader id and twelve float values, so equal
 * requests share an object. The table holds weak references only: the callers' references keep a
 * material alive, and dead entries are swept when a new look is built or the live ones are
 * counted.
 */
#include "game/board/actors/bucket_card_materials.h"

#include <array>
#include <map>
#include <tuple>

namespace game {

namespace {

// Exact values: a look is a handful of constants, and a tint set by hand is its own look.
using LookKey = std::tuple<uint64_t, std::array<float, 12>>;

std::map<LookKey, std::weak_ptr<eng::Material>>& looks() {
    static std::map<LookKey, std::weak_ptr<eng::Material>> cache;
    return cache;
}

void forget_dropped() {
    auto& cache = looks();
    for (auto it = cache.begin(); it != cache.end();) {
        // `erase` already returns the following entry, so the iterator advances exactly once on
        // either path.
        it = it->second.expired() ? cache.erase(it) : std::next(it);
    }
}

}  // namespace

eng::MaterialRef BucketCardMaterials::get(const eng::ShaderRef& shader, double outline_px,
                                          eng::Color outline_color, eng::Color tint, double saturation,
                                          double brightness, double tint_strength) {
    if (!shader) {
        return nullptr;
    }
    const LookKey key{shader->id(),
                      {static_cast<float>(outline_px), outline_color.r, outline_color.g, outline_color.b,
                       outline_color.a, tint.r, tint.g, tint.b, tint.a, static_cast<float>(saturation),
                       static_cast<float>(brightness), static_cast<float>(tint_strength)}};
    auto& cache = looks();
    auto found = cache.find(key);
    if (found != cache.end()) {
        if (eng::MaterialRef alive = found->second.lock()) {
            return alive;
        }
    }
    // The sweep can erase the expired entry `found` points at, so `found` must not be used from
    // here on; the store below looks the key up afresh.
    forget_dropped();
    auto material = std::make_shared<eng::Material>(shader);
    material->set_uniform("outline_px", outline_px);
    material->set_uniform("outline_color", outline_color);
    material->set_uniform("tint", tint);
    material->set_uniform("saturation", saturation);
    material->set_uniform("brightness", brightness);
    material->set_uniform("tint_strength", tint_strength);
    cache[key] = material;
    return material;
}

size_t BucketCardMaterials::live_count() {
    forget_dropped();
    return looks().size();
}

}  // namespace game
