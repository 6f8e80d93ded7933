/*
 * Plays a big score text as one timed animation: it slams in, shakes, rises and fades. Both ways
 * of starting a play go through _begin_play, which resets the state, styles the two labels and
 * starts a spark burst, either in the parent layer or in the node's own particles. update then
 * derives scale, position and alpha from the age alone, so a play depends on where the node stood
 * when it began. At the end it emits finished, then hides or frees the node.
 */
#include "game/fx/screen/mega_score_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/render/draw_list.h"
#include "engine/render/gradient.h"
#include "engine/render/shader.h"
#include "engine/time/easing.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/mega_score_label.h"
#include "game/fx/screen/score_expression_float.h"

namespace game {

namespace {

// Runs from 0 at t = 0 to 1 at t = 1 but passes above 1 on the way: t = 0.5 gives about 1.088. The
// text therefore swells slightly past its resting size before it settles.
double back_out(double t) {
    constexpr double OVERSHOOT = 1.70158;
    const double u = t - 1.0;
    return 1.0 + (OVERSHOOT + 1.0) * u * u * u + OVERSHOOT * u * u;
}

// One fire program for every mega text; each text keeps its own material over it.
eng::ShaderRef fire_shader() {
    static eng::ShaderRef shader;
    // The flag is separate from the shader so that a missing file is remembered too: a null result
    // stands for the rest of the process, and the file system is asked once.
    static bool looked = false;
    if (!looked) {
        looked = true;
        const std::string path = eng::Paths::content_path(MegaScoreText::FIRE_SHADER_PATH);
        if (eng::Files::exists(path + ".frag")) {
            shader = eng::Shader::load(path);
        }
    }
    return shader;
}

}  // namespace

MegaScoreText::MegaScoreText() : eng::Node("MegaScoreText") {
    _glow_label = make_child<MegaScoreLabel>("GlowLabel");
    _main_label = make_child<MegaScoreLabel>("MainLabel");
    if (eng::ShaderRef shader = fire_shader()) {
        _fire_material = std::make_shared<eng::Material>(shader);
        _main_label->set_material(_fire_material);
    }
}

// Reads _text, _font_size, _is_crit and _intensity, so those must be set first. Both labels get
// the same text and sizes, which keeps the glow aligned with the face.
void MegaScoreText::_apply_looks() {
    const int raster = raster_size_for(_font_size);
    _glow_label->set_text(_text, _font_size, raster);
    _main_label->set_text(_text, _font_size, raster);
    constexpr int GLOW = GLOW_RASTER_OUTLINE;
    constexpr int FACE = FACE_RASTER_OUTLINE;
    if (_is_crit) {
        _glow_label->set_colors(eng::Color(1.0f, 0.1f, 0.0f, 0.45f), eng::Color(1.0f, 0.1f, 0.0f, 0.45f),
                                GLOW);
        _main_label->set_colors(eng::Color(1.0f, 0.8f, 0.4f, 1.0f), eng::Color(0.35f, 0.0f, 0.0f, 1.0f),
                                FACE);
    } else {
        _glow_label->set_colors(eng::Color(1.0f, 0.5f, 0.0f, 0.45f), eng::Color(1.0f, 0.5f, 0.0f, 0.45f),
                                GLOW);
        _main_label->set_colors(eng::Color(1.0f, 0.95f, 0.6f, 1.0f), eng::Color(0.25f, 0.1f, 0.02f, 1.0f),
                                FACE);
    }
    if (_fire_material == nullptr) {
        return;
    }
    _fire_material->set_uniform("intensity", static_cast<float>(_intensity));
    const eng::Color c1 = _is_crit ? eng::Color(1.0f, 0.8f, 0.4f, 1.0f) : eng::Color(1.0f, 0.95f, 0.6f, 1.0f);
    const eng::Color c2 = _is_crit ? eng::Color(1.0f, 0.1f, 0.0f, 1.0f) : eng::Color(1.0f, 0.5f, 0.0f, 1.0f);
    const eng::Color c3 = _is_crit ? eng::Color(0.5f, 0.0f, 0.0f, 1.0f) : eng::Color(0.6f, 0.1f, 0.0f, 1.0f);
    _fire_material->set_uniform("fire_color_1", eng::Material::Uniform(c1));
    _fire_material->set_uniform("fire_color_2", eng::Material::Uniform(c2));
    _fire_material->set_uniform("fire_color_3", eng::Material::Uniform(c3));
    _fire_material->set_uniform("speed", _is_crit ? 5.0f : 3.0f);
    // A recycled text still holds the time of its last play in its material, so the clock goes
    // back to zero here.
    _fire_material->set_uniform("current_time", 0.0f);
}

void MegaScoreText::_setup_particles(double width) {
    eng::CpuParticles::Settings& settings = _particles.settings();
    settings.shape = eng::EmissionShape::RECT;
    settings.emission_rect_extents = eng::Vector2(0.45 * width, 0.3 * _font_size);
    settings.direction = eng::Vector2(0.0, -1.0);
    settings.spread_degrees = 40.0;
    settings.speed_min = _is_crit ? 200.0 : 100.0;
    settings.speed_max = _is_crit ? 900.0 : 500.0;
    settings.damping_min = 50.0;
    settings.damping_max = 100.0;
    settings.lifetime = _is_crit ? 0.8 : 0.7;
    settings.one_shot = true;
    settings.explosiveness = 1.0;
    settings.gravity = eng::Vector2(0.0, 400.0);
    // The glow fades out towards the quad's rim, so the quad is larger than the spark looks.
    settings.quad_size = eng::Vector2(10.0, 10.0);
    settings.blend = eng::BlendMode::ADD;
    // The same glow sparks as the score expression's bursts, so both kinds of score feedback read
    // as one effect and batch together; without the glow program they stay plain quads.
    settings.material = ScoreExpressionFloat::shared_particle_material();
    // Intensity 0 gives 30 sparks and intensity 1 gives 150; a crit has half as many again, 45 and
    // 225.
    settings.amount = static_cast<int>(std::round((30.0 + 120.0 * _intensity) * (_is_crit ? 1.5 : 1.0)));
    if (_is_crit) {
        settings.color_ramp = eng::Gradient{{0.0, eng::Color(1.0f, 0.78f, 0.5f, 1.0f)},
                                            {0.15, eng::Color(1.0f, 0.2f, 0.05f, 1.0f)},
                                            {0.7, eng::Color(0.7f, 0.05f, 0.0f, 0.8f)},
                                            {1.0, eng::Color(0.4f, 0.0f, 0.0f, 0.0f)}};
    } else {
        settings.color_ramp = eng::Gradient{{0.0, eng::Color(1.0f, 0.97f, 0.7f, 1.0f)},
                                            {0.15, eng::Color(1.0f, 0.75f, 0.2f, 1.0f)},
                                            {0.7, eng::Color(1.0f, 0.45f, 0.0f, 0.8f)},
                                            {1.0, eng::Color(1.0f, 0.45f, 0.0f, 0.0f)}};
    }
    // Comes after the settings are filled in, because a pooled text reuses the same particle
    // object and its settings may still be those of an earlier play.
    _particles.restart();
    _particles_live = true;
}

// A ratio of 0 gives 0, 1 gives 1 and 2 or more gives about 1.27, so code using the intensity must
// allow for values above 1. NaN and infinities count as 0, since clamp would let NaN through.
double MegaScoreText::intensity_for_ratio(double score_ratio) {
    const double ratio = std::isfinite(score_ratio) ? std::clamp(score_ratio, 0.0, 2.0) : 0.0;
    return std::log(1.0 + 10.0 * ratio) / std::log(11.0);
}

// Ratio 1 gives 100 and ratio 2 gives 114, which is also the largest raster size. The cut for long
// texts works on the rounded size: 114 becomes 91.
int MegaScoreText::font_size_for(const std::string& text, double intensity) {
    int size = static_cast<int>(std::round(48.0 + 52.0 * intensity));
    if (text.size() > 8) {
        size = static_cast<int>(std::round(size * 0.8));
    }
    return size;
}

// Takes the first size that fits, so RASTER_SIZES must stay in ascending order. 70 is drawn from
// 84; 120 would be drawn from 114, scaled up.
int MegaScoreText::raster_size_for(int font_size) {
    for (const int size : RASTER_SIZES) {
        if (size >= font_size) {
            return size;
        }
    }
    return RASTER_SIZES[std::size(RASTER_SIZES) - 1];
}

void MegaScoreText::play(const std::string& display_text, double score_ratio, bool is_crit) {
    _begin_play(display_text, score_ratio, is_crit,
                font_size_for(display_text, intensity_for_ratio(score_ratio)));
}

void MegaScoreText::play_glyph_warm_up(int raster_size) {
    // The raster size goes in directly as the font size because font_size_for would shrink this
    // twelve-character text. For a listed size such as 84, raster_size_for returns 84 again and
    // the label scale is 1.
    _begin_play(WARM_UP_GLYPHS, 2.0, false, raster_size);
}

void MegaScoreText::_begin_play(const std::string& display_text, double score_ratio, bool is_crit,
                                int font_size) {
    _age = 0.0;
    _rate = 1.0;
    _target_rate = 1.0;
    // The whole motion is an offset from this point, so the node has to be placed before play is
    // called.
    _start = get_position();
    _alpha = 1.0;
    _text = display_text;
    _is_crit = is_crit;
    _intensity = intensity_for_ratio(score_ratio);
    if (is_crit) {
        _duration = 1.8;
        _slam = 0.4;
        _scale_factor = 0.65;
        _shake_amplitude = 12.0 + 23.0 * _intensity;
    } else {
        _duration = 1.4;
        _slam = 0.45;
        _scale_factor = 0.5;
        _shake_amplitude = 5.0 + 15.0 * _intensity;
    }
    _font_size = font_size;
    _apply_looks();
    _glow_label->set_alpha(1.0);
    _main_label->set_alpha(1.0);
    // Matches the scale curve's value at age 0 in update, so the first frame doesn't jump.
    _visual_scale = 0.5 * _scale_factor;
    set_scale(eng::Vector2(_visual_scale, _visual_scale));
    show();
    _playing = true;
    set_update_enabled(true);
    const double width = FloatingTextLayer::measure_text(display_text, _font_size).x;
    auto* layer = dynamic_cast<FloatingTextLayer*>(get_parent());
    // A layer with shader bursts takes over the sparks and the node's own particles stay off; with
    // another parent, or none, the node runs them itself. The burst scale is 1.27 at intensity 1
    // and reaches its cap of 1.35 near intensity 1.18.
    if (layer != nullptr && layer->uses_shader_score_bursts()) {
        layer->emit_score_burst(get_position(), is_crit ? "crit" : "gold",
                                std::clamp(0.82 + 0.45 * _intensity, 0.82, 1.35), true,
                                eng::Vector2(0.08 * width, 0.05 * _font_size), eng::Vector2(0.0, 1.0));
        _particles_live = false;
    } else {
        _setup_particles(width);
    }
    request_redraw();
}

void MegaScoreText::set_playback_rate(double value) {
    // Infinity and NaN fall back to 1, as either would spoil the eased rate and the age built from
    // it.
    _target_rate = std::isfinite(value) ? std::max(1.0, value) : 1.0;
}

void MegaScoreText::prepare_for_pool() {
    // Without this a pooled text would free itself at the end of its next play.
    recycle_on_finish = true;
    _playing = false;
    _particles_live = false;
    _alpha = 0.0;
    _glow_label->set_alpha(0.0);
    _main_label->set_alpha(0.0);
    hide();
    set_update_enabled(false);
}

void MegaScoreText::update(double delta) {
    if (!_playing) {
        set_update_enabled(false);
        return;
    }
    // The exponential makes the easing independent of frame rate: about 14% of the gap closes in a
    // 1/60 s frame and about 89% in a quarter of a second.
    _rate += (_target_rate - _rate) * (1.0 - std::exp(-9.0 * delta));
    if (_particles_live) {
        // The burst stays where the text slammed down, so it is emitted in the layer's space.
        _particles.update(delta * _rate, eng::Transform::from_parts(_start, 0.0, eng::Vector2(1.0, 1.0)));
    }
    _age += delta * _rate;
    // p covers the whole play and drives the rise and the fade; s covers just the slam and drives
    // the scale and the shake.
    const double p = std::clamp(_age / _duration, 0.0, 1.0);
    const double s = std::clamp(_age / _slam, 0.0, 1.0);
    using eng::EaseCurve;
    using eng::EaseDirection;
    using eng::Easing;
    const double peak = 2.5 + 1.5 * _intensity;
    double scale = 1.0;
    // The three pieces meet at their ends: 0.5 up to the peak, down to 0.7, then back to 1. At
    // intensity 1 the peak is 4, shown at 2.0 for a normal score after its 0.5 factor.
    if (s < 0.15) {
        scale = 0.5 + (peak - 0.5) * Easing::apply(EaseCurve::CUBIC, EaseDirection::OUT, s / 0.15);
    } else if (s < 0.5) {
        scale =
            peak + (0.7 - peak) * Easing::apply(EaseCurve::QUAD, EaseDirection::IN_OUT, (s - 0.15) / 0.35);
    } else {
        scale = 0.7 + 0.3 * back_out((s - 0.5) / 0.5);
    }
    _visual_scale = scale * _scale_factor;
    set_scale(eng::Vector2(_visual_scale, _visual_scale));
    eng::Vector2 shake;
    if (s >= 0.2 && s <= 0.9) {
        // Full strength at s = 0.2, half at 0.55 and zero at 0.9, so the text comes to rest
        // without a jolt.
        const double strength = (1.0 - (s - 0.2) / 0.7) * _shake_amplitude;
        shake = eng::Vector2(std::sin(_age * 180.0), std::cos(_age * 150.0)) * strength;
    }
    const double rise = -60.0 * (1.0 - std::pow(1.0 - p, 3.0)) * _intensity;
    set_position(_start + eng::Vector2(0.0, rise) + shake);
    const double f = std::clamp((p - 0.65) / 0.35, 0.0, 1.0);
    // A normal text stays opaque until 0.91 s of its 1.4 s. Squaring makes the fade start gently:
    // halfway through it the alpha is still 0.75.
    _alpha = 1.0 - f * f;
    _glow_label->set_alpha(_alpha);
    _main_label->set_alpha(_alpha);
    if (_fire_material != nullptr) {
        _fire_material->set_uniform("current_time", static_cast<float>(_age));
    }
    request_redraw();
    if (p >= 1.0) {
        // Cleared before the signal so listeners see a finished text. recycle_on_finish is read
        // after it, so a listener can still pool the node. A new play shouldn't be started from
        // inside a listener, because the hide or free below still follows.
        _playing = false;
        set_update_enabled(false);
        finished.emit(*this);
        if (recycle_on_finish) {
            _alpha = 0.0;
            hide();
        } else {
            free_later();
        }
    }
}

void MegaScoreText::draw(eng::DrawList& list) {
    if (!_playing || _alpha <= 0.0) {
        return;
    }
    if (_particles_live) {
        // Particles live in the layer's space: undo this node's own transform for them.
        const eng::Transform own = list.transform();
        // The list holds the parent's transform times this node's, so the inverse on the right
        // leaves the parent's space, the one _start is measured in.
        list.set_transform(own * get_transform().affine_inverse());
        _particles.draw(list, nullptr);
        list.set_transform(own);
    }
}

}  // namespace game
