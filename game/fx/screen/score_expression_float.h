#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/render/cpu_particles.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"

namespace game {

class MultiplierProjectile;

/// The rolling score of one bucket landing: a large signed number at the bucket, into which
/// every term of the landing's score flies as a MultiplierProjectile; each arrival rolls the
/// number to that term's staged amount, pulses, flashes and knocks it. A tenth of the round's
/// target burns it gold once. Pooled by FxLayer, which makes it a child of FloatingTextLayer
/// (its optional burst operations are looked up there) and takes it back on `finished`.
///
/// The play runs frame by frame on a play token: `prepare_for_pool` and leaving the tree start a
/// new token, so nothing of an interrupted play (waiting projectiles, the finish, `finished`)
/// ever reaches the display's next use.
class ScoreExpressionFloat : public eng::Node {
public:
    static constexpr int BASE_FONT_SIZE = 68;
    static constexpr int OUTLINE_SIZE = 6;
    /// The halo's outline, and its narrower flash after a term lands.
    static constexpr int HALO_OUTLINE = 15;
    static constexpr int FLASH_HALO_OUTLINE = 13;
    /// Every character of a landing's score below ten million.
    static constexpr const char* WARM_UP_GLYPHS = "+0123456789";
    static constexpr eng::Color OUTLINE_COLOR{0.0f, 0.0f, 0.0f, 0.84f};
    static constexpr eng::Color NEGATIVE_COLOR{106.0f / 255.0f, 47.0f / 255.0f, 160.0f / 255.0f, 1.0f};
    static constexpr double PRE_ROLL_SCORE_THRESHOLD = 50.0;
    static constexpr double GOLDEN_SCORE_THRESHOLD_RATIO = 0.1;
    static constexpr double FINISH_DURATION = 0.48;
    static constexpr double ROLL_DURATION = 0.32;
    static constexpr double TAIL_WAIT = 0.25;
    static constexpr double HIT_PARTICLE_BASE_SPEED = 320.0;
    static constexpr const char* PARTICLES_SETTING = "brimwold/fx/score_expression_particles_enabled";
    static constexpr const char* GOLD_BURST_SETTING = "brimwold/fx/score_expression_gold_burst_enabled";
    static constexpr const char* PARTICLES_MARKER = "disable_score_expression_particles.flag";
    static constexpr const char* GOLD_BURST_MARKER = "disable_score_expression_gold_burst.flag";

    /// Reads the projectile pool target now.
    ScoreExpressionFloat();
    ~ScoreExpressionFloat() override;

    bool recycle_on_finish = false;
    /// The display itself, once per completed play.
    eng::Signal<ScoreExpressionFloat&> finished;

    /// Starts a display of `payload` (positions in the parent's space). A running play is
    /// abandoned first, without `finished`.
    void play(const eng::Dictionary& payload);
    /// Ends whatever runs and parks the node.
    void prepare_for_pool();
    /// Parks the node and prebuilds its projectiles.
    void prewarm_instance_effects();

    /// Where projectile `index` strikes the number now (display space).
    eng::Vector2 get_score_attachment_position(int index) const;

    /// The once-per-process warm-up of the legacy look under `parent`: builds the shared
    /// materials, then (first call with a parent, particles enabled) draws one tiny emitter and a
    /// burning "+999999" inside a 1 × 1 px container at alpha 0.01 for two drawn frames and frees
    /// it. Later calls only build the materials. The FX hub awaits it on the legacy backend.
    static eng::Task prewarm_runtime_resources(eng::Node* parent);
    static bool runtime_resources_warmed();
    /// The glow program every legacy emitter draws through; null without the shader file.
    static const eng::MaterialRef& shared_particle_material();
    /// A new material over the burn program with its fire colours; null without the shader file.
    static eng::MaterialRef make_burn_material();

    /// The two switches, read once per process.
    static bool are_particles_enabled();
    static bool is_gold_burst_enabled();
    /// Forgets the switches and the warm-up so the next query reads them again (tests).
    static void reset_switches_for_tests();

    /// d(i) without the random parts for i ≤ 3: 0, 0.13, 0.309, 0.513 s (at speed 1).
    static double base_start_delay(int index);
    /// clamp(0.8 + 0.18 ln(1 + m / 80), 0.8, 1.5).
    static double size_scale_for(double magnitude);
    /// The number's text for `amount`: empty for zero, else the sign and the popup format.
    static std::string amount_text(double amount, bool negative);
    /// clamp(0.5 + 0.4 ln(1 + |start| / 80), 0.35, 1.2) s.
    static double pre_roll_duration(double start_amount);

    // ---- called by the display's projectiles (stale tokens are ignored) ----
    void land_projectile(uint64_t token, double value, const std::string& style, eng::Vector2 entry_dir,
                         const std::string& kind, bool has_target_amount, double target_amount,
                         eng::Vector2 attachment_position);
    void decrement_pending_projectiles(uint64_t token);
    void recycle_projectile(MultiplierProjectile& projectile);

    uint64_t play_token() const { return _play_token; }
    bool is_playing() const { return _stage_kind != StageKind::IDLE; }
    double playback_speed() const { return _speed; }
    bool is_negative() const { return _negative; }
    int pending_count() const { return _pending; }
    double current_amount() const { return _current; }
    double roll_target() const { return _roll_target; }
    double final_amount() const { return _final; }
    const std::string& text() const { return _text; }
    double alpha() const { return _alpha; }
    double drift() const { return _drift; }
    bool golden_burn_played() const { return _golden_played; }
    double burn_intensity() const { return _burn_intensity; }
    /// The golden burn's own material; null before the burn or without the burn program.
    const eng::MaterialRef& burn_material() const { return _burn_material; }
    double pulse_scale() const { return _pulse_scale; }
    double flash_alpha() const { return _flash; }
    eng::Vector2 shake_offset() const { return _shake_offset; }
    int active_projectile_count() const { return static_cast<int>(_active_projectiles.size()); }
    int projectile_pool_size() const { return static_cast<int>(_projectile_pool.size()); }
    int projectile_pool_target() const { return _projectile_pool_target; }
    /// Start delays of the current play's projectiles, by index (seconds at speed 1).
    const std::vector<double>& start_delays() const { return _start_delays; }
    int pulse_count() const { return _pulse_count; }
    int legacy_emitter_count() const { return static_cast<int>(_emitters.size()); }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_exit_tree() override;

private:
    enum class StageKind { IDLE, TERMS, ROLL_ONLY, TAIL, FINISH };
    struct Scheduled {
        eng::Dictionary term;
        int index = 0;
        double delay = 0.0;
        bool started = false;
    };
    struct Anim {
        bool running = false;
        double elapsed = 0.0;
        double duration = 0.0;
    };
    struct Emitter {
        eng::CpuParticles particles;
        eng::Vector2 position;
        double rotation = 0.0;
        double release_after = 0.0;
        double age = 0.0;
        bool busy = false;
    };

    void _stop_animations();
    void _start_roll(double from, double to, double duration, bool cubic);
    void _start_pulse();
    void _start_flash();
    void _start_shake(eng::Vector2 direction);
    void _consider_golden_burn();
    void _emit_hit_splash(eng::Vector2 attachment, const std::string& style, eng::Vector2 entry_dir);
    void _emit_gold_burst();
    void _emit_legacy(eng::Vector2 position, double rotation, eng::Color tint, int amount, double life,
                      double explosiveness, double scale, double release_after);
    void _start_projectile(Scheduled& scheduled);
    void _recycle_all_projectiles();
    void _abandon();
    eng::Vector2 _drawn_center() const;
    eng::Vector2 _text_size() const;
    bool _parent_uses_shader_bursts() const;

    uint64_t _play_token = 1;
    StageKind _stage_kind = StageKind::IDLE;
    double _stage_time = 0.0;
    double _speed = 1.0;
    bool _negative = false;
    double _current = 0.0;
    double _roll_target = 0.0;
    double _final = 0.0;
    double _target_score = 0.0;
    double _size_scale = 0.8;
    double _alpha = 0.0;
    double _drift = 0.0;
    double _drift_speed = -36.0;
    double _flash = 0.0;
    double _pulse_scale = 1.0;
    int _pulse_count = 0;
    bool _golden_played = false;
    bool _golden_halo = false;
    bool _golden_halo_pending = false;
    double _burn_intensity = 0.0;
    Anim _burn;
    eng::MaterialRef _burn_material;
    eng::Vector2 _shake_offset;
    eng::Vector2 _shake_from;
    std::string _text;
    eng::Color _number_color{1, 1, 1, 1};
    int _pending = 0;
    std::vector<Scheduled> _schedule;
    std::vector<double> _start_delays;
    // Animations, one of each kind at a time.
    Anim _roll;
    double _roll_from = 0.0;
    double _roll_to = 0.0;
    bool _roll_cubic = true;
    Anim _pulse;
    Anim _flash_anim;
    Anim _shake;
    std::vector<eng::ObjectId> _projectile_pool;
    std::vector<eng::ObjectId> _active_projectiles;
    int _projectile_pool_target = 6;
    std::vector<std::unique_ptr<Emitter>> _emitters;
};

}  // namespace game
