#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"
#include "game/core/vfx_request.h"

namespace eng {
class Haptics;
class Mixer;
}  // namespace eng

namespace game {

class BrimwoldSfxPlayer;
class CardUiSfxPlayer;
class FloatingTextLayer;
class GameContext;
class OverlayEffectLayer;
class ScoreExpressionFloat;
class ScreenShake;

/// The one screen-space presentation hub of a run: turns the event bus's presentation signals
/// into floating texts, rolling score expressions, the coin flip and egg shell, screen shake and
/// vibration, and binds the two sound players to the same bus. Game logic never calls it; it
/// only emits bus signals. Built, warmed and parked on the home screen, then adopted by the
/// in-run root (node name "FxLayer"), which binds it to the run's context once.
///
/// Owns its children: "FloatingTextLayer" (parent of every score expression node for its whole
/// life), "OverlayEffectLayer", "BrimwoldSfxPlayer", "CardUiSfxPlayer" and "ScreenShake".
class FxLayer : public eng::Node {
public:
    static constexpr double SCORE_HAPTIC_WINDOW_SECONDS = 0.035;
    static constexpr int SCORE_HAPTIC_MIN_DURATION_MS = 6;
    static constexpr int SCORE_HAPTIC_MAX_DURATION_MS = 28;
    static constexpr double SCORE_HAPTIC_FULL_AMOUNT = 128.0;
    static constexpr double FLOATING_TEXT_PREWARM_TARGET_SCORE = 20000000000.0;
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/score_expression_capacity";

    /// Reads the capacity setting now; `mixer` null means the shared mixer (for the sounds).
    explicit FxLayer(eng::Mixer* mixer = nullptr);

    /// Keeps the context; connects the bus now when ready, else when it becomes ready. The bus
    /// is connected at most once per hub.
    void bind(std::shared_ptr<GameContext> context);
    /// Where vibration pulses go; not owned, may stay null (no vibration).
    void set_haptics(eng::Haptics* haptics) { _haptics = haptics; }
    eng::Haptics* haptics() const { return _haptics; }
    /// The device's haptics as the application publishes them at start-up (the App owns them and
    /// outlives every hub); the in-run root hands them to the hub it uses. Null until published.
    static eng::Haptics* platform_haptics();
    static void set_platform_haptics(eng::Haptics* haptics);

    /// The home screen's warm-up (awaitable): calls `progress_callback` 3 + N times, N being the
    /// number of pooled expressions it plays.
    eng::Task prewarm_effects_now(std::function<void()> progress_callback = {}, double playback_speed = 1.0);
    /// Parks the hub (stored by the scene controller between runs).
    void prepare_for_scene_cache();
    /// Unparks it (adopted by the in-run root).
    void prepare_for_scene_use();

    /// round(6 + 22 × clamp(√score / √128, 0, 1)) ms, halves away from zero.
    static int haptic_duration_ms(double score);

    const std::shared_ptr<GameContext>& context() const { return _context; }
    int score_expression_capacity() const { return _capacity; }
    bool is_context_bound() const { return _context_bound; }
    bool is_screen_shake_enabled() const { return _shake_enabled; }
    double pending_haptic_score() const { return _pending_haptic; }
    int active_score_expression_count() const { return static_cast<int>(_active.size()); }
    int pooled_score_expression_count() const { return static_cast<int>(_pool.size()); }
    FloatingTextLayer* floating_text_layer() const { return _floating; }
    OverlayEffectLayer* overlay_effect_layer() const { return _overlay; }
    BrimwoldSfxPlayer* brimwold_sfx_player() const { return _sfx; }
    CardUiSfxPlayer* card_ui_sfx_player() const { return _card_sfx; }
    ScreenShake* screen_shake() const { return _shake; }

    /// The warm-up's score expression payload (layer coordinates).
    static eng::Dictionary prewarm_payload(double playback_speed);

    void update(double delta) override;

protected:
    void on_ready() override;

private:
    void _fill_pool();
    void _connect_bus();
    eng::Vector2 _to_local(eng::Vector2 canvas_position) const;
    void _on_money_text(double amount, eng::Vector2 canvas_position);
    void _on_score_text(double amount, eng::Vector2 canvas_position, bool is_crit);
    void _on_score_expression(const eng::Dictionary& payload);
    void _on_feedback_text(const std::string& text, eng::Vector2 canvas_position, eng::Color color);
    void _on_vfx(const VfxRequestRef& request);
    void _on_shake_enabled(bool enabled);
    void _on_shake(double amplitude, double duration);
    void _on_haptic(double score_amount);
    void _flush_haptic();
    void _connect_expression(ScoreExpressionFloat& expression);
    void _on_expression_finished(ScoreExpressionFloat& expression);
    ScoreExpressionFloat* _take_from_pool();
    eng::Task _resource_warmup();

    std::shared_ptr<GameContext> _context;
    eng::Haptics* _haptics = nullptr;
    int _capacity = 40;
    bool _context_bound = false;
    bool _shake_enabled = true;
    double _pending_haptic = 0.0;
    double _haptic_elapsed = 0.0;
    bool _prebuild_running = false;
    std::vector<eng::ObjectId> _pool;
    std::vector<eng::ObjectId> _active;
    std::vector<eng::ObjectId> _connected;
    FloatingTextLayer* _floating = nullptr;
    OverlayEffectLayer* _overlay = nullptr;
    BrimwoldSfxPlayer* _sfx = nullptr;
    CardUiSfxPlayer* _card_sfx = nullptr;
    ScreenShake* _shake = nullptr;
};

}  // namespace game
