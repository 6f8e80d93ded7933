/*
 * Turns requests from the run's event bus into screen feedback: rising texts, score expressions,
 * overlay effects, shake, sound and vibration. Child nodes do the drawing and playing, while this
 * hub routes each request, converts text and expression positions from canvas to floating layer
 * coordinates, and keeps a bounded pool of score expressions. An expression moves from the pool to
 * the active list, plays, and comes back through its finished signal; when none can be had, a
 * plain score text stands in. Listening starts once the node is ready and a context with a bus is
 * bound, in either order. Parking for the scene cache returns active expressions to the pool and
 * must be undone before the hub is used again.
 */
#include "game/fx/screen/fx_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/project_settings.h"
#include "engine/platform/haptics.h"
#include "engine/time/wait.h"
#include "game/core/perf_trace.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/overlay_effect_layer.h"
#include "game/fx/screen/score_expression_float.h"
#include "game/fx/screen/screen_shake.h"
#include "game/fx/sound/brimwold_sfx_player.h"
#include "game/fx/sound/card_ui_sfx_player.h"
#include "game/itemtext/item_text.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"

namespace game {

namespace {

// Played by the world effect layer, which completes them itself.
constexpr std::array<std::string_view, 19> WORLD_VFX_IDS = {"peg.asteroid_shatter",
                                                            "peg.sun_solar_flare_beam",
                                                            "peg.coil_counter_lightning",
                                                            "peg.relay_lightning",
                                                            "peg.supernova_full_board_impact",
                                                            "peg.supernova_decay",
                                                            "peg.neutron_star_laser_sweep",
                                                            "ball.laser_beam",
                                                            "peg.black_hole_absorb",
                                                            "peg.black_hole_burst",
                                                            "ball.bomb_explosion",
                                                            "imperishable_shield",
                                                            "peg.substitute_redirect_pulse",
                                                            "ocean_star_aura",
                                                            "peg.crystal_star_converge",
                                                            "peg.axe_absorb",
                                                            "ball.echo_refire",
                                                            "teleport_rift",
                                                            "ball.slime_impact_batch"};

// Positive infinity in both coordinates marks a term without a source position. Test for it before
// any transform: infinity times a zero matrix entry gives NaN, and the mark could no longer be
// recognised.
bool is_no_position(eng::Vector2 p) {
    return std::isinf(p.x) && std::isinf(p.y) && p.x > 0 && p.y > 0;
}

}  // namespace

namespace {
// Shared by all hubs and null until set. It is a plain pointer that nothing here deletes, so the
// object must outlive its use.
eng::Haptics* g_platform_haptics = nullptr;
}  // namespace

eng::Haptics* FxLayer::platform_haptics() {
    return g_platform_haptics;
}

void FxLayer::set_platform_haptics(eng::Haptics* haptics) {
    g_platform_haptics = haptics;
}

FxLayer::FxLayer(eng::Mixer* mixer) : eng::Node("FxLayer") {
    // The setting defaults to 40 and is raised to at least 1, so a value of 0 or below still
    // leaves one expression.
    _capacity = static_cast<int>(std::max<int64_t>(1, eng::ProjectSettings::get_int(CAPACITY_SETTING, 40)));
    _floating = make_child<FloatingTextLayer>();
    _overlay = make_child<OverlayEffectLayer>();
    _sfx = make_child<BrimwoldSfxPlayer>(mixer);
    _sfx->load_default_variants();
    _card_sfx = make_child<CardUiSfxPlayer>(mixer);
    _shake = make_child<ScreenShake>();
}

// Maps a score to milliseconds along a square root curve, so small scores can still be told apart:
// a quarter of the full amount gives sqrt(0.25) = 0.5, halfway between the shortest and longest
// duration. Amounts above the full one are capped. Negative scores, NaN and negative infinity
// count as 0 and give the minimum; positive infinity counts as the full amount.
int FxLayer::haptic_duration_ms(double score) {
    const double safe =
        std::isfinite(score) ? std::max(score, 0.0) : (score > 0 ? SCORE_HAPTIC_FULL_AMOUNT : 0.0);
    const double n = std::clamp(std::sqrt(safe) / std::sqrt(SCORE_HAPTIC_FULL_AMOUNT), 0.0, 1.0);
    return static_cast<int>(eng::round_half_away(
        SCORE_HAPTIC_MIN_DURATION_MS + (SCORE_HAPTIC_MAX_DURATION_MS - SCORE_HAPTIC_MIN_DURATION_MS) * n));
}

void FxLayer::on_ready() {
    // Updates serve only the vibration window, so they stay off until _on_haptic turns them on.
    set_update_enabled(false);
    _fill_pool();
    start_task(_resource_warmup());
    if (_context != nullptr) {
        _connect_bus();
    }
}

// Counts active expressions as well as pooled ones, so calling it again while some are playing
// does not push the total past the capacity: with a capacity of 40, 30 pooled and 10 active,
// nothing is made. The lists hold ids rather than pointers; the nodes themselves are children of
// the floating layer.
void FxLayer::_fill_pool() {
    while (static_cast<int>(_pool.size() + _active.size()) < _capacity) {
        auto* expression = _floating->make_child<ScoreExpressionFloat>();
        expression->recycle_on_finish = true;
        expression->prewarm_instance_effects();
        _pool.push_back(expression->id());
    }
}

void FxLayer::bind(std::shared_ptr<GameContext> context) {
    _context = std::move(context);
    // Before the node is ready the context is only stored, and on_ready makes the connection.
    if (is_ready()) {
        _connect_bus();
    }
}

void FxLayer::_connect_bus() {
    // The flag is set only after the null checks, so a call that comes too early leaves a later
    // one free to connect. Once set, it keeps every handler from being connected twice, which
    // would show each text double.
    if (_context_bound || _context == nullptr || _context->bus == nullptr) {
        return;
    }
    _context_bound = true;
    _sfx->bind(_context);
    _card_sfx->bind(_context);
    GameEventBus& bus = *_context->bus;
    const eng::ObjectId self = id();
    bus.money_text_requested.connect(self,
                                     [this](double amount, eng::Vector2 at) { _on_money_text(amount, at); });
    bus.score_text_requested.connect(
        self, [this](double amount, eng::Vector2 at, bool crit) { _on_score_text(amount, at, crit); });
    bus.score_expression_requested.connect(
        self, [this](const eng::Dictionary& payload) { _on_score_expression(payload); });
    bus.feedback_text_requested.connect(self,
                                        [this](const std::string& text, eng::Vector2 at, eng::Color color) {
                                            _on_feedback_text(text, at, color);
                                        });
    bus.vfx_requested.connect(self, [this](const VfxRequestRef& request) { _on_vfx(request); });
    bus.screen_shake_enabled_changed.connect(self, [this](bool enabled) { _on_shake_enabled(enabled); });
    bus.screen_shake_requested.connect(
        self, [this](double amplitude, double duration) { _on_shake(amplitude, duration); });
    bus.haptic_feedback_requested.connect(self, [this](double amount) { _on_haptic(amount); });
}

// Uses the floating layer's transform at the moment of the call, so any offset it has then is
// taken out: with the layer shifted by (10, 0), canvas point (110, 50) becomes (100, 50).
eng::Vector2 FxLayer::_to_local(eng::Vector2 canvas_position) const {
    return _floating->get_global_transform().affine_inverse().xform(canvas_position);
}

void FxLayer::_on_money_text(double amount, eng::Vector2 canvas_position) {
    _floating->show_money(amount, _to_local(canvas_position));
}

void FxLayer::_on_score_text(double amount, eng::Vector2 canvas_position, bool is_crit) {
    if (PerfTrace::is_enabled()) {
        eng::Dictionary data;
        data.set("amount", amount);
        data.set("is_crit", is_crit);
        PerfTrace::mark("score_text", data);
    }
    // Without a context or state the target passed on is 0.
    const double target =
        _context != nullptr && _context->state != nullptr ? _context->state->target_score : 0.0;
    _floating->show_score(amount, _to_local(canvas_position), target, is_crit);
}

void FxLayer::_on_feedback_text(const std::string& text, eng::Vector2 canvas_position, eng::Color color) {
    _floating->show_status(text, _to_local(canvas_position), color);
}

void FxLayer::_on_shake_enabled(bool enabled) {
    if (enabled == _shake_enabled) {
        return;
    }
    _shake_enabled = enabled;
    // Switching shake off also ends one already running; requests that arrive while it is off are
    // dropped, not saved.
    if (!enabled) {
        _shake->stop();
    }
}

void FxLayer::_on_shake(double amplitude, double duration) {
    if (_shake_enabled) {
        _shake->shake(amplitude, duration);
    }
}

void FxLayer::_on_haptic(double score_amount) {
    // A NaN must not reach the sum: it would stay NaN, fail the "greater than 0" test in update
    // and block every later vibration.
    if (std::isfinite(score_amount)) {
        _pending_haptic += score_amount;
    }
    set_update_enabled(true);
}

// Joins the scores of one window into a single vibration: 100 and then 250 inside the window give
// one pulse for 350. After a flush the clock is back at 0 and updates are off, so the next window
// starts with the next request rather than with the last pulse.
void FxLayer::update(double delta) {
    _haptic_elapsed += delta;
    if (_pending_haptic > 0.0 && _haptic_elapsed >= SCORE_HAPTIC_WINDOW_SECONDS) {
        _flush_haptic();
    }
}

void FxLayer::_flush_haptic() {
    // The sum is taken and reset before the device check, so without haptics the scores are
    // discarded instead of piling up.
    const double score = _pending_haptic;
    _pending_haptic = 0.0;
    _haptic_elapsed = 0.0;
    set_update_enabled(false);
    if (_haptics != nullptr) {
        _haptics->vibrate(haptic_duration_ms(score));
    }
}

void FxLayer::_on_vfx(const VfxRequestRef& request) {
    if (request == nullptr) {
        return;
    }
    if (PerfTrace::is_enabled()) {
        eng::Dictionary data;
        data.set("vfx_id", request->vfx_id);
        PerfTrace::mark("fx_layer_vfx", data);
    }
    if (request->vfx_id == "coin.flip") {
        if (_context != nullptr && _context->bus != nullptr) {
            _context->bus->card_flip_audio_requested.emit();
        }
        const double multiplier = request->params.get("multiplier", eng::Variant(1.0)).as_float();
        // The callback runs later, so it holds the hub's id instead of `this` and looks the node
        // up again; the hub may be gone by then.
        const eng::ObjectId self = id();
        _overlay->play_coin_flip(
            multiplier, request->canvas_position, [self, request, multiplier](eng::Vector2 at) {
                auto* hub = eng::object_cast<FxLayer>(self);
                if (hub == nullptr) {
                    return;
                }
                // `at` comes in canvas coordinates: it is converted for the status text but put
                // into the result unchanged.
                hub->_floating->show_status(ItemText::feedback_multiplier_text(multiplier),
                                            hub->_to_local(at), ItemText::feedback_multiplier_color());
                eng::Dictionary result;
                result.set("multiplier", multiplier);
                result.set("canvas_position", at);
                request->complete(result);
            });
        return;
    }
    if (request->vfx_id == "egg.shell.break") {
        _overlay->play_egg_shell_break(request->canvas_position, request->params,
                                       [request] { request->complete(); });
        return;
    }
    // Left uncompleted on purpose, since completing here would report the effect as done before
    // the world layer has played it.
    if (std::find(WORLD_VFX_IDS.begin(), WORLD_VFX_IDS.end(), request->vfx_id) != WORLD_VFX_IDS.end()) {
        return;
    }
    // Ids not handled above complete at once with no result, so a requester is not left waiting. A
    // new world effect must therefore be added to WORLD_VFX_IDS, or it is reported finished here
    // immediately.
    request->complete();
}

// Takes the most recently returned expression. Ids whose node no longer exists fail the cast and
// are dropped on the way; null means the pool is empty.
ScoreExpressionFloat* FxLayer::_take_from_pool() {
    while (!_pool.empty()) {
        const eng::ObjectId id = _pool.back();
        _pool.pop_back();
        if (auto* expression = eng::object_cast<ScoreExpressionFloat>(id)) {
            return expression;
        }
    }
    return nullptr;
}

void FxLayer::_connect_expression(ScoreExpressionFloat& expression) {
    if (expression.get_parent() != _floating) {
        expression.reparent(_floating, false);
    }
    // An expression is reused many times but must be connected once, or _on_expression_finished
    // would run several times for one finish.
    if (std::find(_connected.begin(), _connected.end(), expression.id()) == _connected.end()) {
        _connected.push_back(expression.id());
        expression.finished.connect(id(),
                                    [this](ScoreExpressionFloat& done) { _on_expression_finished(done); });
    }
}

void FxLayer::_on_score_expression(const eng::Dictionary& payload) {
    // Kept in a named local because `terms` may refer into it.
    const eng::Variant terms_value = payload.get("terms");
    const eng::Array& terms = terms_value.as_array();
    if (PerfTrace::is_enabled()) {
        eng::Dictionary data;
        data.set("final_amount", payload.get("final_amount", eng::Variant(0.0)).as_float());
        data.set("terms", static_cast<int64_t>(terms.size()));
        PerfTrace::mark("score_expression", data);
    }
    // Positions are rewritten in deep copies, so the payload that other listeners of the signal
    // may receive keeps its canvas coordinates.
    eng::Dictionary local = payload.deep_copy();
    const eng::Vector2 anchor =
        _to_local(payload.get("anchor_position", eng::Variant(eng::Vector2())).as_vector2());
    local.set("anchor_position", anchor);
    eng::Array local_terms;
    // Needed only by the fallback text, where one crit term is enough to mark the whole score as
    // crit.
    bool any_crit = false;
    for (size_t i = 0; i < terms.size(); ++i) {
        eng::Dictionary term = terms[i].as_dictionary().deep_copy();
        if (term.get("style").as_string() == "crit") {
            any_crit = true;
        }
        if (term.has("source_position")) {
            const eng::Vector2 source = term.get("source_position").as_vector2();
            if (!is_no_position(source)) {
                term.set("source_position", _to_local(source));
            }
        }
        local_terms.push_back(eng::Variant(term));
    }
    local.set("terms", eng::Variant(local_terms));

    ScoreExpressionFloat* expression =
        static_cast<int>(_active.size()) >= _capacity ? nullptr : _take_from_pool();
    if (expression == nullptr) {
        // Never dropped, never queued: the landing still shows its score.
        _floating->show_score(payload.get("final_amount", eng::Variant(0.0)).as_float(), anchor,
                              payload.get("target_score", eng::Variant(0.0)).as_float(), any_crit);
        return;
    }
    _connect_expression(*expression);
    // Listed as active before playing, so that a finish during play would still find the id to
    // remove.
    _active.push_back(expression->id());
    expression->play(local);
}

void FxLayer::_on_expression_finished(ScoreExpressionFloat& expression) {
    std::erase(_active, expression.id());
    expression.prepare_for_pool();
    // The check keeps an id from entering the pool twice, which would let two scores share one
    // node.
    if (std::find(_pool.begin(), _pool.end(), expression.id()) == _pool.end()) {
        _pool.push_back(expression.id());
    }
}

// One warmup runs at a time. A second caller, such as prewarm_effects_now while the task from
// on_ready is still going, polls each frame until the first is done, and gives up if the hub
// leaves the stage.
eng::Task FxLayer::_resource_warmup() {
    if (_prebuild_running) {
        while (_prebuild_running && is_in_stage()) {
            co_await eng::Wait::next_frame();
        }
        co_return;
    }
    _prebuild_running = true;
    _fill_pool();
    // These resources are prepared only when bursts do not go through the shader batch.
    if (!_floating->uses_shader_score_bursts()) {
        eng::Task warmup = ScoreExpressionFloat::prewarm_runtime_resources(_floating);
        co_await warmup;
    }
    _prebuild_running = false;
}

// Sample expression with one base, one normal and one crit term, so each of these styles is
// played. The targets form a running total, 123456, then 765432, then 987654, and the last equals
// final_amount.
eng::Dictionary FxLayer::prewarm_payload(double playback_speed) {
    auto term = [](const char* kind, double value, const char* label, eng::Vector2 source, const char* style,
                   double target) {
        eng::Dictionary t;
        t.set("kind", kind);
        t.set("value", value);
        t.set("label", label);
        t.set("source_position", source);
        t.set("style", style);
        t.set("target_amount", target);
        return eng::Variant(t);
    };
    eng::Dictionary payload;
    payload.set("start_amount", 0.0);
    payload.set("final_amount", 987654.0);
    payload.set("display_negative", false);
    payload.set("anchor_position", eng::Vector2(400, 620));
    payload.set("target_score", 10000000.0);
    payload.set("playback_speed", playback_speed);
    payload.set("terms",
                eng::Variant(eng::Array{
                    term("base_score", 123456.0, "+1234567890", eng::Vector2(300, 700), "base", 123456.0),
                    term("multiplier", 7.89, "x7.89", eng::Vector2(420, 700), "normal", 765432.0),
                    term("multiplier", 3.21, "x3.21", eng::Vector2(540, 700), "crit", 987654.0)}));
    return payload;
}

// Runs in stages, reporting progress after each and then after every expression. The callback is
// taken by value because the coroutine outlives the call; the lambda below refers to the copy kept
// in its frame.
eng::Task FxLayer::prewarm_effects_now(std::function<void()> progress_callback, double playback_speed) {
    auto progress = [&progress_callback] {
        if (progress_callback) {
            progress_callback();
        }
    };
    co_await _floating->prebuild_effect_pools();
    progress();
    co_await _resource_warmup();
    progress();

    const double target = FLOATING_TEXT_PREWARM_TARGET_SCORE;
    // Shows positive, negative and crit scores, money of both signs, a status and a wave text; the
    // last two contain all ten digits.
    _floating->show_score(3200000000.0, eng::Vector2(260, 520), target);
    _floating->show_score(-987654321.0, eng::Vector2(440, 520), target);
    _floating->show_score(2800000000.0, eng::Vector2(620, 520), target, true);
    _floating->show_money(987654321.0, eng::Vector2(320, 620));
    _floating->show_money(-987654321.0, eng::Vector2(560, 620));
    _floating->show_status("x0123456789", eng::Vector2(360, 720), eng::Color(1.0f, 0.9f, 0.28f));
    _floating->show_wave_text("0123456789", eng::Vector2(600, 720), eng::Color(1, 1, 1, 1));
    // The texts need a few frames on screen to be drawn before they are cleared. clear_all drops
    // every text of the layer, so live texts showing at this moment would go too.
    for (int frame = 0; frame < 3; ++frame) {
        co_await eng::Wait::next_frame();
    }
    _floating->clear_all();
    progress();

    // All expressions are taken out before the first one plays. The pool hands out the last one
    // returned, so taking and playing in turn would keep warming the same node. They are not
    // listed as active; each goes back through _on_expression_finished.
    std::vector<eng::ObjectId> taken;
    while (static_cast<int>(taken.size()) < _capacity) {
        ScoreExpressionFloat* expression = _take_from_pool();
        if (expression == nullptr) {
            break;
        }
        taken.push_back(expression->id());
    }
    const eng::Dictionary payload = prewarm_payload(playback_speed);
    for (eng::ObjectId expression_id : taken) {
        auto* expression = eng::object_cast<ScoreExpressionFloat>(expression_id);
        if (expression == nullptr) {
            continue;
        }
        _connect_expression(*expression);
        expression->play(payload);
        // The token identifies this one playback. The wait ends when the node is gone, has
        // stopped, or has been started again by someone else, so a replay cannot prolong it.
        const uint64_t token = expression->play_token();
        auto done = [expression_id, token] {
            auto* node = eng::object_cast<ScoreExpressionFloat>(expression_id);
            return node == nullptr || node->play_token() != token || !node->is_playing();
        };
        co_await eng::Wait::until(done);
        progress();
    }
}

void FxLayer::prepare_for_scene_cache() {
    set_position(eng::Vector2());
    _floating->clear_all();
    // Works on a copy with the list already emptied, so the loop stays valid even if resetting an
    // expression leads to _on_expression_finished, which erases from _active. The pool check below
    // covers the same case.
    const std::vector<eng::ObjectId> active = _active;
    _active.clear();
    for (eng::ObjectId expression_id : active) {
        if (auto* expression = eng::object_cast<ScoreExpressionFloat>(expression_id)) {
            expression->prepare_for_pool();
            if (std::find(_pool.begin(), _pool.end(), expression_id) == _pool.end()) {
                _pool.push_back(expression_id);
            }
        }
    }
    // Scores not yet felt are thrown away, so the next run does not open with a vibration from
    // this one.
    _pending_haptic = 0.0;
    _haptic_elapsed = 0.0;
    // A parked hub processes nothing, so a shake still running would leave the picture moved
    // (and the post shader on) until the next run; it ends here, exactly unshifted.
    _shake->stop();
    set_update_enabled(false);
    hide();
    set_pause_behavior(eng::PauseBehavior::DISABLED);
}

// Undoes the hiding and the pause of prepare_for_scene_cache. Updates stay off until the next
// haptic request turns them on.
void FxLayer::prepare_for_scene_use() {
    set_position(eng::Vector2());
    show();
    set_pause_behavior(eng::PauseBehavior::INHERIT);
}

}  // namespace game
