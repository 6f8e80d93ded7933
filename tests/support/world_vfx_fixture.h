#pragma once

#include <string>

#include "engine/core/paths.h"
#include "game/core/vfx_handle.h"
#include "game/fx/world/effects/register_world_vfx_scenes.h"
#include "game/fx/world/framework/vfx_pool.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "tests/support/feedback_fixture.h"

namespace test {

/// A real world effect layer with every built effect registered, bound to a fresh context on
/// the virtual clock, with its automatic prewarm already drained. Requests go through the bus as
/// the board sends them.
class WorldVfxFixture : public FeedbackFixture {
public:
    WorldVfxFixture() {
        eng::Paths::set_content_dir(BRIMWOLD_SOURCE_DIR "/content");
        game::register_world_vfx_scenes(stage.scenes());
    }
    ~WorldVfxFixture() { eng::Paths::reset(); }

    /// Makes and binds the layer and drains its prewarm (one node per frame).
    game::WorldVfxLayer& layer() {
        if (_layer == nullptr) {
            _layer = stage.get_root()->make_child<game::WorldVfxLayer>();
            _layer->bind(context);
            frames(24);
        }
        return *_layer;
    }
    game::VfxHandleRef request(const std::string& id, eng::Vector2 at, const eng::Dictionary& params = {}) {
        layer();
        return bus().emit_vfx(id, at, params, true);
    }
    /// Seconds of 1/60 s frames until `handle` completes; -1 when it has not after 3 s.
    double seconds_to_complete(const game::VfxHandleRef& handle) {
        for (int frame = 0; frame <= 180; ++frame) {
            if (handle->completed) {
                return frame / 60.0;
            }
            frames(1);
        }
        return -1.0;
    }
    /// The running (or else parked) effect node of `id`, cast to `Effect`.
    template <class Effect>
    Effect* node_of(const std::string& id) {
        const game::VfxEntry* entry = layer().ensure_pool()->find_entry(id);
        if (entry == nullptr) {
            return nullptr;
        }
        for (const auto* list : {&entry->active_nodes, &entry->pooled_nodes}) {
            for (eng::ObjectId node : *list) {
                if (auto* effect = eng::object_cast<Effect>(node)) {
                    return effect;
                }
            }
        }
        return nullptr;
    }
    static std::string reason(const game::VfxHandleRef& handle) {
        return handle && handle->completed ? handle->result.get("reason", "").as_string() : "<pending>";
    }

private:
    game::WorldVfxLayer* _layer = nullptr;
};

}  // namespace test
