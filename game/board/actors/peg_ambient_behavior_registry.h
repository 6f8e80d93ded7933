#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/board/actors/peg_ambient_behavior.h"

namespace game {

/// The ambient peg behaviours by name: a peg item's ambient configuration that gives no scene
/// names one in "vfx_script", and the slot makes it here with the configuration (which also
/// carries the behaviour's tunables). Registered explicitly; `instance()` starts with the
/// board's own behaviours ("peg_ambient.glow", "peg_ambient.orbit"). Main thread only.
class PegAmbientBehaviorRegistry {
public:
    using Factory = std::function<std::unique_ptr<PegAmbientBehavior>(const eng::Dictionary& config)>;

    static constexpr const char* GLOW = "peg_ambient.glow";
    static constexpr const char* ORBIT = "peg_ambient.orbit";

    /// The process registry, holding the built-in behaviours.
    static PegAmbientBehaviorRegistry& instance();
    /// Adds the board's own behaviours to `registry`.
    static void register_builtin_behaviors(PegAmbientBehaviorRegistry& registry);

    /// False, with "PegAmbientBehaviorRegistry: cannot register behaviour <name>", for an empty
    /// name, a missing factory or a name already taken.
    bool register_behavior(const std::string& name, Factory factory);
    bool has(const std::string& name) const { return _factories.count(name) > 0; }
    /// Null for an unknown name or a factory that makes nothing; the caller logs.
    std::unique_ptr<PegAmbientBehavior> make(const std::string& name, const eng::Dictionary& config) const;

private:
    std::map<std::string, Factory> _factories;
};

}  // namespace game
