#include "game/fx/screen/mega_score_label.h"

#include "engine/render/draw_list.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "game/fx/screen/floating_text_layer.h"

namespace game {

MegaScoreLabel::MegaScoreLabel(std::string name) : eng::Node(std::move(name)) {}

void MegaScoreLabel::set_text(const std::string& text, int font_size) {
    _text = text;
    _font_size = font_size;
    request_redraw();
}

void MegaScoreLabel::set_colors(eng::Color fill, eng::Color outline, int outline_size) {
    _fill = fill;
    _outline = outline;
    _outline_size = outline_size;
    request_redraw();
}

void MegaScoreLabel::set_alpha(double alpha) {
    _alpha = alpha;
    request_redraw();
}

void MegaScoreLabel::draw(eng::DrawList& list) {
    if (_text.empty() || _alpha <= 0.0) {
        return;
    }
    eng::Font* font = eng::Theme::get_default().text_metrics().font(_font_size, true);
    if (font == nullptr) {
        return;
    }
    const eng::Vector2 size = FloatingTextLayer::measure_text(_text, _font_size);
    const eng::Vector2 origin(-size.x * 0.5, size.y);
    const float a = static_cast<float>(_alpha);
    const eng::MaterialRef previous = list.material();
    if (_material != nullptr) {
        list.set_material(_material);
    }
    list.draw_string(font, origin, _text, _fill.with_alpha(_fill.a * a), _outline_size,
                     _outline.with_alpha(_outline.a * a));
    list.set_material(previous);
}

}  // namespace game
