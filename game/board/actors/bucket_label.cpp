/*
 * Places and draws a card's text as centred, outlined lines. Drawing first finds a font size that
 * fits the width, then the layout splits the text at newlines and sets each baseline with that
 * same size, so glyphs and positions agree. Nothing is cached: each call measures again from the
 * current public fields.
 */
#include "game/board/actors/bucket_label.h"

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/render/utf8.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"

namespace game {

eng::TextMetrics& BucketLabel::_metrics() const {
    return metrics != nullptr ? *metrics : eng::Theme::get_default().text_metrics();
}

// Adds up the advance of each decoded code point, so a multi-byte character counts once. The
// outline is left out.
double BucketLabel::_line_width(const std::string& line, int size) const {
    eng::TextMetrics& m = _metrics();
    double width = 0.0;
    for (char32_t cp : eng::Utf8::decode(line)) {
        width += m.advance(size, bold, cp);
    }
    return width;
}

int BucketLabel::fitted_font_size() const {
    if (max_width <= 0.0 || text.empty()) {
        return font_size;
    }
    const auto widest = [this](int size) {
        double width = 0.0;
        size_t start = 0;
        // With `<=` a trailing newline still gives its empty last line: in "x2\n" the start
        // reaches 3, the text's size, and substr returns "".
        while (start <= text.size()) {
            const size_t end = text.find('\n', start);
            const size_t count = end == std::string::npos ? std::string::npos : end - start;
            width = std::max(width, _line_width(text.substr(start, count), size));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        // The outline widens both ends, so an outline of 2 adds 4.
        return width + 2.0 * outline_size;
    };
    int size = font_size;
    // A `font_size` already at or below the minimum is kept, however wide the text.
    while (size > MIN_FONT_SIZE && widest(size) > max_width) {
        --size;
    }
    return size;
}

std::vector<BucketLabel::Line> BucketLabel::layout() const {
    std::vector<Line> lines;
    if (text.empty()) {
        return lines;
    }
    eng::TextMetrics& m = _metrics();
    const int size = fitted_font_size();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        Line line;
        line.text = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const double own_height = m.line_height(size, bold);
    // At size 28 the step is at most 28 * 1.08 = 30.24; a smaller line height wins.
    const double step = lines.size() > 1 ? std::min(own_height, size * LINE_SPACING) : own_height;
    // Card texts are digits, signs and Latin letters: centring their cap height, not the font's
    // ascent (which leaves room for taller Chinese glyphs), puts them in the middle of the card.
    const double cap = size * CAP_HEIGHT;
    // Two lines at size 28 with that step take 20.16 + 30.24 = 50.4, which leaves 9.8 above and
    // below in a box 70 tall.
    const double block = cap + step * static_cast<double>(lines.size() - 1);
    const double top = box.position.y + (box.size.y - block) * 0.5;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        const double width = _line_width(line.text, size);
        line.width = width;
        line.baseline_origin = {box.position.x + (box.size.x - width) * 0.5,
                                top + cap + step * static_cast<double>(i)};
    }
    return lines;
}

void BucketLabel::draw(eng::DrawList& list) {
    if (text.empty()) {
        return;
    }
    eng::Font* font = _metrics().font(fitted_font_size(), bold);
    if (font == nullptr) {
        return;
    }
    for (const Line& line : layout()) {
        if (!line.text.empty()) {
            list.draw_string(font, line.baseline_origin, line.text, font_color, outline_size, outline_color);
        }
    }
}

}  // namespace game
