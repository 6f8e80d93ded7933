/*
 * Draws a tiny burst of additive sparks and, once a label has been requested, one line of outlined
 * text through the burn material. The constructor sets up and starts the emitter, each update
 * advances it and asks for a redraw, and the draw pass paints the sparks first and the label over
 * them.
 */
#include "game/fx/screen/score_expression_warmup.h"

#include "engine/render/draw_list.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/score_expression_float.h"

namespace game {

ScoreExpressionWarmup::ScoreExpressionWarmup(eng::MaterialRef particle_material)
    : eng::Node("ScoreExpressionWarmup") {
    eng::CpuParticles::Settings& settings = _particles.settings();
    settings.amount = WARMUP_PARTICLE_COUNT;
    settings.lifetime = WARMUP_PARTICLE_LIFETIME;
    settings.one_shot = true;
    settings.explosiveness = 0.94;
    settings.direction = eng::Vector2(0.0, -1.0);
    settings.spread_degrees = 50.0;
    // With the base speed of 320 this gives a range of 128 to 480.
    settings.speed_min = ScoreExpressionFloat::HIT_PARTICLE_BASE_SPEED * 0.4;
    settings.speed_max = ScoreExpressionFloat::HIT_PARTICLE_BASE_SPEED * 1.5;
    settings.scale_min = 4.0;
    settings.scale_max = 12.0;
    settings.quad_size = eng::Vector2(1.0, 1.0);
    settings.blend = eng::BlendMode::ADD;
    settings.material = std::move(particle_material);
    _particles.restart();
}

void ScoreExpressionWarmup::show_burn_label(eng::MaterialRef burn_material) {
    _burn_material = std::move(burn_material);
    // A null material skips only the uniform; the label is still switched on below and draws with
    // whatever material the list already holds.
    if (_burn_material != nullptr) {
        _burn_material->set_uniform("intensity", 1.0);
    }
    _label_shown = true;
    request_redraw();
}

void ScoreExpressionWarmup::update(double delta) {
    _particles.update(delta);
    request_redraw();
}

void ScoreExpressionWarmup::draw(eng::DrawList& list) {
    _particles.draw(list, nullptr);
    if (!_label_shown) {
        return;
    }
    eng::Font* font =
        eng::Theme::get_default().text_metrics().font(ScoreExpressionFloat::BASE_FONT_SIZE, true);
    if (font == nullptr) {
        return;
    }
    const double baseline =
        FloatingTextLayer::measure_text(BURN_LABEL_TEXT, ScoreExpressionFloat::BASE_FONT_SIZE).y;
    // The list's material is put back after the label, so whatever is drawn next does not inherit
    // the burn program.
    const eng::MaterialRef previous = list.material();
    if (_burn_material != nullptr) {
        list.set_material(_burn_material);
    }
    list.draw_string(font, eng::Vector2(0.0, baseline), BURN_LABEL_TEXT, eng::Color(1, 1, 1, 1),
                     ScoreExpressionFloat::OUTLINE_SIZE, ScoreExpressionFloat::OUTLINE_COLOR);
    list.set_material(previous);
}

}  // namespace game
