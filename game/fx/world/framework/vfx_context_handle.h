#pragma once

#include <memory>

#include "engine/core/object_id.h"
#include "engine/core/variant.h"

namespace game {

class GameContext;

/// What the effect pool puts under the params key "context": the run context itself cannot be a
/// dictionary value, so the pool keeps one of these holding it and injects its checked id; an
/// effect turns the value back into the context with `resolve`. Owned by its pool; an id kept
/// past the pool's life resolves to nothing.
class VfxContextHandle : public eng::Object {
public:
    explicit VfxContextHandle(std::shared_ptr<GameContext> context) : _context(std::move(context)) {}

    const std::shared_ptr<GameContext>& context() const { return _context; }
    /// The context named by a "context" param; null for no value or a handle that is gone.
    static std::shared_ptr<GameContext> resolve(const eng::Variant& value);

private:
    std::shared_ptr<GameContext> _context;
};

}  // namespace game
