#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// Every score burst of the screen in one instanced batch: the score expressions' hit splashes
/// and gold bursts and the mega texts' bursts, handed over by FloatingTextLayer's
/// `emit_score_burst`. One slot is one particle; a particle's instance is written once when it
/// spawns and the shader animates it from the effect clock, so nothing but the clock moves per
/// frame. A child of FloatingTextLayer named "ScoreBurstShaderVfx"; shown with the shader backend.
class ScoreBurstShaderVfx : public eng::Node {
public:
    static constexpr int FULL_HIT_PARTICLES = 32;
    static constexpr int FULL_CRIT_PARTICLES = 48;
    static constexpr int FULL_GOLD_PARTICLES = 72;
    static constexpr int SIMPLIFIED_PARTICLES = 12;
    static constexpr double LOCAL_SPLASH_RATIO = 0.86;
    static constexpr double LOCAL_MIN_LIFETIME = 0.42;
    static constexpr double LOCAL_MAX_LIFETIME = 0.66;
    static constexpr double FAR_MIN_LIFETIME = 0.72;
    static constexpr double FAR_MAX_LIFETIME = 1.02;
    static constexpr double TIME_WRAP_SECONDS = 4.0;
    static constexpr double MAX_ENCODED_VELOCITY = 800.0;
    static constexpr double MAX_ENCODED_PARTICLE_SIZE = 64.0;
    static constexpr double MAX_ENCODED_LIFETIME = 1.5;
    static constexpr int TEXTURE_SIZE = 16;
    static constexpr double FREE_EXPIRY = -1000.0;
    static constexpr const char* SHADER_PATH = "fx/screen/score_burst";

    /// Reads the capacity and budget settings now.
    ScoreBurstShaderVfx();

    /// Spawns one burst at `position` (layer coordinates). Styles: "normal", "base", "crit",
    /// "negative"; `gold` takes the gold colours whatever the style.
    void emit_burst(eng::Vector2 position, const std::string& style, double intensity, bool gold,
                    eng::Vector2 spread, eng::Vector2 direction);
    /// Hides every live particle at once and leaves the batch idle.
    void clear_all();

    /// max(1, round(base × (0.72 + 0.46 × clamp(intensity, 0, 1)))), base 72 gold, 48 crit, 32 else.
    static int requested_count(const std::string& style, double intensity, bool gold);
    /// How many of `spawn_count` gold particles are glints.
    static int glint_count(int spawn_count) { return std::max(2, spawn_count / 18); }

    int particle_capacity() const { return _capacity; }
    int burst_budget() const { return _budget; }
    int active_count() const { return static_cast<int>(_active.size()); }
    int free_count() const { return static_cast<int>(_free.size()); }
    double clock() const { return _clock; }
    /// The number of particles the last `emit_burst` spawned.
    int last_spawn_count() const { return _last_spawn; }
    const eng::InstanceBatch& batch() const { return _batch; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;

private:
    void _write_hidden(int slot);
    void _return_expired();
    uint64_t _frame_number() const;

    int _capacity = FULL_GOLD_PARTICLES;
    int _budget = 32;
    eng::InstanceBatch _batch{true, true};
    std::vector<int> _free;
    std::vector<int> _active;
    std::vector<double> _expiry;
    double _clock = 0.0;
    uint64_t _budget_frame = UINT64_MAX;
    int _bursts_this_frame = 0;
    int _last_spawn = 0;
    eng::TextureRef _texture;
    eng::MaterialRef _material;
};

}  // namespace game
