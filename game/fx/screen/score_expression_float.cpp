/*
 * Plays one score popup as a state machine that update drives. play reads the payload and
 * schedules a projectile for each term; landings come in through land_projectile, which moves the
 * number's target and starts its roll, pulse, flash, shake and splash. The stages run TERMS, TAIL,
 * FINISH, or ROLL_ONLY, FINISH when there are no terms, and end in IDLE with the finished signal.
 * Each play has its own _play_token, and landings or countdowns carrying an older one are ignored.
 * Projectiles and emitters are reused between plays, while shaders and the on/off switches are
 * cached for the process.
 */
#include "game/fx/screen/score_expression_float.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/core/rng.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/stage.h"
#include "engine/time/easing.h"
#include "engine/time/wait.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "engine/ui/widget.h"
#include "game/core/score_value.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/multiplier_projectile.h"
#include "game/fx/screen/score_expression_warmup.h"

namespace game {

namespace {

// Empty means not read yet. The first query fills it, and later changes to the setting or the
// marker file go unnoticed until reset_switches_for_tests.
std::optional<bool> g_particles_enabled;

// The burn program, shared by every display; each golden burn takes its own material over it.
eng::ShaderRef burn_shader() {
    static eng::ShaderRef shader;
    if (shader == nullptr) {
        const std::string path = eng::Paths::content_path("fx/screen/text_burn");
        if (eng::Files::exists(path + ".frag")) {
            shader = eng::Shader::load(path);
        }
    }
    return shader;
}
std::optional<bool> g_gold_burst_enabled;
bool g_runtime_warmed = false;

// Looks for the file once per process; if it was missing then, the result stays null.
eng::ShaderRef particle_shader() {
    static eng::ShaderRef shader;
    static bool looked = false;
    if (!looked) {
        looked = true;
        const std::string path = eng::Paths::content_path("fx/screen/particle_glow");
        if (eng::Files::exists(path + ".frag")) {
            shader = eng::Shader::load(path);
        }
    }
    return shader;
}

// Goes from 0 at t = 0 to 1 at t = 1, but peaks at about 1.1 near t = 0.58, which gives the pulse
// its overshoot.
double back_out(double t) {
    constexpr double OVERSHOOT = 1.70158;
    const double u = t - 1.0;
    return 1.0 + (OVERSHOOT + 1.0) * u * u * u + OVERSHOOT * u * u;
}

double ease(eng::EaseCurve trans, eng::EaseDirection type, double t) {
    return eng::Easing::apply(trans, type, std::clamp(t, 0.0, 1.0));
}

bool approx(double a, double b) {
    return eng::is_equal_approx(a, b);
}

}  // namespace

ScoreExpressionFloat::ScoreExpressionFloat() : eng::Node("ScoreExpressionFloat") {
    // At least one projectile is kept ready even if the setting is zero or negative.
    _projectile_pool_target = static_cast<int>(std::max<int64_t>(
        1,
        eng::ProjectSettings::get_int("brimwold/performance/score_expression_projectiles_per_instance", 6)));
    hide();
    set_update_enabled(false);
}

ScoreExpressionFloat::~ScoreExpressionFloat() = default;

// The marker file in the user folder switches particles off even when the project setting is on.
bool ScoreExpressionFloat::are_particles_enabled() {
    if (!g_particles_enabled) {
        g_particles_enabled = eng::ProjectSettings::get_bool(PARTICLES_SETTING, true) &&
                              !eng::Files::exists(eng::Paths::user_path(PARTICLES_MARKER));
    }
    return *g_particles_enabled;
}

bool ScoreExpressionFloat::is_gold_burst_enabled() {
    if (!g_gold_burst_enabled) {
        g_gold_burst_enabled = eng::ProjectSettings::get_bool(GOLD_BURST_SETTING, true) &&
                               !eng::Files::exists(eng::Paths::user_path(GOLD_BURST_MARKER));
    }
    return *g_gold_burst_enabled;
}

void ScoreExpressionFloat::reset_switches_for_tests() {
    g_particles_enabled.reset();
    g_gold_burst_enabled.reset();
    g_runtime_warmed = false;
}

// One material serves every emitter of every display, so a uniform set on it would show in all of
// them. It is null when the shader is missing.
const eng::MaterialRef& ScoreExpressionFloat::shared_particle_material() {
    static eng::MaterialRef material;
    if (material == nullptr) {
        if (eng::ShaderRef shader = particle_shader()) {
            material = std::make_shared<eng::Material>(shader);
        }
    }
    return material;
}

// Each burn gets a material of its own because intensity and time differ between displays. Null is
// a valid result: draw then tints the number toward gold instead.
eng::MaterialRef ScoreExpressionFloat::make_burn_material() {
    eng::ShaderRef shader = burn_shader();
    if (shader == nullptr) {
        return nullptr;
    }
    auto material = std::make_shared<eng::Material>(shader);
    material->set_uniform("intensity", 0.0);
    material->set_uniform("fire_color_1", eng::Material::Uniform(eng::Color(1.0f, 0.95f, 0.6f, 1.0f)));
    material->set_uniform("fire_color_2", eng::Material::Uniform(eng::Color(1.0f, 0.5f, 0.0f, 1.0f)));
    material->set_uniform("fire_color_3", eng::Material::Uniform(eng::Color(0.6f, 0.1f, 0.0f, 1.0f)));
    material->set_uniform("speed", 3.0);
    return material;
}

bool ScoreExpressionFloat::runtime_resources_warmed() {
    return g_runtime_warmed;
}

// Loads the shaders even without a parent, then draws a nearly invisible warmup node over two
// frames, the second one with the burn label, and frees it. Without a stage both waits are
// skipped.
eng::Task ScoreExpressionFloat::prewarm_runtime_resources(eng::Node* parent) {
    shared_particle_material();
    burn_shader();
    if (parent == nullptr || g_runtime_warmed) {
        co_return;
    }
    // Set before the first wait, so a second caller arriving while this one is suspended returns
    // at once instead of building another warmup node.
    g_runtime_warmed = true;
    if (!are_particles_enabled()) {
        co_return;
    }
    auto* container = parent->make_child<eng::Widget>("ScoreExpressionWarmupClip");
    // The 1×1 clip and the 1% tint keep the warmup out of sight while it is still being drawn.
    container->set_rect(eng::Rect(0.0, 0.0, 1.0, 1.0));
    container->set_clip_children(true);
    container->set_pointer_filter(eng::PointerFilter::IGNORE);
    container->set_tint(eng::Color(1.0f, 1.0f, 1.0f, 0.01f));
    // The nodes may be freed while the coroutine is suspended, so it keeps ids and looks the
    // objects up again after each wait instead of holding on to the pointers.
    const eng::ObjectId container_id = container->id();
    auto* warmup = container->add(std::make_unique<ScoreExpressionWarmup>(shared_particle_material()));
    const eng::ObjectId warmup_id = warmup->id();
    eng::Stage* stage = container->get_stage();
    if (stage != nullptr) {
        co_await eng::Wait::signal(stage->frame_drawn);
    }
    if (auto* live = eng::object_cast<ScoreExpressionWarmup>(warmup_id)) {
        live->show_burn_label(make_burn_material());
    }
    // The stage pointer is used again only if the container has survived the first wait.
    if (stage != nullptr && eng::is_alive(container_id)) {
        co_await eng::Wait::signal(stage->frame_drawn);
    }
    if (auto* live = eng::object_cast<eng::Node>(container_id)) {
        live->free_later();
    }
}

// Delays grow slightly faster than the index: 0, 0.13, about 0.31 and about 0.51 s for indices 0
// to 3. Higher indices return the value for 3, which play then extends itself.
double ScoreExpressionFloat::base_start_delay(int index) {
    if (index <= 0) {
        return 0.0;
    }
    return 0.13 * std::pow(static_cast<double>(std::min(index, 3)), 1.25);
}

// Logarithmic, so large scores do not swamp the screen: 0 gives 0.8, 80 gives about 0.92, and the
// cap of 1.5 is reached near 3,830.
double ScoreExpressionFloat::size_scale_for(double magnitude) {
    return std::clamp(0.8 + 0.18 * std::log(1.0 + std::abs(magnitude) / 80.0), 0.8, 1.5);
}

// An amount of 80 takes about 0.78 s, and from roughly 380 upwards the length stays at 1.2 s.
double ScoreExpressionFloat::pre_roll_duration(double start_amount) {
    return std::clamp(0.5 + 0.4 * std::log(1.0 + std::abs(start_amount) / 80.0), 0.35, 1.2);
}

// The sign comes from the flag and not from the amount, which is formatted without its own. Zero
// gives an empty string, and draw shows no number for that.
std::string ScoreExpressionFloat::amount_text(double amount, bool negative) {
    amount = ScoreValue::finite(amount);
    if (eng::is_equal_approx(amount, 0.0)) {
        return "";
    }
    std::string text(1, negative ? '-' : '+');
    text += ScoreValue::format_score_popup(std::abs(amount));
    return text;
}

// ---- lifecycle -------------------------------------------------------------------------------

void ScoreExpressionFloat::_stop_animations() {
    // The golden burn is not stopped here; play and prepare_for_pool reset it themselves.
    _roll.running = false;
    _pulse.running = false;
    _flash_anim.running = false;
    _shake.running = false;
    _pulse_scale = 1.0;
    _flash = 0.0;
    _shake_offset = eng::Vector2();
}

// The list is copied and cleared first, so nothing reached from prepare_for_pool can change the
// vector being walked. Ids of projectiles that no longer exist are dropped, and the search keeps
// an id from entering the pool twice, which would let two terms share one projectile.
void ScoreExpressionFloat::_recycle_all_projectiles() {
    const std::vector<eng::ObjectId> active = _active_projectiles;
    _active_projectiles.clear();
    for (eng::ObjectId id : active) {
        if (auto* projectile = eng::object_cast<MultiplierProjectile>(id)) {
            projectile->prepare_for_pool();
            if (std::find(_projectile_pool.begin(), _projectile_pool.end(), id) == _projectile_pool.end()) {
                _projectile_pool.push_back(id);
            }
        }
    }
}

void ScoreExpressionFloat::_abandon() {
    // A new token: every wait of the old play (start delays, the tail, the finish) and every
    // projectile still flying for it now belongs to a play that no longer exists.
    ++_play_token;
    _stage_kind = StageKind::IDLE;
    _schedule.clear();
    _pending = 0;
    _stop_animations();
    _recycle_all_projectiles();
}

// Returns the display to a blank, hidden state. Emitters are only marked free and stopped, not
// destroyed, so the next play can reuse them. It also sets recycle_on_finish, so from here on a
// finished play hides the display instead of freeing it.
void ScoreExpressionFloat::prepare_for_pool() {
    recycle_on_finish = true;
    _abandon();
    _alpha = 0.0;
    _text.clear();
    _golden_halo = false;
    _golden_halo_pending = false;
    _golden_played = false;
    _burn.running = false;
    _burn_intensity = 0.0;
    _burn_material.reset();
    _speed = 1.0;
    for (auto& emitter : _emitters) {
        emitter->busy = false;
        emitter->particles.set_emitting(false);
    }
    hide();
    set_update_enabled(false);
}

void ScoreExpressionFloat::on_exit_tree() {
    _abandon();
    set_update_enabled(false);
}

void ScoreExpressionFloat::prewarm_instance_effects() {
    shared_particle_material();
    burn_shader();
    prepare_for_pool();
    // prepare_for_pool has just moved the active projectiles into the pool, so calling this again
    // only tops the pool up to its target.
    while (static_cast<int>(_projectile_pool.size() + _active_projectiles.size()) < _projectile_pool_target) {
        auto* projectile = make_child<MultiplierProjectile>();
        projectile->prepare_for_pool();
        _projectile_pool.push_back(projectile->id());
    }
}

// Ends any play in progress before reading the payload, then resets the per-play state, since the
// display may still hold values from its last use.
void ScoreExpressionFloat::play(const eng::Dictionary& payload) {
    _abandon();
    set_position(payload.get("anchor_position", eng::Variant(eng::Vector2())).as_vector2());
    const eng::Variant terms_value = payload.get("terms");
    const eng::Array& terms = terms_value.as_array();
    bool has_base = false;
    for (size_t i = 0; i < terms.size(); ++i) {
        if (terms[i].as_dictionary().get("kind", eng::Variant("multiplier")).as_string() == "base_score") {
            has_base = true;
        }
    }
    const bool has_final = payload.has("final_amount");
    const bool has_start = payload.has("start_amount");
    // A missing final amount falls back to the start amount and then to 0; a missing start amount
    // falls back to the final one.
    const double raw_final = has_final ? payload.get("final_amount").as_float()
                                       : (has_start ? payload.get("start_amount").as_float() : 0.0);
    _final = ScoreValue::finite(raw_final);
    const double start = has_start ? ScoreValue::finite(payload.get("start_amount").as_float()) : _final;
    _negative = payload.has("display_negative") ? payload.get("display_negative").as_bool() : _final < 0.0;
    _target_score = ScoreValue::finite(payload.get("target_score", eng::Variant(0.0)).as_float());
    const double speed = payload.get("playback_speed", eng::Variant(1.0)).as_float();
    // A speed that is not finite, or is 0.01 or less, would stall or break the timers, so it is
    // replaced by 1.
    _speed = std::isfinite(speed) && speed > 0.01 ? speed : 1.0;

    // With a base term the number begins at 0 and that term adds its value on landing; otherwise
    // it begins at the start amount and the terms multiply it.
    _current = has_base ? 0.0 : start;
    _roll_target = _current;
    _number_color = _negative ? NEGATIVE_COLOR : eng::Color(1, 1, 1, 1);
    _size_scale = size_scale_for(_final);
    _golden_played = false;
    _golden_halo = false;
    _golden_halo_pending = false;
    _burn.running = false;
    _burn_intensity = 0.0;
    _burn_material.reset();
    _flash = 0.0;
    _drift = 0.0;
    _drift_speed = -36.0;
    _alpha = 1.0;
    _pulse_count = 0;
    _text = amount_text(_current, _negative);
    _start_delays.clear();
    show();
    set_update_enabled(true);

    if (terms.size() == 0) {
        _roll_target = _final;
        _start_roll(_current, _final, ROLL_DURATION, true);
        _stage_kind = StageKind::ROLL_ONLY;
        _stage_time = 0.0;
        request_redraw();
        return;
    }
    if (has_base && std::abs(start) >= PRE_ROLL_SCORE_THRESHOLD) {
        // Moves only the shown number. _roll_target stays at 0 until the base term lands, so the
        // base value is not counted twice.
        _start_roll(0.0, start, pre_roll_duration(start), false);
    }
    eng::Rng& rng = eng::Rng::global();
    int index = 0;
    for (size_t i = 0; i < terms.size(); ++i) {
        const eng::Dictionary& term = terms[i].as_dictionary();
        const std::string kind = term.get("kind", eng::Variant("multiplier")).as_string();
        const double value = term.get("value", eng::Variant(1.0)).as_float();
        // Skipped before the index is raised, so a zero base score leaves no gap in the delays.
        if (kind == "base_score" && approx(value, 0.0)) {
            continue;
        }
        const double delay = base_start_delay(index);
        _schedule.push_back({term, index, delay, false});
        ++index;
    }
    // Beyond the fourth term each start follows the previous by a random 0.13..0.18 s, one draw per term.
    double running = base_start_delay(3);
    for (Scheduled& scheduled : _schedule) {
        if (scheduled.index > 3) {
            running += rng.randf_range(0.13, 0.18);
            scheduled.delay = running;
        }
        // The jitter goes on the term's own delay and not on running, so it does not build up
        // along the chain. The first term keeps its delay of 0 and starts within play, while the
        // 0.01 floor leaves the others to update.
        if (scheduled.index >= 1) {
            scheduled.delay = std::max(0.01, scheduled.delay + rng.randf_range(-0.02, 0.02));
        }
        _start_delays.push_back(scheduled.delay);
    }
    // Counts terms that have not started as well. If every term was skipped this is 0, and the
    // next update moves straight on to the tail.
    _pending = static_cast<int>(_schedule.size());
    _stage_kind = StageKind::TERMS;
    _stage_time = 0.0;
    for (Scheduled& scheduled : _schedule) {
        if (scheduled.delay <= 0.0) {
            _start_projectile(scheduled);
        }
    }
    request_redraw();
}

void ScoreExpressionFloat::_start_projectile(Scheduled& scheduled) {
    scheduled.started = true;
    MultiplierProjectile* projectile = nullptr;
    // Pooled ids may belong to projectiles that are gone; those are discarded until a live one
    // turns up or the pool is empty.
    while (!_projectile_pool.empty() && projectile == nullptr) {
        projectile = eng::object_cast<MultiplierProjectile>(_projectile_pool.back());
        _projectile_pool.pop_back();
    }
    if (projectile == nullptr) {
        projectile = make_child<MultiplierProjectile>();
    } else if (projectile->get_parent() != this) {
        projectile->reparent(this, false);
    }
    _active_projectiles.push_back(projectile->id());
    projectile->init(scheduled.term, *this, scheduled.index, _play_token);
}

void ScoreExpressionFloat::recycle_projectile(MultiplierProjectile& projectile) {
    std::erase(_active_projectiles, projectile.id());
    projectile.prepare_for_pool();
    if (std::find(_projectile_pool.begin(), _projectile_pool.end(), projectile.id()) ==
        _projectile_pool.end()) {
        _projectile_pool.push_back(projectile.id());
    }
}

// A projectile from an abandoned play must not shorten the current one, so its token is checked
// first.
void ScoreExpressionFloat::decrement_pending_projectiles(uint64_t token) {
    if (token != _play_token) {
        return;
    }
    _pending = std::max(0, _pending - 1);
}

// ---- animations ------------------------------------------------------------------------------

void ScoreExpressionFloat::_start_roll(double from, double to, double duration, bool cubic) {
    _roll = {true, 0.0, duration};
    _roll_from = from;
    _roll_to = to;
    _roll_cubic = cubic;
}

void ScoreExpressionFloat::_start_pulse() {
    _pulse = {true, 0.0, 0.22};
    ++_pulse_count;
}

void ScoreExpressionFloat::_start_flash() {
    // _flash is set to full right away so that a draw before the next update already shows it;
    // _start_shake does the same with its offset.
    _flash_anim = {true, 0.0, 0.22};
    _flash = 1.0;
}

void ScoreExpressionFloat::_start_shake(eng::Vector2 direction) {
    _shake = {true, 0.0, 0.34};
    _shake_from = direction * 28.0;
    _shake_offset = _shake_from;
}

// Works out the new target, limits it to the final amount and restarts the number's animations.
// Terms build on _roll_target rather than _current, so one landing in the middle of a roll still
// uses the full previous result, while the new roll starts from the number on screen and does not
// jump.
void ScoreExpressionFloat::land_projectile(uint64_t token, double value, const std::string& style,
                                           eng::Vector2 entry_dir, const std::string& kind,
                                           bool has_target_amount, double target_amount,
                                           eng::Vector2 attachment_position) {
    if (token != _play_token || _stage_kind == StageKind::IDLE) {
        return;
    }
    double target = 0.0;
    if (has_target_amount) {
        target = ScoreValue::finite(target_amount);
    } else if (_negative) {
        // Works on magnitudes and puts the sign back at the end. With a target of -40, a
        // multiplier of 3 and a final of -100, the magnitude 120 is cut to 100 and the target
        // becomes -100.
        double magnitude = std::abs(_roll_target);
        magnitude = kind == "base_score" ? magnitude + std::abs(value) : magnitude * std::abs(value);
        target = -std::min(magnitude, std::abs(_final));
    } else {
        target = kind == "base_score" ? _roll_target + value : _roll_target * value;
    }
    // Also limits explicit target amounts: 30 × 4 = 120 with a final of 100 stops at 100.
    if (!_negative && _final >= 0.0) {
        target = std::min(target, _final);
    }
    if (_negative) {
        target = std::max(target, _final);
    }
    _roll_target = ScoreValue::finite(target);
    const std::string hit_style = (value < 0.0 || _negative) ? "negative" : style;
    _start_roll(_current, _roll_target, ROLL_DURATION, true);
    _start_pulse();
    _start_flash();
    _start_shake(entry_dir);
    if (are_particles_enabled()) {
        _emit_hit_splash(attachment_position, hit_style, entry_dir);
    }
    // The burn may start once the number is heading for its final value, or when at most one
    // projectile is still pending.
    if (approx(_roll_target, _final) || _pending <= 1) {
        _consider_golden_burn();
    }
}

// Fires at most once per play, and only for a positive final amount that reaches the threshold
// share of the target score. Target scores below 1 are judged as 1.
void ScoreExpressionFloat::_consider_golden_burn() {
    if (_golden_played || _negative || !(_target_score > 0.0) || !(_final > 0.0) ||
        _final < GOLDEN_SCORE_THRESHOLD_RATIO * std::max(_target_score, 1.0)) {
        return;
    }
    _golden_played = true;
    if (are_particles_enabled() && is_gold_burst_enabled()) {
        _emit_gold_burst();
    }
    _burn = {true, 0.0, 0.45};
    _burn_material = make_burn_material();
    // The halo colours wait for the next update instead of changing during the landing.
    _golden_halo_pending = true;
}

bool ScoreExpressionFloat::_parent_uses_shader_bursts() const {
    const auto* layer = dynamic_cast<const FloatingTextLayer*>(get_parent());
    return layer != nullptr && layer->uses_shader_score_bursts();
}

void ScoreExpressionFloat::_emit_hit_splash(eng::Vector2 attachment, const std::string& style,
                                            eng::Vector2 entry_dir) {
    if (_parent_uses_shader_bursts()) {
        auto* layer = dynamic_cast<FloatingTextLayer*>(get_parent());
        const eng::Vector2 down(0.0, 1.0);
        // Mostly downwards with an 18% pull against the entry: an entry of (1, 0) gives (-0.18,
        // 0.82) before normalising. The length check avoids normalising a zero vector.
        eng::Vector2 direction = down.lerp(-entry_dir, 0.18);
        direction = direction.length_squared() > 0.0 ? direction.normalized() : down;
        // The layer takes positions in its own coordinates, so the display's position is added;
        // the emitters below work in the display's frame and need no such step.
        layer->emit_score_burst(get_position() + attachment, style, style == "crit" ? 1.18 : 1.0, false,
                                eng::Vector2(8.0, 5.0), direction);
        return;
    }
    // Without an entry direction the splash goes straight up.
    const eng::Vector2 out = entry_dir.length_squared() > 0.0 ? -entry_dir : eng::Vector2(0.0, -1.0);
    // Emitters shoot straight up in their own frame; turn that frame to the reversed entry.
    const double rotation = out.angle() + 3.14159265358979323846 / 2.0;
    _emit_legacy(attachment, rotation, MultiplierProjectile::burst_tint(style, style == "negative"),
                 style == "crit" ? 82 : 46, 0.7, 0.94, 1.0, 0.85);
}

void ScoreExpressionFloat::_emit_gold_burst() {
    if (_parent_uses_shader_bursts()) {
        auto* layer = dynamic_cast<FloatingTextLayer*>(get_parent());
        layer->emit_score_burst(get_position() + _shake_offset, "gold", std::clamp(_size_scale, 0.8, 1.35),
                                true, eng::Vector2(14.0, 7.0), eng::Vector2(0.0, 1.0));
        return;
    }
    _emit_legacy(_shake_offset, 0.0, eng::Color(1.0f, 0.76f, 0.18f, 1.0f), 150, 0.9, 0.92, 1.25, 1.1);
}

// Takes the first idle emitter and adds one only when all are busy. release_after must outlast the
// particles, because draw skips an emitter once it is released: the callers pass 0.85 s for a life
// of 0.7 and 1.1 s for 0.9.
void ScoreExpressionFloat::_emit_legacy(eng::Vector2 position, double rotation, eng::Color tint, int amount,
                                        double life, double explosiveness, double scale,
                                        double release_after) {
    Emitter* emitter = nullptr;
    for (auto& candidate : _emitters) {
        if (!candidate->busy) {
            emitter = candidate.get();
            break;
        }
    }
    if (emitter == nullptr) {
        _emitters.push_back(std::make_unique<Emitter>());
        emitter = _emitters.back().get();
    }
    // Every setting that varies is written again, since a reused emitter still holds those of its
    // last burst; the restart comes last so that it runs with the new values.
    eng::CpuParticles::Settings& settings = emitter->particles.settings();
    settings.amount = amount;
    settings.lifetime = life;
    settings.one_shot = true;
    settings.explosiveness = explosiveness;
    settings.direction = eng::Vector2(0.0, -1.0);
    settings.spread_degrees = 50.0;
    settings.gravity = eng::Vector2(0.0, 1000.0);
    settings.speed_min = HIT_PARTICLE_BASE_SPEED * 0.4;
    settings.speed_max = HIT_PARTICLE_BASE_SPEED * 1.5;
    settings.damping_min = 45.0;
    settings.damping_max = 95.0;
    settings.scale_min = 4.0 * scale;
    settings.scale_max = 12.0 * scale;
    settings.quad_size = eng::Vector2(1.0, 1.0);
    settings.scale_curve = eng::Curve();
    settings.scale_curve.add_point(0.0, 1.0);
    settings.scale_curve.add_point(0.2, 1.0);
    settings.scale_curve.add_point(1.0, 0.0);
    settings.color_ramp = eng::Gradient{{0.0, eng::Color(1, 1, 1, 1)},
                                        {0.15, eng::Color(1, 1, 1, 0.92f)},
                                        {0.7, eng::Color(1, 1, 1, 0.72f)},
                                        {1.0, eng::Color(1, 1, 1, 0.0f)}};
    settings.color = tint;
    settings.blend = eng::BlendMode::ADD;
    settings.material = shared_particle_material();
    emitter->position = position;
    emitter->rotation = rotation;
    emitter->release_after = release_after;
    emitter->age = 0.0;
    emitter->busy = true;
    emitter->particles.restart();
}

// ---- the number ------------------------------------------------------------------------------

eng::Vector2 ScoreExpressionFloat::_text_size() const {
    // An empty number still gets a nominal size, so attachment points spread out while the amount
    // is zero.
    if (_text.empty()) {
        return {120.0, 68.0};
    }
    return {FloatingTextLayer::measure_text(_text, BASE_FONT_SIZE).x, static_cast<double>(BASE_FONT_SIZE)};
}

// draw scales the text about its top-left corner, so the visible centre moves away from the anchor
// as it grows. At scale 1.5 a 120-unit-wide text has its centre 30 units further right.
eng::Vector2 ScoreExpressionFloat::_drawn_center() const {
    const eng::Vector2 p = _shake_offset + eng::Vector2(0.0, _drift);
    const double s = _size_scale * _pulse_scale;
    return p + _text_size() * ((s - 1.0) / 2.0);
}

// Gives each index a fixed place within 34% of the width and 18% of the height from the centre, so
// inside the drawn box. Index 0 lies straight below the centre. The place follows the pulse, shake
// and drift, so it changes from frame to frame.
eng::Vector2 ScoreExpressionFloat::get_score_attachment_position(int index) const {
    const double phi = 2.39996323 * index;
    const eng::Vector2 drawn = _text_size() * (_size_scale * _pulse_scale);
    return _drawn_center() +
           eng::Vector2(std::sin(phi) * 0.34 * drawn.x, std::cos(1.61 * phi) * 0.18 * drawn.y);
}

// Advances the animations, emitters and drift first, then the stage, and last rebuilds the text
// from the rolled amount.
void ScoreExpressionFloat::update(double delta) {
    if (_stage_kind == StageKind::IDLE) {
        set_update_enabled(false);
        return;
    }
    // Playback speed scales all the timers here, so a speed of 2 halves the rolls, delays, tail
    // and fade alike.
    const double step = delta * _speed;
    using eng::EaseCurve;
    using eng::EaseDirection;

    if (_golden_halo_pending) {
        _golden_halo_pending = false;
        _golden_halo = true;
    }
    if (_roll.running) {
        _roll.elapsed += step;
        const double t = std::clamp(_roll.elapsed / _roll.duration, 0.0, 1.0);
        const double e = _roll_cubic ? ease(EaseCurve::CUBIC, EaseDirection::OUT, t) : t;
        _current = _roll_from + (_roll_to - _roll_from) * e;
        if (t >= 1.0) {
            _roll.running = false;
            // Lands exactly on the target, whatever rounding the interpolation left.
            _current = _roll_to;
        }
    }
    if (_pulse.running) {
        _pulse.elapsed += step;
        const double t = _pulse.elapsed;
        // Three joined phases: up to 1.72 by 0.04 s, down to 0.91 by 0.11 s, then back to 1 by
        // 0.22 s. Each starts at the value where the last one ended, so changing one number means
        // changing its neighbour too. back_out briefly carries the first peak to about 1.79.
        if (t < 0.04) {
            _pulse_scale = 1.0 + 0.72 * back_out(t / 0.04);
        } else if (t < 0.11) {
            _pulse_scale =
                1.72 + (0.91 - 1.72) * ease(EaseCurve::QUAD, EaseDirection::OUT, (t - 0.04) / 0.07);
        } else if (t < 0.22) {
            _pulse_scale = 0.91 + 0.09 * back_out((t - 0.11) / 0.11);
        } else {
            _pulse_scale = 1.0;
            _pulse.running = false;
        }
    }
    if (_flash_anim.running) {
        _flash_anim.elapsed += step;
        const double t = std::clamp(_flash_anim.elapsed / _flash_anim.duration, 0.0, 1.0);
        _flash = 1.0 - ease(EaseCurve::QUAD, EaseDirection::OUT, t);
        if (t >= 1.0) {
            _flash_anim.running = false;
            _flash = 0.0;
        }
    }
    if (_shake.running) {
        _shake.elapsed += step;
        const double t = std::clamp(_shake.elapsed / _shake.duration, 0.0, 1.0);
        // The elastic curve passes 1 before it settles, so the offset swings to the far side of
        // zero and back.
        _shake_offset = _shake_from * (1.0 - ease(EaseCurve::ELASTIC, EaseDirection::OUT, t));
        if (t >= 1.0) {
            _shake.running = false;
            _shake_offset = eng::Vector2();
        }
    }
    if (_burn.running) {
        _burn.elapsed += step;
        const double t = std::clamp(_burn.elapsed / _burn.duration, 0.0, 1.0);
        _burn_intensity = ease(EaseCurve::CUBIC, EaseDirection::OUT, t);
        if (_burn_material != nullptr) {
            _burn_material->set_uniform("intensity", _burn_intensity);
        }
        if (t >= 1.0) {
            _burn.running = false;
        }
    }
    for (auto& emitter : _emitters) {
        if (!emitter->busy) {
            continue;
        }
        emitter->particles.update(
            step, eng::Transform::from_parts(emitter->position, emitter->rotation, eng::Vector2(1.0, 1.0)));
        emitter->age += step;
        if (emitter->age >= emitter->release_after) {
            emitter->busy = false;
            emitter->particles.set_emitting(false);
        }
    }
    _drift += _drift_speed * step;
    _stage_time += step;

    // Remembered so that the code below can tell whether a call it makes has started or abandoned
    // a play.
    const uint64_t token = _play_token;
    switch (_stage_kind) {
        case StageKind::TERMS: {
            bool all_started = true;
            for (Scheduled& scheduled : _schedule) {
                if (!scheduled.started && scheduled.delay <= _stage_time) {
                    _start_projectile(scheduled);
                    // A new play or an abandon clears or refills _schedule, so the loop must not
                    // go on over it.
                    if (token != _play_token) {
                        return;
                    }
                }
                all_started = all_started && scheduled.started;
            }
            // The tail begins only when no term is waiting for its delay and no projectile is
            // still pending.
            if (all_started && _pending == 0) {
                _stage_kind = StageKind::TAIL;
                _stage_time = 0.0;
            }
            break;
        }
        case StageKind::ROLL_ONLY:
            if (!_roll.running && _stage_time >= 0.0) {
                _stage_kind = StageKind::FINISH;
                _stage_time = 0.0;
            }
            break;
        case StageKind::TAIL:
            if (_stage_time >= TAIL_WAIT) {
                _stage_kind = StageKind::FINISH;
                _stage_time = 0.0;
            }
            break;
        case StageKind::FINISH: {
            const double p = std::clamp(_stage_time / FINISH_DURATION, 0.0, 1.0);
            // The rise speeds up from 36 to 320 units per second, and the fade starts at 15% of
            // the stage: at p = 0.575 the alpha is 0.5.
            _drift_speed = -36.0 - 284.0 * p * p;
            _alpha = 1.0 - std::clamp((p - 0.15) / 0.85, 0.0, 1.0);
            if (p >= 1.0) {
                _stage_kind = StageKind::IDLE;
                // The display is idle with updates off before the signal goes out, so a listener
                // that calls play from it has its new state left intact.
                set_update_enabled(false);
                finished.emit(*this);
                // A listener may have reused the display for a new play inside the emission.
                if (token != _play_token) {
                    return;
                }
                if (recycle_on_finish) {
                    _alpha = 0.0;
                    hide();
                } else {
                    free_later();
                }
                return;
            }
            break;
        }
        case StageKind::IDLE:
            break;
    }
    const std::string text = amount_text(_current, _negative);
    if (text != _text) {
        _text = text;
    }
    request_redraw();
}

void ScoreExpressionFloat::draw(eng::DrawList& list) {
    // Drawn before the number, so splashes lie behind it, and before the early return, so they
    // stay visible while the text is empty or faded out.
    for (const auto& emitter : _emitters) {
        if (emitter->busy) {
            emitter->particles.draw(list, nullptr);
        }
    }
    if (_text.empty() || _alpha <= 0.0) {
        return;
    }
    eng::TextMetrics& metrics = eng::Theme::get_default().text_metrics();
    eng::Font* font = metrics.font(BASE_FONT_SIZE, true);
    if (font == nullptr) {
        return;
    }
    const eng::Vector2 size = _text_size();
    const eng::Vector2 centre = _shake_offset + eng::Vector2(0.0, _drift);
    const double s = _size_scale * _pulse_scale;
    const eng::Vector2 top_left = centre - size * 0.5;
    const double baseline = size.y * 0.5 + FloatingTextLayer::measure_text(_text, BASE_FONT_SIZE).y;
    const eng::Transform base = list.transform();
    // Adds the text's place and scale on top of the transform already in the list, which is put
    // back at the end.
    list.set_transform(base * eng::Transform::from_parts(top_left, 0.0, eng::Vector2(s, s)));
    const float a = static_cast<float>(_alpha);
    eng::Color halo_text(0, 0, 0, 0);
    eng::Color halo_outline = OUTLINE_COLOR;
    int halo_width = HALO_OUTLINE;
    // The golden halo takes precedence, so later hits no longer flash the outline red.
    if (_golden_halo) {
        halo_text = eng::Color(1.0f, 0.4f, 0.0f, 0.3f);
        halo_outline = eng::Color(0.5f, 0.15f, 0.0f, 0.82f);
    } else if (_flash > 0.0) {
        halo_outline = eng::Color(1.0f, 0.42f, 0.24f, static_cast<float>(_flash));
        halo_width = FLASH_HALO_OUTLINE;
    }
    // The first of two passes puts the halo behind the number. Outside the golden state its fill
    // is transparent and only the outline shows.
    list.draw_string(font, eng::Vector2(0.0, baseline), _text, halo_text.with_alpha(halo_text.a * a),
                     halo_width, halo_outline.with_alpha(halo_outline.a * a));
    // Without the burn program the golden burn warms the number toward gold as it rises.
    const eng::Color gold(1.0f, 0.78f, 0.3f, 1.0f);
    // At full burn the colour is 60% of the way to gold, so a white number's blue falls from 1 to
    // 0.58.
    const eng::Color fill =
        _burn_material != nullptr
            ? _number_color.with_alpha(a)
            : _number_color.lerp(gold, static_cast<float>(0.6 * _burn_intensity)).with_alpha(a);
    if (_burn_material != nullptr) {
        _burn_material->set_uniform("current_time", _burn.elapsed + _stage_time);
        list.set_material(_burn_material);
    }
    list.draw_string(font, eng::Vector2(0.0, baseline), _text, fill, OUTLINE_SIZE,
                     OUTLINE_COLOR.with_alpha(OUTLINE_COLOR.a * a));
    list.set_material(nullptr);
    list.set_transform(base);
}

}  // namespace game
