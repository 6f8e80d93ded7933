/*
 * Stores a droplet's starting state in one instance and lets the material work out the rest from
 * current_time. Slots move from _free to _entries in emit_impact and back in _return_expired or
 * _drop_all, and a slot must never be in _free twice. _clock advances only in update, which also
 * hands it to the material, so expiry here and age in the shader follow the same time.
 */
#include "game/fx/world/effects/items/slime_impact_shader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/rng.h"
#include "engine/render/draw_list.h"
#include "engine/render/shader.h"
#include "game/fx/world/framework/vfx_random.h"

namespace game {

namespace {
constexpr double TAU = 6.28318530717958647692;
}  // namespace

SlimeImpactShader::SlimeImpactShader() : SlimeImpactEffect("SlimeImpactShader", "shader", true) {
    // Live slots can lie anywhere in the batch, so all instances stay visible and free ones are
    // hidden by their data.
    _batch.set_visible_count(_max_particles);
    _batch.set_quad_size(eng::Vector2(1.0, 1.0));
    _free.reserve(static_cast<size_t>(_max_particles));
    // From 0 up, so the highest free slot is taken first.
    for (int slot = 0; slot < _max_particles; ++slot) {
        _free.push_back(slot);
        _write_hidden(slot);
    }
}

void SlimeImpactShader::on_ready() {
    SlimeImpactEffect::on_ready();
    const std::string path = eng::Paths::content_path(SHADER_PATH);
    // The material is made once. If the program is absent or fails to load, it stays null: draw
    // then shows nothing, but droplets still take slots and expire.
    if (_material == nullptr && eng::Files::exists(path + ".frag")) {
        if (auto shader = eng::Shader::load(path)) {
            _material = std::make_shared<eng::Material>(shader);
            _material->set_uniform("current_time", _clock);
        }
    }
    set_update_enabled(!_entries.empty());
}

void SlimeImpactShader::_write_hidden(int slot) {
    _batch.set_instance_transform(slot, eng::Transform());
    _batch.set_instance_color(slot, eng::Color(0, 0, 0, 0));
    // At clock 0 a start of -1000 means an age of 1000, far past the life of 0.01.
    _batch.set_instance_custom_data(slot, 0.0f, 0.0f, HIDDEN_START, 0.01f);
}

void SlimeImpactShader::_return_expired() {
    // Backwards, so that erasing an entry does not skip the next one to check.
    for (int i = static_cast<int>(_entries.size()) - 1; i >= 0; --i) {
        if (_entries[static_cast<size_t>(i)].expiry <= _clock) {
            _free.push_back(_entries[static_cast<size_t>(i)].slot);
            _entries.erase(_entries.begin() + i);
        }
    }
}

void SlimeImpactShader::_drop_all() {
    for (const Entry& entry : _entries) {
        _write_hidden(entry.slot);
        // A slot listed twice would later be handed to two droplets, and the second would
        // overwrite the first.
        if (std::find(_free.begin(), _free.end(), entry.slot) == _free.end()) {
            _free.push_back(entry.slot);
        }
    }
    _entries.clear();
    set_global_position(eng::Vector2());
}

void SlimeImpactShader::emit_impact(eng::Vector2 world_position) {
    _return_expired();
    // The count cannot exceed the free slots, so the pops below never meet an empty stack.
    const int count = _admit_impact(free_slot_count());
    eng::Vector2 local;
    if (count == 0 || !_to_local(world_position, local)) {
        return;
    }
    eng::Rng& rng = VfxRandom::get();
    for (int i = 0; i < count; ++i) {
        const int slot = _free.back();
        _free.pop_back();
        const double angle = rng.randf_range(0.0, TAU);
        const double speed = rng.randf_range(35.0, 90.0);
        const double life = rng.randf_range(MIN_LIFETIME, MAX_LIFETIME);
        const double size = rng.randf_range(10.0, 18.0);
        _batch.set_instance_transform(slot, eng::Transform::from_parts(local, 0.0, eng::Vector2(1.0, 1.0)));
        // Alpha carries the droplet's size, from 10 to 18, and not an opacity; the quad itself is
        // 1 by 1.
        _batch.set_instance_color(slot, eng::Color(0.18f, 0.92f, 0.1f, static_cast<float>(size)));
        // The custom data holds velocity x and y, start time and life. An angle of 0 at speed 50
        // gives a velocity of (50, 0).
        _batch.set_instance_custom_data(slot, static_cast<float>(std::cos(angle) * speed),
                                        static_cast<float>(std::sin(angle) * speed),
                                        static_cast<float>(_clock), static_cast<float>(life));
        // A droplet born at clock 2.0 with a life of 0.5 expires once the clock reaches 2.5.
        _entries.push_back(Entry{slot, _clock + life});
    }
    _note_spawned();
    request_redraw();
}

void SlimeImpactShader::update(double delta) {
    _clock += delta;
    if (_material != nullptr) {
        _material->set_uniform("current_time", _clock);
    }
    _return_expired();
    request_redraw();
    if (_entries.empty()) {
        finish();
    }
}

void SlimeImpactShader::draw(eng::DrawList& list) {
    if (_material == nullptr) {
        return;
    }
    const eng::MaterialRef previous = list.material();
    list.set_material(_material);
    list.draw_instances(_batch, _texture);
    // The earlier material is put back so that later draws in the same list are not affected.
    list.set_material(previous);
}

}  // namespace game
