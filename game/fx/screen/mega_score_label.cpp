/*
 * Draws one line of text centred across the node's origin, using glyphs made at the raster size
 * and scaled together to the font size. The setters store values and ask for a redraw, and draw
 * combines them, multiplying the node's alpha into the fill and the outline. Draw puts the list's
 * transform and material back before it returns, so nothing drawn later inherits them.
 */
#include "game/fx/screen/mega_score_label.h"

#include "engine/render/draw_list.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "game/fx/screen/floating_text_layer.h"

namespace game {

MegaScoreLabel::MegaScoreLabel(std::string name) : eng::Node(std::move(name)) {}

void MegaScoreLabel::set_text(const std::string& text, int font_size, int raster_size) {
    _text = text;
    _font_size = font_size;
    _raster_size = raster_size > 0 ? raster_size : font_size;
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
    eng::Font* font = eng::Theme::get_default().text_metrics().font(_raster_size, true);
    if (font == nullptr) {
        return;
    }
    // Laid out at the raster size and scaled as a whole, so the text keeps its place and width.
    const eng::Vector2 size = FloatingTextLayer::measure_text(_text, _raster_size);
    const eng::Vector2 origin(-size.x * 0.5, size.y);
    const float a = static_cast<float>(_alpha);
    const eng::MaterialRef previous = list.material();
    if (_material != nullptr) {
        list.set_material(_material);
    }
    const eng::Transform base = list.transform();
    // Font size 74 on raster 84 gives a scale of 0.881, so a 16 px outline shows at about 14.1 px.
    // Equal sizes give exactly 1 and skip the extra transform.
    const double scale = static_cast<double>(_font_size) / static_cast<double>(_raster_size);
    if (scale != 1.0) {
        list.set_transform(base *
                           eng::Transform::from_parts(eng::Vector2(), 0.0, eng::Vector2(scale, scale)));
    }
    list.draw_string(font, origin, _text, _fill.with_alpha(_fill.a * a), _outline_size,
                     _outline.with_alpha(_outline.a * a));
    list.set_transform(base);
    list.set_material(previous);
}

}  // namespace game
