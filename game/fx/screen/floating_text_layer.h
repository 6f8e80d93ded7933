#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"
#include "game/fx/screen/floating_text_record.h"

namespace game {

class MegaScoreText;
class ScoreBurstShaderVfx;

/// Every short-lived rising text of a run (scores, money, status words, wave texts), drawn by
/// this one node from plain records, plus the pooled mega score texts for scores that are large
/// against the round's target. A child of FxLayer named "FloatingTextLayer"; also the parent of
/// the hub's score expressions, whose bursts (and the mega texts') it forwards to the shared
/// shader batch. All positions given to it are in its own coordinates. Main thread only.
class FloatingTextLayer : public eng::Node {
public:
    static constexpr int FONT_SIZE = 34;
    static constexpr int OUTLINE_SIZE = 4;
    static constexpr double OUTLINE_ALPHA = 0.75;
    static constexpr double RISE = 72.0;
    static constexpr double DRIFT = 18.0;
    static constexpr double SCREEN_MARGIN = 24.0;
    static constexpr double STATUS_MERGE_RADIUS = 240.0;
    static constexpr double SCORE_MERGE_RADIUS = 150.0;
    static constexpr double MEGA_THRESHOLD_RATIO = 0.1;
    static constexpr int MAX_ACTIVE_MEGA = 9;
    static constexpr int MAX_WAITING_MEGA = 24;
    static constexpr int MEGA_POOL_TARGET = 9;
    static constexpr int MEGA_SPEEDUP_LOAD = 6;
    static constexpr double MEGA_MAX_RATE = 2.6;
    static constexpr double MEGA_SPREAD_RADIUS = 36.0;
    static constexpr double DEFAULT_DURATION = 0.85;
    static constexpr const char* VFX_BACKEND_SETTING = "brimwold/performance/vfx_backend";

    eng::Color positive_money_color{0.1f, 0.95f, 0.25f, 1.0f};
    eng::Color negative_money_color{106.0f / 255.0f, 47.0f / 255.0f, 160.0f / 255.0f, 1.0f};
    eng::Color negative_score_color{106.0f / 255.0f, 47.0f / 255.0f, 160.0f / 255.0f, 1.0f};
    eng::Color status_color{1.0f, 0.9f, 0.28f, 1.0f};
    eng::Color positive_score_color{1.0f, 1.0f, 1.0f, 1.0f};
    int max_active_texts = 32;

    FloatingTextLayer();

    /// A new text rising from `position`; a duration of 0 or below means 0.85 s.
    FloatingTextRecordRef show_text(const std::string& display_text, eng::Vector2 position,
                                    eng::Color text_color = eng::Color(),
                                    FloatingTextAnimationStyle style = FloatingTextAnimationStyle::POP_RISE,
                                    double size_scale = 1.0, double display_duration = -1.0);
    /// "+$2" for 2.7: the whole part of the magnitude, cut, never cast through a fixed-width
    /// integer (huge amounts keep their digits). Never merges.
    FloatingTextRecordRef show_money(double amount, eng::Vector2 position);
    /// Null when the score became a mega text; else the new or the absorbing record.
    FloatingTextRecordRef show_score(double amount, eng::Vector2 position, double target_score,
                                     bool is_crit = false);
    FloatingTextRecordRef show_status(const std::string& display_text, eng::Vector2 position);
    FloatingTextRecordRef show_status(const std::string& display_text, eng::Vector2 position,
                                      eng::Color color);
    FloatingTextRecordRef show_wave_text(const std::string& display_text, eng::Vector2 position,
                                         eng::Color text_color = eng::Color());
    /// Drops every text and waiting mega request, clears the burst batch, parks every mega text.
    void clear_all();
    /// Fills the mega text pool, one node a frame (awaitable).
    eng::Task prebuild_effect_pools();
    /// Read on every call, so a backend switch takes effect at once.
    bool uses_shader_score_bursts() const;
    /// Hands a burst to the shader batch with the shader backend; nothing otherwise.
    void emit_score_burst(eng::Vector2 position, const std::string& style = "normal", double intensity = 1.0,
                          bool gold = false, eng::Vector2 spread = eng::Vector2(),
                          eng::Vector2 direction = eng::Vector2(0, 1));

    const std::vector<FloatingTextRecordRef>& records() const { return _records; }
    int active_mega_count() const { return static_cast<int>(_active_mega.size()); }
    int waiting_mega_count() const { return static_cast<int>(_waiting_mega.size()); }
    int mega_pool_size() const { return static_cast<int>(_mega_pool.size()); }
    const std::vector<eng::ObjectId>& active_mega() const { return _active_mega; }
    ScoreBurstShaderVfx* score_burst_vfx() const { return _burst_vfx; }

    /// The text's size at font size 34 in the default theme's metrics; x is the width, y the
    /// baseline offset (half of ascent minus descent).
    static eng::Vector2 measure_text(const std::string& text, int font_size = FONT_SIZE);
    /// The scale of `style` at `age` seconds.
    static double style_scale(FloatingTextAnimationStyle style, double age);
    /// "+" or "-" then the magnitude in the score popup format, then "!" when crit.
    static std::string score_text(double amount, bool is_crit);
    /// "+"/"-", "$", then the whole digits of the magnitude.
    static std::string money_text(double amount);
    /// The playback rate of every mega text for a backlog of active plus waiting texts.
    static double mega_rate_for_backlog(int backlog);

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;

private:
    struct MegaRequest {
        std::string text;
        eng::Vector2 position;
        double score_ratio = 1.0;
        bool is_crit = false;
    };

    eng::Vector2 _clamp_to_screen(eng::Vector2 position, eng::Vector2 base_size, double size_scale) const;
    void _push_record(const FloatingTextRecordRef& record);
    void _request_mega(const MegaRequest& request);
    void _spawn_mega(const MegaRequest& request);
    void _on_mega_finished(MegaScoreText& text);
    void _prune_mega();
    void _update_mega_rates();
    MegaScoreText* _take_mega_from_pool();
    MegaScoreText* _make_mega();
    /// Plays the first mega text of the layer once in both looks, out of sight, then pools it.
    eng::Task _warm_up_mega(eng::ObjectId text_id);

    std::vector<FloatingTextRecordRef> _records;
    std::vector<eng::ObjectId> _active_mega;
    std::vector<eng::ObjectId> _mega_pool;
    std::vector<eng::ObjectId> _mega_connected;
    std::vector<MegaRequest> _waiting_mega;
    ScoreBurstShaderVfx* _burst_vfx = nullptr;
    bool _mega_warmed = false;
};

}  // namespace game
