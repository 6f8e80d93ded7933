/*
 * Draws many pops from a fixed set of slots, where one slot index addresses the same hit in both
 * batches. `append_play_hit` takes a slot from `_free`, writes its instance data and records its
 * expiry in `_hits`; `play_hit` clears everything first and then goes the same way. `update`
 * advances the clock that the materials and the expiries share, hands expired slots back and
 * finishes the node when no hit is left. A slot is thus either in `_free` and hidden, or held by
 * one entry of `_hits`.
 */
#include "game/fx/world/effects/peg_hits/peg_texture_pop_vfx.h"

#include <algorithm>
#include <numbers>

#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/core/rng.h"
#include "engine/render/draw_list.h"
#include "engine/render/program_warmup.h"
#include "game/fx/world/effects/peg_hits/peg_hit_vfx_config.h"
#include "game/fx/world/framework/vfx_batch_program.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_shaders.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

PegTexturePopVfx::PegTexturePopVfx()
    : PegVfxEffect("PegTexturePopVfx"), _glow(false, true), _flash(false, true) {
    // A setting of zero or less still gives one slot.
    _capacity = static_cast<int>(std::max<int64_t>(1, eng::ProjectSettings::get_int(CAPACITY_SETTING, 1024)));
    for (eng::InstanceBatch* batch : {&_glow, &_flash}) {
        batch->set_instance_count(_capacity);
        batch->set_visible_count(0);
        batch->set_quad_size(eng::Vector2(1.0, 1.0));
    }
    // Every slot starts hidden, because the visible range can take in slots that no hit has
    // written yet.
    for (int slot = 0; slot < _capacity; ++slot) {
        _hide(slot);
    }
    // Handing out low slots first keeps the visible range short, as it must reach up to the
    // highest live slot.
    _free.fill(_capacity, VfxSlotStack::Order::LOWEST_FIRST);
    // Nothing needs a clock until the first hit, which turns updates on again.
    set_update_enabled(false);
}

void PegTexturePopVfx::on_ready() {
    _ensure_materials();
}

void PegTexturePopVfx::_ensure_materials() {
    if (!_glow_material) {
        _glow_material = VfxShaders::make_material(SHADER_PATH);
        if (_glow_material) {
            // Made ahead with the board (the pool makes these at load), not at the first pop.
            eng::ProgramWarmup::request(_glow_material->shader(), eng::ProgramWarmup::Kind::INSTANCES);
            _glow_material->set_uniform("brightness", 1.18);
            // A material made late must start at the present clock, since the start times in the
            // instances are measured on it.
            _glow_material->set_uniform("current_time", _clock);
        }
    }
    if (!_flash_material) {
        _flash_material = VfxShaders::make_material(SHADER_PATH);
        if (_flash_material) {
            _flash_material->set_uniform("brightness", 1.72);
            _flash_material->set_uniform("current_time", _clock);
        }
    }
}

void PegTexturePopVfx::_hide(int slot) {
    // The values are start, life and two radii, as in `append_play_hit`. A start of -1000 with a
    // life of 0.01 s is long over at any clock value, which never falls below 0, and both radii
    // are zero.
    _glow.set_instance_custom_data(slot, HIDDEN_START, 0.01f, 0.0f, 0.0f);
    _flash.set_instance_custom_data(slot, HIDDEN_START, 0.01f, 0.0f, 0.0f);
}

void PegTexturePopVfx::_set_visible_count(int count) {
    if (count != _visible) {
        _visible = count;
        _glow.set_visible_count(count);
        _flash.set_visible_count(count);
    }
}

void PegTexturePopVfx::_apply_config(const eng::Dictionary& given) {
    const eng::Dictionary* config = &given;
    if (given.empty()) {
        if (!_default_loaded) {
            // Set before the read, so a file that yields an empty dictionary is not read again on
            // every hit.
            _default_loaded = true;
            _default_config = eng::Json::read_file(eng::Paths::content_path(DEFAULT_CONFIG));
        }
        config = &_default_config;
    }
    // The look belongs to the node, not the hit: a peg of another kind sharing this scene
    // restyles the pops still in the air, which keeps one node (and two batches) for them all.
    if (config == _applied_config) {
        return;
    }
    _applied_config = config;
    const PegHitVfxConfig look = PegHitVfxConfig::from_dictionary(*config);
    _texture = VfxTextures::get(look.effect_texture.empty() ? VfxTextures::STAR_POP : look.effect_texture);
    _lifetime = look.lifetime;
    _spawn_radius = look.spawn_radius;
    _max_radius = look.max_radius;
    _ensure_materials();
    for (const eng::MaterialRef& material : {_glow_material, _flash_material}) {
        if (material) {
            material->set_uniform("primary_color", look.primary_color);
            material->set_uniform("secondary_color", look.secondary_color);
        }
    }
    if (_glow_material) {
        _glow_material->set_uniform("alpha_multiplier", look.glow_alpha);
        // The glow turns against the flash at 0.35 of its rate: a `spin_speed` of 2 gives -0.7.
        // Its starting angle in `append_play_hit` uses the same factor.
        _glow_material->set_uniform("spin_speed", -0.35 * look.spin_speed);
    }
    if (_flash_material) {
        _flash_material->set_uniform("alpha_multiplier", 1.0);
        _flash_material->set_uniform("spin_speed", look.spin_speed);
    }
}

void PegTexturePopVfx::play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) {
    // The position has to be read before the node moves to the origin, or every first hit would
    // land there. Instances are placed in the node's own space, so moving the node later would
    // drag along all the pops in the air.
    const eng::Vector2 at = get_global_position();
    set_global_position(eng::Vector2());
    for (const Hit& hit : _hits) {
        _hide(hit.slot);
        _free.push(hit.slot);
    }
    _hits.clear();
    _set_visible_count(0);
    append_play_hit(at, direction, velocity, config);
}

void PegTexturePopVfx::append_play_hit(eng::Vector2 canvas_position, eng::Vector2 direction, double,
                                       const eng::Dictionary& config) {
    _apply_config(config);
    // A negative slot means that all are taken: the hit is counted as simplified and draws
    // nothing, though its config has already been applied to the live pops.
    const int slot = _free.pop();
    if (slot < 0) {
        _counters.count_simplified();
        return;
    }
    const double base = direction.length_squared() > 0.001
                            ? direction.angle()
                            : VfxRandom::get().randf_range(0.0, 2.0 * std::numbers::pi);
    // Canvas to node space, so an appended hit lands correctly whatever the node's transform is.
    const eng::Vector2 local = get_global_transform().affine_inverse().xform(canvas_position);
    const auto start = static_cast<float>(_clock);
    const auto life = static_cast<float>(_lifetime);
    _glow.set_instance_transform(slot,
                                 eng::Transform::from_parts(local, -0.35 * base, eng::Vector2(1.0, 1.0)));
    // The glow's radii are 1.34 times the flash's: 15 and 54 become 20.1 and 72.36.
    _glow.set_instance_custom_data(slot, start, life, static_cast<float>(1.34 * _spawn_radius),
                                   static_cast<float>(1.34 * _max_radius));
    _flash.set_instance_transform(slot, eng::Transform::from_parts(local, base, eng::Vector2(1.0, 1.0)));
    _flash.set_instance_custom_data(slot, start, life, static_cast<float>(_spawn_radius),
                                    static_cast<float>(_max_radius));
    // The expiry keeps the lifetime of this moment, so a later config change does not alter when
    // this hit ends.
    _hits.push_back(Hit{slot, _clock + _lifetime});
    // The count must cover the highest slot, not the number of hits: with 3 visible, taking slot 5
    // raises it to 6, and slots 3 and 4 are submitted but hidden.
    _set_visible_count(std::max(_visible, slot + 1));
    _counters.count_full();
    _counters.raise_peak(live_hit_count());
    set_update_enabled(true);
    request_redraw();
}

void PegTexturePopVfx::update(double delta) {
    // The clock moves first, so the materials and the expiry test below see the same time.
    _clock += delta;
    for (const eng::MaterialRef& material : {_glow_material, _flash_material}) {
        if (material) {
            material->set_uniform("current_time", _clock);
        }
    }
    int highest = -1;
    // Walking backwards lets an entry be erased without skipping the one that slides into its
    // place.
    for (size_t i = _hits.size(); i-- > 0;) {
        if (_hits[i].expiry <= _clock) {
            _hide(_hits[i].slot);
            _free.push(_hits[i].slot);
            _hits.erase(_hits.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            highest = std::max(highest, _hits[i].slot);
        }
    }
    // Shrinks the range to the survivors: if slots 0, 1 and 4 were live and 4 expired, the count
    // falls from 5 to 2. With none left it is 0.
    _set_visible_count(highest + 1);
    request_redraw();
    // Last of all, because `finish` emits `finished` and its listeners should find the slots
    // already returned.
    if (_hits.empty()) {
        finish();
    }
}

void PegTexturePopVfx::draw(eng::DrawList& list) {
    // Without both materials nothing is drawn, yet `update` still expires the hits, so the node
    // finishes on time.
    if (_visible <= 0 || !_glow_material || !_flash_material) {
        return;
    }
    VfxBatchProgram::draw_with(list, _glow_material, _glow, _texture);
    VfxBatchProgram::draw_with(list, _flash_material, _flash, _texture);
}

eng::Dictionary PegTexturePopVfx::debug_metrics() const {
    return _counters.metrics("shader", _capacity, "active_play_count", live_hit_count(),
                             "peak_active_play_count");
}

void PegTexturePopVfx::reset_debug_metrics() {
    _counters.reset(live_hit_count());
}

}  // namespace game
