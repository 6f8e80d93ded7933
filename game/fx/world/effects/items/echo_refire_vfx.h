#pragma once

#include <array>
#include <vector>

#include "game/fx/world/effects/items/echo_refire_effect.h"
#include "game/fx/world/framework/vfx_slot_stack.h"

namespace game {

/// "ball.echo_refire" on the legacy backend: a burst of 24 blue and gold stars where a refire was
/// triggered, which weave and then spiral in onto the ball's drop point and burst there with a
/// glow. Every star (with four trail samples each, and the burst) is computed each frame and
/// handed to two instanced batches (sharp and soft stars) in one upload each when the batches'
/// buffers allow it. 0.4 s a play by default. Pooled by `VfxPool`.
class EchoRefireVfx : public EchoRefireEffect {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/fx/echo_refire_vfx";
    static constexpr int PARTICLE_COUNT = 24;
    static constexpr int TRAIL_SAMPLE_COUNT = 4;
    static constexpr int BURST_PARTICLE_COUNT = 16;
    static constexpr int STARS_PER_PLAY = PARTICLE_COUNT * (TRAIL_SAMPLE_COUNT + 1) + BURST_PARTICLE_COUNT;
    static constexpr double EXPLOSION_PHASE = 0.2;
    static constexpr double SPIRAL_PHASE = 0.38;
    static constexpr double BURST_PHASE = 0.82;
    static constexpr double EXPLOSION_SECONDS = 0.18;
    static constexpr double DEFAULT_GRAVITY = 180.0;
    static constexpr int STRIDE = 12;

    struct Particle {
        eng::Vector2 velocity;
        eng::Color color;
        double size = 18.0;
        double rotation = 0.0;
        double spin = 0.0;
        bool sharp = true;
        double delay = 0.0;
        double spiral_direction = 1.0;
        double spiral_turns = 1.5;
        double wiggle_phase = 0.0;
        double wiggle_amplitude = 20.0;
    };

    EchoRefireVfx();

    /// Where a particle of a play from `origin` to `target` stands at progress `q` (0..1).
    static eng::Vector2 flight_position(const Particle& particle, eng::Vector2 origin, eng::Vector2 target,
                                        double q);
    bool bulk_buffer_supported() const { return _bulk; }
    const eng::InstanceBatch& sharp_batch() const { return _sharp; }
    const eng::InstanceBatch& glow_batch() const { return _glow; }

    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    bool _claim(Play& play) override;
    void _release(Play& play) override;
    void _after_frame(double delta) override;
    void _clear_visuals() override;
    void _add_debug_metrics(eng::Dictionary& metrics) const override;

private:
    struct Star {
        eng::Vector2 position;
        double size;
        double rotation;
        eng::Color color;
    };
    void _rebuild();
    void _push(const Star& star, bool sharp, int& sharp_count, int& glow_count);
    bool _sizes_match() const;

    eng::InstanceBatch _sharp;
    eng::InstanceBatch _glow;
    std::vector<float> _sharp_buffer;
    std::vector<float> _glow_buffer;
    bool _bulk = false;
    bool _bulk_checked_after_frame = false;
    eng::TextureRef _sharp_texture;
    eng::TextureRef _glow_texture;
    eng::TextureRef _light_texture;
    VfxSlotStack _free;
    std::vector<std::array<Particle, PARTICLE_COUNT>> _particles;
};

}  // namespace game
