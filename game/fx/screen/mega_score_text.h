#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/render/cpu_particles.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"

namespace game {

class MegaScoreLabel;

/// A large, slamming, fire-coloured score text for a score that is big against the round's
/// target. Pooled by FloatingTextLayer, which makes it, plays it and takes it back on
/// `finished`; without `recycle_on_finish` it frees itself at the end. Its children are
/// "GlowLabel" (the coloured glow) under "MainLabel" (the face, drawn through its own copy of
/// the fire shader material when the program exists); the legacy burst is drawn by the node.
class MegaScoreText : public eng::Node {
public:
    static constexpr const char* FIRE_SHADER_PATH = "fx/screen/fire_text";
    /// The sizes the glyphs are made at, each drawn once by the layer's warm-up: a text is drawn
    /// from the smallest at or above its font size (the largest beyond them), scaled down to it,
    /// so no score of a round makes glyphs of its own, whatever its size.
    static constexpr int RASTER_SIZES[] = {64, 84, 114};
    /// The glow's and the face's outlines at a raster size. Each raster serves sizes down to
    /// about 1/1.3 of it, so scaled down these are the look's 14 and 6 px at the middle of that
    /// span and within 15% of them across it.
    static constexpr int GLOW_RASTER_OUTLINE = 16;
    static constexpr int FACE_RASTER_OUTLINE = 7;
    /// Every character of a score below ten million, crits included: what the warm-up draws.
    static constexpr const char* WARM_UP_GLYPHS = "+0123456789!";

    MegaScoreText();

    bool recycle_on_finish = false;
    /// Emitted at the end of a play, before the node hides (recycling) or frees itself.
    eng::Signal<MegaScoreText&> finished;

    /// Starts from the node's current position.
    void play(const std::string& display_text, double score_ratio = 1.0, bool is_crit = false);
    /// The rate the text eases towards; never below 1.
    void set_playback_rate(double value);
    void prepare_for_pool();

    /// ln(1 + 10 × clamp(ratio, 0, 2)) / ln(11).
    static double intensity_for_ratio(double score_ratio);
    /// round(48 + 52 × intensity), × 0.8 (rounded) for texts longer than 8 characters.
    static int font_size_for(const std::string& text, double intensity);
    /// The smallest of RASTER_SIZES at or above `font_size`, the largest when none is.
    static int raster_size_for(int font_size);
    /// Plays WARM_UP_GLYPHS at `raster_size` unscaled, so drawing it makes that raster's glyphs
    /// (the layer's warm-up, out of sight).
    void play_glyph_warm_up(int raster_size);

    bool is_playing() const { return _playing; }
    double playback_rate() const { return _rate; }
    double target_playback_rate() const { return _target_rate; }
    double age() const { return _age; }
    double duration() const { return _duration; }
    double alpha() const { return _alpha; }
    int font_size() const { return _font_size; }
    bool has_cpu_burst() const { return _particles_live; }
    /// The legacy burst's material: the score sparks' shared particle glow, null without its
    /// program (the sparks are then plain quads).
    const eng::MaterialRef& cpu_burst_material() const { return _particles.settings().material; }
    const std::string& text() const { return _text; }
    bool is_crit() const { return _is_crit; }
    MegaScoreLabel* main_label() const { return _main_label; }
    MegaScoreLabel* glow_label() const { return _glow_label; }
    /// This node's fire material ("intensity", "fire_color_1..3", "speed"); null without the
    /// shader file.
    const eng::MaterialRef& fire_material() const { return _fire_material; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    void _begin_play(const std::string& display_text, double score_ratio, bool is_crit, int font_size);
    void _setup_particles(double width);
    void _apply_looks();

    std::string _text;
    bool _is_crit = false;
    bool _playing = false;
    double _intensity = 0.0;
    double _duration = 1.4;
    double _slam = 0.45;
    double _scale_factor = 0.5;
    double _shake_amplitude = 0.0;
    double _age = 0.0;
    double _rate = 1.0;
    double _target_rate = 1.0;
    double _alpha = 0.0;
    double _visual_scale = 0.5;
    int _font_size = 48;
    eng::Vector2 _start;
    // The legacy backend's burst; the shader backend hands it to the layer's batch instead.
    eng::CpuParticles _particles;
    bool _particles_live = false;
    MegaScoreLabel* _glow_label = nullptr;
    MegaScoreLabel* _main_label = nullptr;
    eng::MaterialRef _fire_material;
};

}  // namespace game
