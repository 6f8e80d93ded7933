#include "engine/render/line_breaker.h"

#include "engine/render/font.h"
#include "engine/render/utf8.h"

namespace eng {

namespace {

bool is_space(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

bool is_no_line_end(char32_t cp) {
    switch (cp) {
        case U'(':
        case U'[':
        case U'{':
        case 0x201C:
        case 0x2018:
        case 0xFF08:
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x300A:
        case 0x3008:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool LineBreaker::is_cjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool LineBreaker::is_no_line_start(char32_t cp) {
    switch (cp) {
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U';':
        case U':':
        case U')':
        case U']':
        case U'}':
        case U'%':
        case 0x2019:
        case 0x201D:
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x300B:
        case 0x3009:
        case 0x2026:
        case 0xFF05:
            return true;
        default:
            return false;
    }
}

std::vector<LineRange> LineBreaker::break_glyphs(std::span<const BreakGlyph> glyphs, float max_width,
                                                 WrapMode mode) {
    std::vector<LineRange> lines;
    const bool wrapping = mode != WrapMode::NONE && max_width > 0.0f;
    size_t start = 0;
    float width = 0.0f;          // pen from `start` to the current glyph, spaces included
    float content_width = 0.0f;  // the same without trailing spaces
    size_t content_end = 0;      // one past the last non-space glyph of the line
    bool ink = false;            // the line holds a non-space glyph
    bool soft = false;           // the line began at a wrap, not at a newline
    // The last place the line may wrap: it ends at `break_end` with `break_width`, and the next
    // line starts at `break_next`.
    bool has_break = false;
    size_t break_end = 0;
    size_t break_next = 0;
    float break_width = 0.0f;

    const auto restart = [&](size_t from, bool after_wrap) {
        start = from;
        width = 0.0f;
        content_width = 0.0f;
        content_end = from;
        ink = false;
        soft = after_wrap;
        has_break = false;
    };

    for (size_t i = 0; i < glyphs.size(); ++i) {
        const char32_t cp = glyphs[i].codepoint;
        const float adv = glyphs[i].advance;
        if (cp == U'\n') {
            lines.push_back({start, i, content_width});
            restart(i + 1, false);
            continue;
        }
        if (is_space(cp)) {
            if (soft && !ink) {
                // Spaces that would open a wrapped line are dropped; an indent after a newline is kept.
                restart(i + 1, true);
                continue;
            }
            if (wrapping && ink) {
                has_break = true;
                break_end = content_end;
                break_width = content_width;
                break_next = i + 1;
            }
            width += adv;
            if (!ink) {
                content_end = i + 1;
                content_width = width;
            }
            continue;
        }
        if (wrapping && ink && !is_no_line_start(cp)) {
            const char32_t previous = glyphs[i - 1].codepoint;
            const bool may_break = mode == WrapMode::ANY_CHAR || is_cjk(cp) || is_cjk(previous);
            if (may_break && !is_space(previous) && !is_no_line_end(previous)) {
                has_break = true;
                break_end = i;
                break_width = width;
                break_next = i;
            }
        }
        if (wrapping && ink && width + adv > max_width) {
            size_t next = i;
            if (has_break) {
                lines.push_back({start, break_end, break_width});
                next = break_next;
            } else {
                // One word longer than the line: cut it here rather than overflow.
                lines.push_back({start, i, content_width, true});
            }
            restart(next, true);
            while (start < i && is_space(glyphs[start].codepoint)) {
                restart(start + 1, true);
            }
            // Glyphs between the wrap point and here hold no further wrap point by construction.
            for (size_t j = start; j < i; ++j) {
                width += glyphs[j].advance;
                if (!is_space(glyphs[j].codepoint)) {
                    ink = true;
                    content_end = j + 1;
                    content_width = width;
                }
            }
        }
        width += adv;
        ink = true;
        content_end = i + 1;
        content_width = width;
    }
    lines.push_back({start, glyphs.size(), content_width});
    return lines;
}

std::vector<TextLine> LineBreaker::break_text(const Font& font, std::string_view text, float max_width,
                                              WrapMode mode) {
    const std::u32string codepoints = Utf8::decode(text);
    std::vector<BreakGlyph> glyphs;
    glyphs.reserve(codepoints.size());
    for (char32_t cp : codepoints) {
        glyphs.push_back({cp, cp == U'\n' ? 0.0f : font.advance(cp)});
    }
    std::vector<TextLine> out;
    for (const LineRange& range : break_glyphs(glyphs, max_width, mode)) {
        TextLine line;
        line.text =
            Utf8::encode(std::u32string_view(codepoints).substr(range.begin, range.end - range.begin));
        line.width = range.width;
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace eng
