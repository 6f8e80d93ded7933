/*
 * Writes each bolt into a fixed block of instances once and leaves its motion to the shader
 * program. A strike pops a slot from _free, fills that slot's block with the bolt's vector, start
 * time and seeded codes, and joins _bolts. From then on update only advances the program clock and
 * the bolts' ages, and a slot returns to _free when its bolt reaches _lifetime. Both sides must
 * agree on that lifetime, because the instances of an ended bolt stay in the batch as they were
 * written.
 */
#include "game/fx/world/effects/items/relay_lightning_shader_vfx.h"

#include <algorithm>

#include "game/fx/world/framework/vfx_params.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

RelayLightningShaderVfx::RelayLightningShaderVfx()
    : RelayLightningEffect("RelayLightningShaderVfx", "shader"), _batch(true, true) {
    // Slot s owns instances 92 * s to 92 * s + 91, so slot 2 owns 184 to 275.
    _batch.set_instance_count(_max_active * INSTANCES_PER_BOLT);
    _batch.set_quad_size(eng::Vector2(1.0, 1.0));
    // The visible count is not narrowed here, so unused instances need data that hides them. Code
    // -1 also lies outside the codes _add writes, which run from 0 up to just below 220.
    for (int i = 0; i < _batch.instance_count(); ++i) {
        _batch.set_instance_custom_data(i, 0.0f, 0.0f, HIDDEN_START, -1.0f);
    }
    _free.fill(_max_active, VfxSlotStack::Order::HIGHEST_FIRST);
}

void RelayLightningShaderVfx::on_ready() {
    _program.load(SHADER_PATH);
    // This must be the value update compares ages with, or a slot could be freed while its bolt
    // still shows, or the reverse.
    _program.set("bolt_lifetime", _lifetime);
    _texture = VfxTextures::get(VfxTextures::WHITE);
}

void RelayLightningShaderVfx::play(const eng::Dictionary& params) {
    for (const Bolt& bolt : _bolts) {
        _free.push(bolt.slot);
    }
    _bolts.clear();
    // The move must come before append_play, because _add converts the origin through the node's
    // current transform.
    set_global_position(eng::Vector2());
    append_play(eng::Vector2(), params);
}

void RelayLightningShaderVfx::append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) {
    const eng::Vector2 origin = VfxParams::point(params, "origin", canvas_position);
    // Without a target the bolt ends where it starts, with a zero vector.
    _add(origin, VfxParams::point(params, "target", origin));
}

void RelayLightningShaderVfx::_add(eng::Vector2 origin, eng::Vector2 target) {
    const int slot = _free.pop();
    if (slot < 0) {
        _counters.count_simplified();
        return;
    }
    eng::Rng& rng = VfxRandom::get();
    const eng::Vector2 local = get_global_transform().affine_inverse().xform(origin);
    const eng::Vector2 delta = target - origin;
    const auto start = static_cast<float>(_program.clock());
    // Scaling by 0.999 keeps the seed below 1, so the whole part of code + seed stays the piece
    // code: code 104 with seed 0.5 is stored as 104.5.
    const float seed = static_cast<float>(rng.randf() * 0.999);
    const eng::Transform at(eng::Vector2(1.0, 0.0), eng::Vector2(0.0, 1.0), local);
    int index = slot * INSTANCES_PER_BOLT;
    auto write = [&](int code, float code_seed) {
        _batch.set_instance_transform(index, at);
        _batch.set_instance_custom_data(index, static_cast<float>(delta.x), static_cast<float>(delta.y),
                                        start, static_cast<float>(code) + code_seed);
        ++index;
    };
    for (int k = 0; k < MAIN_SEGMENT_CAPACITY; ++k) {
        write(k, seed);
    }
    for (int b = 0; b < BRANCH_CAPACITY; ++b) {
        for (int k = 0; k < BRANCH_SEGMENTS; ++k) {
            // Branch 2, segment 1 gets 100 + 3 * 2 + 1 = 107; the branch codes run from 100 to
            // 123, clear of the main segments and the sparks. Branches share the bolt's seed,
            // while each spark below draws its own.
            write(BRANCH_CODE_BASE + BRANCH_SEGMENTS * b + k, seed);
        }
    }
    for (int s = 0; s < SPARK_COUNT; ++s) {
        write(SPARK_CODE_BASE + s, static_cast<float>(rng.randf() * 0.999));
    }
    _bolts.push_back(Bolt{slot, 0.0});
    _counters.count_full();
    _counters.raise_peak(active_bolt_count());
    set_update_enabled(true);
    request_redraw();
}

void RelayLightningShaderVfx::update(double delta) {
    _program.advance(delta);
    // Walking backwards lets erase shift only entries that were already aged in this update.
    for (size_t i = _bolts.size(); i-- > 0;) {
        _bolts[i].elapsed += delta;
        if (_bolts[i].elapsed >= _lifetime) {
            _free.push(_bolts[i].slot);
            _bolts.erase(_bolts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    request_redraw();
    if (_bolts.empty()) {
        finish();
    }
}

void RelayLightningShaderVfx::draw(eng::DrawList& list) {
    if (!_bolts.empty()) {
        _program.draw(list, _batch, _texture);
    }
}

}  // namespace game
