/*
 * Turns styled spans into lines of positioned glyph runs. build measures the glyphs, has
 * LineBreaker split them, lowers the font sizes and repeats while the text does not fit, then
 * stacks the lines from the top with each starting at x = 0. Alignment comes last, as it may need
 * the widest line, and moves just the run origins, because glyph offsets are kept relative to
 * their run. draw and update_rainbow work on the runs build left behind, so they do nothing before
 * it has run.
 */
#include "engine/ui/rich_text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/utf8.h"
#include "engine/ui/text_metrics.h"

namespace eng {

namespace {

struct SpanFont {
    int size = 20;
    bool bold = false;
    Font* font = nullptr;
    float ascent = 0.0f;
    float line_height = 0.0f;
};

}  // namespace

void RichTextLayout::build(const std::vector<RichTextSpan>& spans, const Params& params,
                           TextMetrics& metrics) {
    _runs.clear();
    _lines.clear();
    _content_height = 0.0f;
    _content_width = 0.0f;
    _has_rainbow = false;
    _has_cut_word = false;
    _font_size = 0;

    std::array<int, 5> sizes = params.font_sizes;
    std::vector<SpanFont> fonts(spans.size());
    std::vector<BreakGlyph> glyphs;
    std::vector<int> glyph_span;
    // Fills glyphs and glyph_span in step, so index g means the same character in both, and the
    // returned ranges index into them. Each call rebuilds them, which makes widths and breaks from
    // an earlier call stale.
    const auto measure = [&] {
        glyphs.clear();
        glyph_span.clear();
        for (size_t s = 0; s < spans.size(); ++s) {
            const RichTextStyle& style = spans[s].style;
            SpanFont& f = fonts[s];
            // Size and weight are chosen apart: bold [code] text takes the MONO size, sizes[4],
            // yet still asks for the bold font.
            f.size = std::max(1, sizes[static_cast<size_t>(style.variant())]);
            f.bold = style.bold;
            f.font = metrics.font(f.size, f.bold);
            f.ascent = metrics.ascent(f.size, f.bold);
            f.line_height = metrics.line_height(f.size, f.bold);
            const std::string& text = spans[s].text;
            size_t offset = 0;
            while (offset < text.size()) {
                const char32_t cp = Utf8::next(text, offset);
                // A carriage return gets no glyph, so a CR LF pair breaks the line once, at the
                // LF.
                if (cp == U'\r') {
                    continue;
                }
                // A newline stays in the list with no width, because the breaker splits on it and
                // an empty line takes its style from it.
                const float advance = cp == U'\n' ? 0.0f : metrics.advance(f.size, f.bold, cp);
                glyphs.push_back({cp, advance});
                glyph_span.push_back(static_cast<int>(s));
            }
        }
        return LineBreaker::break_glyphs(glyphs, params.max_width, params.wrap);
    };
    const auto has_cut = [](const std::vector<LineRange>& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const LineRange& line) { return line.cut; });
    };
    // Height of broken lines, as the placing below stacks them (an empty line takes the style it
    // stands in; an approximation is enough here, since it only decides whether to shrink).
    const auto height_of = [&](const std::vector<LineRange>& lines) {
        float total = 0.0f;
        for (const LineRange& range : lines) {
            float height = 0.0f;
            for (size_t g = range.begin; g < range.end; ++g) {
                height = std::max(height, fonts[static_cast<size_t>(glyph_span[g])].line_height);
            }
            // An empty line still takes up height. Its begin may lie past the last glyph, as after
            // a trailing newline, hence the clamp.
            if (range.end <= range.begin && !glyph_span.empty()) {
                const size_t at = std::min(range.begin, glyph_span.size() - 1);
                height = fonts[static_cast<size_t>(glyph_span[at])].line_height;
            }
            total += height;
        }
        // Spacing goes between lines: three lines of 24 with a spacing of 2 give 76. The size test
        // keeps the unsigned subtraction from wrapping when there are no lines.
        return total + params.line_spacing * static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0);
    };
    const auto fits = [&](const std::vector<LineRange>& lines) {
        if (params.wrap != WrapMode::NONE && params.max_width > 0.0f && has_cut(lines)) {
            return false;
        }
        if (params.fit_width > 0.0f) {
            for (const LineRange& range : lines) {
                // The small slack absorbs float rounding in summed advances, so a line that fits
                // exactly does not cost a font size.
                if (range.width > params.fit_width + 0.01f) {
                    return false;
                }
            }
        }
        return params.fit_height <= 0.0f || height_of(lines) <= params.fit_height + 0.01f;
    };
    std::vector<LineRange> ranges = measure();
    if (params.min_font_size > 0) {
        // Ends because each pass lowers at least one size or breaks. Sizes stop separately: with
        // 30 and 20 and a minimum of 18, two passes give 28 and 18, and from then on just the
        // larger one shrinks.
        while (!fits(ranges)) {
            bool shrunk = false;
            for (int& size : sizes) {
                if (size > params.min_font_size) {
                    --size;
                    shrunk = true;
                }
            }
            if (!shrunk) {
                break;
            }
            ranges = measure();
        }
    }
    _has_cut_word = has_cut(ranges);
    _font_size = std::max(1, sizes[0]);

    // Metrics for lines holding no glyph: the style at that point, else the normal font.
    SpanFont plain;
    plain.size = std::max(1, sizes[0]);
    plain.ascent = metrics.ascent(plain.size, false);
    plain.line_height = metrics.line_height(plain.size, false);

    if (glyphs.empty()) {
        return;
    }

    std::vector<bool> line_centred;
    float y = 0.0f;
    for (size_t l = 0; l < ranges.size(); ++l) {
        const LineRange& range = ranges[l];
        float ascent = 0.0f;
        float height = 0.0f;
        // The tallest ascent sets one baseline for the whole line: ascents of 16 and 24 put both
        // styles on y + 24.
        for (size_t g = range.begin; g < range.end; ++g) {
            const SpanFont& f = fonts[static_cast<size_t>(glyph_span[g])];
            ascent = std::max(ascent, f.ascent);
            height = std::max(height, f.line_height);
        }
        // The style that decides alignment and an empty line's height: the line's first glyph,
        // or the newline that ends it.
        int style_span = -1;
        if (range.begin < glyphs.size()) {
            style_span = glyph_span[std::min(range.begin, glyphs.size() - 1)];
        } else {
            style_span = glyph_span.back();
        }
        if (range.end <= range.begin) {
            const SpanFont& f = style_span >= 0 ? fonts[static_cast<size_t>(style_span)] : plain;
            ascent = f.ascent;
            height = f.line_height;
        }
        line_centred.push_back(style_span >= 0 && spans[static_cast<size_t>(style_span)].style.center);

        RichTextLineBox box;
        box.top = y;
        box.height = height;
        box.width = range.width;
        const float baseline = y + ascent;

        float pen = 0.0f;
        int current_span = -1;
        for (size_t g = range.begin; g < range.end; ++g) {
            const int span_index = glyph_span[g];
            // A run ends where the span changes. current_span restarts at -1 on each line, so a
            // span that wraps gets one run per line, and a line's first glyph creates the run that
            // _runs.back() then returns.
            if (span_index != current_span) {
                current_span = span_index;
                const RichTextSpan& span = spans[static_cast<size_t>(span_index)];
                const RichTextStyle& style = span.style;
                RichTextPlacedRun placed;
                placed.line = static_cast<int>(l);
                placed.origin = Vector2(pen, baseline);
                placed.run.font = fonts[static_cast<size_t>(span_index)].font;
                placed.run.color = style.has_color ? style.color : params.default_color;
                // Zero is a real choice here and replaces the label's outline size; a negative
                // value falls back to it.
                placed.run.outline_size = style.outline_size >= 0 ? style.outline_size : params.outline_size;
                placed.run.outline_color =
                    style.has_outline_color ? style.outline_color : params.outline_color;
                placed.rainbow = style.rainbow;
                placed.rainbow_freq = style.rainbow_freq;
                placed.rainbow_sat = style.rainbow_sat;
                placed.rainbow_val = style.rainbow_val;
                _has_rainbow = _has_rainbow || style.rainbow;
                _runs.push_back(std::move(placed));
            }
            RichTextPlacedRun& run = _runs.back();
            // Offsets count from the run's origin: with the origin at 50 and the pen at 62 the
            // glyph gets 12.
            run.run.glyphs.push_back(
                {glyphs[g].codepoint, pen - static_cast<float>(run.origin.x), false, Color()});
            pen += glyphs[g].advance;
            run.run.width = pen - static_cast<float>(run.origin.x);
        }
        _lines.push_back(box);
        _content_width = std::max(_content_width, box.width);
        y += height;
        if (l + 1 < ranges.size()) {
            y += params.line_spacing;
        }
    }
    _content_height = y;

    // Align once every line is known: without a wrap width, lines align within the widest one.
    const float available = params.max_width > 0.0f ? params.max_width : _content_width;
    for (size_t l = 0; l < _lines.size(); ++l) {
        RichTextLineBox& box = _lines[l];
        const float spare = std::max(0.0f, available - box.width);
        if (line_centred[l] || params.align == HorizontalAlignment::CENTER) {
            // Rounded down to keep the line start on a whole pixel: 15 spare gives 7.
            box.x = std::floor(spare * 0.5f);
        } else if (params.align == HorizontalAlignment::RIGHT) {
            box.x = spare;
        }
    }
    // Counts glyphs of rainbow runs alone: with runs of 3 rainbow, 5 plain and 4 rainbow glyphs,
    // the rainbow runs start at 0 and 3.
    int rainbow_index = 0;
    for (RichTextPlacedRun& run : _runs) {
        run.origin.x += _lines[static_cast<size_t>(run.line)].x;
        if (run.rainbow) {
            run.rainbow_index = rainbow_index;
            rainbow_index += static_cast<int>(run.run.glyphs.size());
        }
    }
    if (_has_rainbow) {
        update_rainbow(0.0);
    }
}

void RichTextLayout::draw(DrawList& list, Vector2 offset) const {
    for (const RichTextPlacedRun& run : _runs) {
        list.draw_text_run(run.run, offset + run.origin);
    }
}

void RichTextLayout::update_rainbow(double time_seconds) {
    for (RichTextPlacedRun& run : _runs) {
        if (!run.rainbow) {
            continue;
        }
        for (size_t g = 0; g < run.run.glyphs.size(); ++g) {
            // One step is 0.04, so the colours repeat after 25 glyphs. Glyph 10 at 2.5 seconds
            // with a frequency of 1 has 2.5 + 0.4 = 2.9.
            const double hue = time_seconds * run.rainbow_freq +
                               (run.rainbow_index + static_cast<int>(g)) * RAINBOW_GLYPH_HUE_STEP;
            TextGlyph& glyph = run.run.glyphs[g];
            glyph.has_color = true;
            // Taking away the floor keeps the fraction, 0.9 for 2.9, and also wraps a negative
            // hue: -0.25 becomes 0.75. Alpha comes from the run's colour, so a translucent [color]
            // still shows through the rainbow.
            glyph.color = Color::from_hsv(static_cast<float>(hue - std::floor(hue)), run.rainbow_sat,
                                          run.rainbow_val, run.run.color.a);
        }
    }
}

}  // namespace eng
