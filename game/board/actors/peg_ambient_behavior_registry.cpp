/*
 * Maps behaviour names to factories, so a peg's configuration can choose its ambient effect by
 * text. The shared registry is filled with the built-in behaviours on first use, and a peg then
 * asks it for a new behaviour built from its configuration.
 */
#include "game/board/actors/peg_ambient_behavior_registry.h"

#include "engine/core/log.h"
#include "game/board/actors/peg_ambient_glow.h"
#include "game/board/actors/peg_ambient_orbit.h"

namespace game {

PegAmbientBehaviorRegistry& PegAmbientBehaviorRegistry::instance() {
    // The language runs this initialiser once, so no caller gets the registry before the built-ins
    // are in.
    static PegAmbientBehaviorRegistry registry = [] {
        PegAmbientBehaviorRegistry made;
        register_builtin_behaviors(made);
        return made;
    }();
    return registry;
}

void PegAmbientBehaviorRegistry::register_builtin_behaviors(PegAmbientBehaviorRegistry& registry) {
    registry.register_behavior(GLOW,
                               [](const eng::Dictionary& config) -> std::unique_ptr<PegAmbientBehavior> {
                                   return std::make_unique<PegAmbientGlow>(config);
                               });
    registry.register_behavior(ORBIT,
                               [](const eng::Dictionary& config) -> std::unique_ptr<PegAmbientBehavior> {
                                   return std::make_unique<PegAmbientOrbit>(config);
                               });
}

bool PegAmbientBehaviorRegistry::register_behavior(const std::string& name, Factory factory) {
    // The first registration of a name stands; a duplicate, an empty name or an empty factory is
    // refused with a warning.
    if (name.empty() || !factory || has(name)) {
        eng::Log::warning("PegAmbientBehaviorRegistry", "cannot register behaviour " + name);
        return false;
    }
    _factories.emplace(name, std::move(factory));
    return true;
}

std::unique_ptr<PegAmbientBehavior> PegAmbientBehaviorRegistry::make(const std::string& name,
                                                                     const eng::Dictionary& config) const {
    auto found = _factories.find(name);
    if (found == _factories.end()) {
        // An unknown name is no error here; the peg logs the warning.
        return nullptr;
    }
    return found->second(config);
}

}  // namespace game
