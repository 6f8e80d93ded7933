/*
 * Plays droplet splashes by writing each droplet's instance once and letting a shader move it from
 * a shared clock. `emit_impact` takes slots from `_free`, fills them and notes each slot with its
 * expiry in `_entries`; `update` moves the clock on and hands expired slots back. A slot must be
 * in only one of these two lists, or two droplets would share an instance. The clock used for
 * start times, for expiries and for the shader uniform is the same one, so both sides agree on
 * when a droplet ends.
 */
#include "game/fx/world/slime_impact_shader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/core/rng.h"
#include "engine/render/draw_list.h"
#include "engine/render/shader.h"
#include "engine/render/texture_generator.h"
#include "engine/scene/stage.h"
#include "game/fx/world/slime_impact_batch.h"

namespace game {

namespace {
constexpr double TAU = 6.28318530717958647692;
}  // namespace

SlimeImpactShader::SlimeImpactShader() : VfxEffect("SlimeImpactShader") {
    recycle_on_finish = true;
    // The capacity is at least 8, so one whole impact fits into an empty batch.
    _max_particles = static_cast<int>(std::max<int64_t>(
        PARTICLES_PER_IMPACT, eng::ProjectSettings::get_int(SlimeImpactBatch::CAPACITY_SETTING, 768)));
    _budget = static_cast<int>(
        std::max<int64_t>(1, eng::ProjectSettings::get_int(SlimeImpactBatch::BUDGET_SETTING, 16)));
    _batch.set_instance_count(_max_particles);
    // All instances stay visible to the batch for good; a free one is hidden by its data, not by
    // the visible count.
    _batch.set_visible_count(_max_particles);
    _batch.set_quad_size(eng::Vector2(1.0, 1.0));
    _free.reserve(static_cast<size_t>(_max_particles));
    // From 0 up, so the highest free slot is taken first.
    for (int slot = 0; slot < _max_particles; ++slot) {
        _free.push_back(slot);
        _write_hidden(slot);
    }
    set_process(false);
}

void SlimeImpactShader::on_ready() {
    _texture = eng::TextureGenerator::soft_dot(TEXTURE_SIZE, 2.0);
    const std::string path = eng::Paths::content_path(SHADER_PATH);
    // Without a shader `_material` stays null and `draw` does nothing, yet droplets are still
    // tracked and expire as usual.
    if (_material == nullptr && eng::Files::exists(path + ".frag")) {
        if (auto shader = eng::Shader::load(path)) {
            _material = std::make_shared<eng::Material>(shader);
            _material->set_uniform("current_time", _clock);
        }
    }
    // An impact may have arrived before the node was ready; its droplets then keep the updates
    // running.
    set_process(!_entries.empty());
}

void SlimeImpactShader::_write_hidden(int slot) {
    _batch.set_instance_transform(slot, eng::Transform2D());
    _batch.set_instance_color(slot, eng::Color(0, 0, 0, 0));
    // With start -1000 and life 0.01 the age is already 1000 s when the clock reads 0, far past
    // the end of that life.
    _batch.set_instance_custom_data(slot, 0.0f, 0.0f, HIDDEN_START, 0.01f);
}

// Frees the slots whose time is up, going backwards so that erasing does not disturb the entries
// still to be checked. Returned slots land on top of the stack and are the next to be reused.
void SlimeImpactShader::_return_expired() {
    for (int i = static_cast<int>(_entries.size()) - 1; i >= 0; --i) {
        if (_entries[static_cast<size_t>(i)].expiry <= _clock) {
            _free.push_back(_entries[static_cast<size_t>(i)].slot);
            _entries.erase(_entries.begin() + i);
        }
    }
}

// Counts impacts per rendered frame and starts again when the frame number changes. With a budget
// of 16 the 17th impact in a frame is refused. Without a stage the frame reads as 0, so such calls
// share one allowance.
bool SlimeImpactShader::_take_budget() {
    const uint64_t frame = get_stage() != nullptr ? get_stage()->get_frame_count() : 0;
    if (frame != _budget_frame) {
        _budget_frame = frame;
        _impacts_this_frame = 0;
    }
    if (_impacts_this_frame >= _budget) {
        return false;
    }
    ++_impacts_this_frame;
    return true;
}

void SlimeImpactShader::play(const eng::Dictionary& params) {
    for (const Entry& entry : _entries) {
        // These droplets may still be within their life, so their instances have to be
        // overwritten; freeing the slot alone would leave them on screen.
        _write_hidden(entry.slot);
        // A slot pushed twice would later be given to two droplets at once.
        if (std::find(_free.begin(), _free.end(), entry.slot) == _free.end()) {
            _free.push_back(entry.slot);
        }
    }
    _entries.clear();
    set_global_position(eng::Vector2());
    const eng::Variant where = params.get("world_position", eng::Variant(eng::Vector2()));
    emit_impact(where.is_vector2() ? where.as_vector2() : eng::Vector2());
}

void SlimeImpactShader::append_play(eng::Vector2 canvas_position, const eng::Dictionary&) {
    emit_impact(canvas_position);
}

void SlimeImpactShader::emit_impact(eng::Vector2 world_position) {
    // Expired slots come back before the free ones are counted, so an impact between two updates
    // can use them.
    _return_expired();
    if (!_take_budget()) {
        ++_simplified;
        return;
    }
    // When slots run short the impact is drawn with what is left: 5 free slots give 5 droplets,
    // and the impact counts as simplified.
    const int count = std::min(PARTICLES_PER_IMPACT, static_cast<int>(_free.size()));
    if (count == PARTICLES_PER_IMPACT) {
        ++_full;
    } else {
        ++_simplified;
    }
    const eng::Vector2 local = get_global_transform().affine_inverse().xform(world_position);
    // This test comes before any slot is popped, so a position that is not finite takes none from
    // the stack.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return;
    }
    eng::Rng& rng = eng::Rng::global();
    for (int i = 0; i < count; ++i) {
        const int slot = _free.back();
        _free.pop_back();
        const double angle = rng.randf_range(0.0, TAU);
        const double speed = rng.randf_range(35.0, 90.0);
        const double life = rng.randf_range(MIN_LIFETIME, MAX_LIFETIME);
        const double size = rng.randf_range(10.0, 18.0);
        _batch.set_instance_transform(slot, eng::Transform2D::from_parts(local, 0.0, eng::Vector2(1.0, 1.0)));
        // The alpha channel carries the droplet's size, 10 to 18, and is not an opacity.
        _batch.set_instance_color(slot, eng::Color(0.18f, 0.92f, 0.1f, static_cast<float>(size)));
        // The custom data holds the velocity in x and y, then the start time and the life, in the
        // same order as in `_write_hidden`.
        _batch.set_instance_custom_data(slot, static_cast<float>(std::cos(angle) * speed),
                                        static_cast<float>(std::sin(angle) * speed),
                                        static_cast<float>(_clock), static_cast<float>(life));
        _entries.push_back(Entry{slot, _clock + life});
    }
    _peak = std::max(_peak, active_particle_count());
    // An impact that found no free slot has nothing to show, so it does not wake the node.
    if (count > 0) {
        set_process(true);
        show();
        queue_redraw();
    }
}

void SlimeImpactShader::update(double delta) {
    _clock += delta;
    if (_material != nullptr) {
        // The uniform is set before expired slots are returned, so the shader and
        // `_return_expired` judge age by the same time.
        _material->set_uniform("current_time", _clock);
    }
    _return_expired();
    queue_redraw();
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
    // The list is shared with whatever is drawn next, so its earlier material is put back.
    list.set_material(previous);
}

eng::Dictionary SlimeImpactShader::debug_metrics() const {
    eng::Dictionary metrics;
    metrics.set("backend", "shader");
    metrics.set("visuals_per_frame_capacity", static_cast<int64_t>(_budget));
    metrics.set("particle_capacity", static_cast<int64_t>(_max_particles));
    metrics.set("active_particle_count", static_cast<int64_t>(active_particle_count()));
    metrics.set("peak_particle_count", static_cast<int64_t>(_peak));
    metrics.set("full_visual_count", _full);
    metrics.set("simplified_visual_count", _simplified);
    return metrics;
}

void SlimeImpactShader::reset_debug_metrics() {
    _full = 0;
    _simplified = 0;
    // Droplets still alive count towards the new peak.
    _peak = active_particle_count();
}

}  // namespace game
