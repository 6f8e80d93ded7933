#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/fx/world/framework/peg_vfx_effect.h"
#include "game/fx/world/framework/vfx_play_counters.h"
#include "game/fx/world/framework/vfx_slot_stack.h"

namespace game {

/// The textured pop of star-like pegs: one slot per hit in two instanced batches (a soft glow
/// under a bright flash), each instance written once when its hit lands and then animated by the
/// pop program from the effect clock. One node takes every concurrent hit of its scene (the
/// factory merges them in through `append_play_hit`) and stays live while any hit lives; the look
/// (texture, colours, spin) is that of the config applied last. Its clock runs for the node's
/// whole life. Pooled by `PegVfxFactory`.
class PegTexturePopVfx : public PegVfxEffect {
public:
    static constexpr const char* SCENE_PATH = "fx/peg_hit/peg_texture_pop_vfx";
    static constexpr const char* DEFAULT_CONFIG = "fx/peg_hit/star_pop.json";
    static constexpr const char* SHADER_PATH = "fx/world/peg_texture_pop";
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/peg_texture_pop_capacity";
    static constexpr float HIDDEN_START = -1000.0f;

    PegTexturePopVfx();

    void play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) override;
    bool has_append_play_hit() const override { return true; }
    void append_play_hit(eng::Vector2 canvas_position, eng::Vector2 direction, double velocity,
                         const eng::Dictionary& config) override;

    bool has_debug_metrics() const override { return true; }
    eng::Dictionary debug_metrics() const override;
    void reset_debug_metrics() override;

    int visual_capacity() const { return _capacity; }
    int live_hit_count() const { return static_cast<int>(_hits.size()); }
    double clock() const { return _clock; }
    const eng::InstanceBatch& glow_batch() const { return _glow; }
    const eng::InstanceBatch& flash_batch() const { return _flash; }
    const eng::TextureRef& texture() const { return _texture; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;

private:
    struct Hit {
        int slot = -1;
        double expiry = 0.0;
    };

    void _apply_config(const eng::Dictionary& config);
    void _hide(int slot);
    void _set_visible_count(int count);
    void _ensure_materials();

    int _capacity = 1024;
    eng::InstanceBatch _glow;
    eng::InstanceBatch _flash;
    eng::MaterialRef _glow_material;
    eng::MaterialRef _flash_material;
    eng::TextureRef _texture;
    VfxSlotStack _free;
    std::vector<Hit> _hits;
    double _clock = 0.0;
    const void* _applied_config = nullptr;
    double _lifetime = 0.42;
    double _spawn_radius = 15.0;
    double _max_radius = 54.0;
    int _visible = 0;
    VfxPlayCounters _counters;
    bool _default_loaded = false;
    eng::Dictionary _default_config;
};

}  // namespace game
