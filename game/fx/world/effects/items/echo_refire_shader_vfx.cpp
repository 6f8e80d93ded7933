/*
 * Writes a play's stars once into two instance batches and leaves their motion to the shader
 * program, which works from its own clock. A slot number popped from the free stack picks one
 * fixed block in each batch, so claiming a slot overwrites whatever its previous holder left
 * there. Every instance is stamped with the clock at the time of the claim, and drawing submits
 * both batches whole while a play is alive.
 */
#include "game/fx/world/effects/items/echo_refire_shader_vfx.h"

#include <cmath>

#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

EchoRefireShaderVfx::EchoRefireShaderVfx()
    : EchoRefireEffect("EchoRefireShaderVfx", "shader", 0.55), _sharp(true, true), _glow(true, true) {
    // A slot takes 16 * 5 + 10 + 1 = 91 sharp and 8 * 5 + 6 + 2 = 48 soft instances, so a capacity
    // of 16 gives 1456 and 768.
    _sharp.set_instance_count(_capacity * SHARP_INSTANCES_PER_ENTRY);
    _glow.set_instance_count(_capacity * GLOW_INSTANCES_PER_ENTRY);
    for (eng::InstanceBatch* batch : {&_sharp, &_glow}) {
        batch->set_quad_size(eng::Vector2(1.0, 1.0));
        // Never-written slots must draw nothing: custom data starts at zero, and the program
        // treats a start time of 0 with a zero size (alpha) as empty.
        for (int i = 0; i < batch->instance_count(); ++i) {
            batch->set_instance_color(i, eng::Color(0, 0, 0, 0));
        }
    }
    _free.fill(_capacity, VfxSlotStack::Order::HIGHEST_FIRST);
}

void EchoRefireShaderVfx::on_ready() {
    _program.load(SHADER_PATH);
    // The duration reaches the program only here, so changing `_animation_seconds` after this
    // point would leave the shader on the old length.
    _program.set("animation_duration", _animation_seconds);
    _sharp_texture = VfxTextures::get(VfxTextures::SHARP_STAR);
    _glow_texture = VfxTextures::get(VfxTextures::GLOW_STAR);
}

// A negative number from the stack means that no slot is free; the play then stays undrawn and
// nothing is written.
bool EchoRefireShaderVfx::_claim(Play& play) {
    play.slot = _free.pop();
    play.drawn = play.slot >= 0;
    if (!play.drawn) {
        return false;
    }
    // Slot 2 starts at instance 182 of the sharp batch and 96 of the soft one, so the blocks of
    // two slots never overlap.
    _write_group(_sharp, play.slot * SHARP_INSTANCES_PER_ENTRY, 0.17, SHARP_PARTICLES, SHARP_BURST_PARTICLES,
                 SHARP_CORE_PARTICLES, play);
    _write_group(_glow, play.slot * GLOW_INSTANCES_PER_ENTRY, 0.63, GLOW_PARTICLES, GLOW_BURST_PARTICLES,
                 GLOW_CORE_PARTICLES, play);
    request_redraw();
    return true;
}

// The index simply walks on from `first`, so the trail, burst and core counts must add up to the
// block size of the batch; one star more would overwrite the next slot.
void EchoRefireShaderVfx::_write_group(eng::InstanceBatch& batch, int first, double offset, int particles,
                                       int bursts, int cores, const Play& play) {
    eng::Rng& rng = VfxRandom::get();
    const eng::Vector2 local = get_global_transform().affine_inverse().xform(play.origin);
    const eng::Transform at(eng::Vector2(1.0, 0.0), eng::Vector2(0.0, 1.0), local);
    const eng::Vector2 delta = play.target - play.origin;
    int index = first;
    // The last custom value packs two numbers: the seed stays below 1, so the whole part is the
    // star's code (0 to 4 trail sample, 10 burst, 20 core) and 10.25 reads as a burst star with
    // seed 0.25. The size travels in the colour's alpha.
    auto write = [&](double seed, double code, double size) {
        const eng::Color color = palette(seed, play.color);
        batch.set_instance_transform(index, at);
        batch.set_instance_color(index, eng::Color(color.r, color.g, color.b, static_cast<float>(size)));
        batch.set_instance_custom_data(index, static_cast<float>(delta.x), static_cast<float>(delta.y),
                                       static_cast<float>(_program.clock()), static_cast<float>(seed + code));
        ++index;
    };
    for (int i = 0; i < particles; ++i) {
        // The wrap at 0.999 keeps the seed from spilling into the code: sharp particle 15 gets
        // 0.17 + 1.065 = 1.235, which wraps to 0.236 before the jitter.
        const double seed = std::fmod(offset + 0.071 * i + rng.randf_range(0.0, 0.013), 0.999);
        const double size = rng.randf_range(14.0, 22.0);
        for (int sample = TRAIL_SAMPLE_COUNT; sample >= 0; --sample) {
            write(seed, sample, size);
        }
    }
    for (int i = 0; i < bursts; ++i) {
        write(std::fmod(offset + 0.093 * i + 0.037, 0.999), 10.0, rng.randf_range(14.0, 22.0));
    }
    for (int i = 0; i < cores; ++i) {
        write(std::fmod(offset + 0.137 * i + 0.071, 0.999), 20.0, rng.randf_range(18.0, 25.0));
    }
}

// Expects a play that holds a slot, since the number is pushed back without a check.
void EchoRefireShaderVfx::_release(Play& play) {
    _free.push(play.slot);
    play.slot = -1;
}

void EchoRefireShaderVfx::update(double delta) {
    // The clock moves before the base handles the plays, so a play claimed during that update is
    // stamped with this frame's time.
    _program.advance(delta);
    EchoRefireEffect::update(delta);
}

void EchoRefireShaderVfx::draw(eng::DrawList& list) {
    if (!_plays.empty()) {
        _program.draw(list, _sharp, _sharp_texture);
        _program.draw(list, _glow, _glow_texture);
    }
}

}  // namespace game
