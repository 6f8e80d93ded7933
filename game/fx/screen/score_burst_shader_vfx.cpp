/*
 * Hands out particle slots from one fixed-size instance batch. A burst pops slots off the free
 * list, packs each particle's origin, velocity, size, kind and lifetime into its instance, and
 * records when it expires. After that only the clock uniform changes from frame to frame. Expired
 * slots return to the free list both in update and at the start of each burst. The clock advances
 * only in update, which switches itself off once nothing is live, so time stands still between
 * bursts; expiry times and the shader's time are both taken from it.
 */
#include "game/fx/screen/score_burst_shader_vfx.h"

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

namespace game {

namespace {

constexpr double PI = 3.14159265358979323846;

// Any other name, "normal" included, gets the orange at the end.
eng::Color style_color(const std::string& style) {
    if (style == "base")
        return {0.32f, 0.72f, 1.0f};
    if (style == "crit")
        return {1.0f, 0.3f, 0.16f};
    if (style == "negative")
        return {0.72f, 0.34f, 1.0f};
    return {1.0f, 0.48f, 0.24f};
}

constexpr eng::Color GOLD_COLORS[4] = {
    {1.0f, 0.98f, 0.76f}, {1.0f, 0.82f, 0.2f}, {1.0f, 0.6f, 0.08f}, {1.0f, 0.9f, 0.42f}};

}  // namespace

ScoreBurstShaderVfx::ScoreBurstShaderVfx() : eng::Node("ScoreBurstShaderVfx") {
    // The floor is 72 slots, yet a gold burst at full intensity asks for round(72 × 1.18) = 85, so
    // at that floor it is cut to the slots there are.
    _capacity = static_cast<int>(std::max<int64_t>(
        FULL_GOLD_PARTICLES,
        eng::ProjectSettings::get_int("brimwold/performance/score_burst_particle_capacity", 8192)));
    _budget = static_cast<int>(std::max<int64_t>(
        1, eng::ProjectSettings::get_int("brimwold/performance/score_burst_visuals_per_frame", 32)));
    // The visible count stays at full capacity, so a free slot has to be hidden through its own
    // instance data.
    _batch.set_instance_count(_capacity);
    _batch.set_visible_count(_capacity);
    _batch.set_quad_size(eng::Vector2(1.0, 1.0));
    // Must be sized before the loop below, because _write_hidden stores into it by slot.
    _expiry.assign(static_cast<size_t>(_capacity), FREE_EXPIRY);
    _free.reserve(static_cast<size_t>(_capacity));
    // Filled from 0 up, so the highest free slot is taken first.
    for (int slot = 0; slot < _capacity; ++slot) {
        _free.push_back(slot);
        _write_hidden(slot);
    }
    _active.reserve(static_cast<size_t>(_capacity));
    set_update_enabled(false);
}

void ScoreBurstShaderVfx::on_ready() {
    _texture = eng::TextureGenerator::solid(TEXTURE_SIZE, TEXTURE_SIZE, eng::Color(1, 1, 1, 1));
    const std::string path = eng::Paths::content_path(SHADER_PATH);
    // Without the shader files _material stays null: bursts still take and return slots, but draw
    // shows nothing.
    if (eng::Files::exists(path + ".frag")) {
        if (auto shader = eng::Shader::load(path)) {
            _material = std::make_shared<eng::Material>(shader);
        }
    }
    set_update_enabled(!_active.empty());
}

// A crit at intensity 1 gives round(48 × 1.18) = 57, a plain hit at 0 gives round(32 × 0.72) = 23.
// A non-finite intensity counts as 0 here, though emit_burst turns it into 1 before calling.
int ScoreBurstShaderVfx::requested_count(const std::string& style, double intensity, bool gold) {
    const int base =
        gold ? FULL_GOLD_PARTICLES : (style == "crit" ? FULL_CRIT_PARTICLES : FULL_HIT_PARTICLES);
    const double clamped = std::isfinite(intensity) ? std::clamp(intensity, 0.0, 1.0) : 0.0;
    return std::max(1, static_cast<int>(std::round(base * (0.72 + 0.46 * clamped))));
}

void ScoreBurstShaderVfx::_write_hidden(int slot) {
    // Alpha carries the particle size, so a zero colour also means zero size, and the spawn time
    // of -1000 lies outside the 0 to 1 range that live slots use.
    _batch.set_instance_transform(slot, eng::Transform());
    _batch.set_instance_color(slot, eng::Color(0, 0, 0, 0));
    _batch.set_instance_custom_data(slot, 0.0f, 0.0f, static_cast<float>(FREE_EXPIRY), 0.2f);
    _expiry[static_cast<size_t>(slot)] = FREE_EXPIRY;
}

void ScoreBurstShaderVfx::_return_expired() {
    // Runs backwards so that erasing entry i does not shift the entries still to be visited.
    for (int i = static_cast<int>(_active.size()) - 1; i >= 0; --i) {
        const int slot = _active[static_cast<size_t>(i)];
        if (_expiry[static_cast<size_t>(slot)] <= _clock) {
            _write_hidden(slot);
            _free.push_back(slot);
            _active.erase(_active.begin() + i);
        }
    }
}

// Outside a stage the frame is always 0, so bursts emitted there share one budget that does not
// renew.
uint64_t ScoreBurstShaderVfx::_frame_number() const {
    return get_stage() != nullptr ? get_stage()->get_frame_count() : 0;
}

void ScoreBurstShaderVfx::emit_burst(eng::Vector2 position, const std::string& style, double intensity,
                                     bool gold, eng::Vector2 spread, eng::Vector2 direction) {
    _last_spawn = 0;
    _return_expired();
    if (!std::isfinite(intensity)) {
        intensity = 1.0;
    }
    const int requested = requested_count(style, intensity, gold);
    const uint64_t frame = _frame_number();
    if (frame != _budget_frame) {
        _budget_frame = frame;
        _bursts_this_frame = 0;
    }
    _bursts_this_frame += 1;
    // Bursts beyond the frame's budget still appear, but with at most 12 particles.
    const int allowed = _bursts_this_frame <= _budget ? requested : std::min(requested, SIMPLIFIED_PARTICLES);
    // Live particles are never overwritten; a full batch shortens the burst or drops it.
    const int spawn = std::min(allowed, static_cast<int>(_free.size()));
    if (spawn <= 0) {
        return;
    }
    eng::Rng& rng = eng::Rng::global();
    // For 85 gold particles, 0 to 72 stay local, 73 to 80 fly far and the last 4 are slow glints.
    const int local_count = std::clamp(static_cast<int>(std::round(LOCAL_SPLASH_RATIO * spawn)), 0, spawn);
    const int glints = gold ? glint_count(spawn) : 0;
    const eng::Color plain = style_color(style);
    // Stored as a fraction of the 4 s wrap: a clock of 9 s gives 0.25. The longest life, 1.02 ×
    // 1.08 or about 1.1 s, is far below the wrap, so a live particle's age stays unambiguous.
    const double spawn_time = std::fmod(_clock, TIME_WRAP_SECONDS) / TIME_WRAP_SECONDS;
    for (int i = 0; i < spawn; ++i) {
        const int slot = _free.back();
        _free.pop_back();
        int kind = 0;
        if (gold && i >= spawn - glints) {
            kind = 2;
        } else if (i % 5 == 0) {
            kind = 1;
        }
        const bool far = i >= local_count && kind != 2;
        const eng::Vector2 origin = position + eng::Vector2(rng.randf_range(-spread.x, spread.x),
                                                            rng.randf_range(-spread.y, spread.y));
        double speed = 0.0;
        if (kind == 2) {
            speed = rng.randf_range(18.0, 46.0);
        } else if (far) {
            speed = gold ? rng.randf_range(300.0, 500.0) : rng.randf_range(300.0, 430.0);
        } else {
            speed = gold ? rng.randf_range(62.0, 165.0) : rng.randf_range(62.0, 145.0);
        }
        // Intensity above 1 does not add particles, but it does make them faster and larger.
        speed *= intensity;
        const eng::Vector2 velocity = eng::Vector2::from_angle(rng.randf_range(0.0, 2.0 * PI)) * speed +
                                      direction * speed * (far ? 0.08 : 0.16);
        double life = far ? rng.randf_range(FAR_MIN_LIFETIME, FAR_MAX_LIFETIME)
                          : rng.randf_range(LOCAL_MIN_LIFETIME, LOCAL_MAX_LIFETIME);
        if (gold) {
            life *= far ? 1.08 : 1.06;
        }
        double size = kind == 0 ? rng.randf_range(11.0, 23.0)
                                : (kind == 1 ? rng.randf_range(9.0, 17.0) : rng.randf_range(15.0, 25.0));
        if (gold) {
            size *= 1.08;
        }
        size *= intensity;
        const eng::Color color = gold ? GOLD_COLORS[i % 4] : plain;
        _batch.set_instance_transform(slot, eng::Transform::from_parts(origin, 0.0, eng::Vector2(1.0, 1.0)));
        // The alpha channel holds size, not opacity: 16 units become 0.25, and anything over 64 is
        // clamped.
        _batch.set_instance_color(
            slot, eng::Color(color.r, color.g, color.b,
                             static_cast<float>(std::clamp(size / MAX_ENCODED_PARTICLE_SIZE, 0.0, 1.0))));
        // Each velocity axis maps -800..800 to 0..1, so 0 becomes 0.5 and 400 becomes 0.75. The
        // last value packs kind and life together: kind 1 with 0.6 s gives (1 + 0.4) × 0.25 =
        // 0.35. Capping the life part at 0.999 keeps it from spilling into the next kind.
        _batch.set_instance_custom_data(
            slot, static_cast<float>(std::clamp(velocity.x / MAX_ENCODED_VELOCITY * 0.5 + 0.5, 0.0, 1.0)),
            static_cast<float>(std::clamp(velocity.y / MAX_ENCODED_VELOCITY * 0.5 + 0.5, 0.0, 1.0)),
            static_cast<float>(spawn_time),
            static_cast<float>((kind + std::clamp(life / MAX_ENCODED_LIFETIME, 0.0, 0.999)) * 0.25));
        // Uses the unwrapped clock, so the 4 s wrap does not affect expiry.
        _expiry[static_cast<size_t>(slot)] = _clock + life;
        _active.push_back(slot);
    }
    _last_spawn = spawn;
    // Updates may have stopped while idle, and without them the clock would not move and these
    // particles would never expire.
    set_update_enabled(true);
    request_redraw();
}

void ScoreBurstShaderVfx::clear_all() {
    for (int slot : _active) {
        _write_hidden(slot);
        // A slot listed twice in the free list would be given to two particles at once.
        if (std::find(_free.begin(), _free.end(), slot) == _free.end()) {
            _free.push_back(slot);
        }
    }
    _active.clear();
    set_update_enabled(false);
    request_redraw();
}

void ScoreBurstShaderVfx::update(double delta) {
    _clock += delta;
    if (_material != nullptr) {
        _material->set_uniform("current_time", std::fmod(_clock, TIME_WRAP_SECONDS));
    }
    _return_expired();
    if (_active.empty()) {
        set_update_enabled(false);
    }
    request_redraw();
}

void ScoreBurstShaderVfx::draw(eng::DrawList& list) {
    // Without its program the batch would draw plain squares; better to draw nothing.
    if (_material == nullptr || _active.empty()) {
        return;
    }
    list.set_material(_material);
    list.set_blend_mode(eng::BlendMode::ADD);
    list.draw_instances(_batch, _texture);
    // Puts the list's state back so that later draws do not use the burst material or additive
    // blending.
    list.set_material(nullptr);
    list.set_blend_mode(eng::BlendMode::NORMAL);
}

}  // namespace game
