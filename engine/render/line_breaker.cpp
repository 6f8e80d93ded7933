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

bool is_digit(char32_t cp) {
    return (cp >= U'0' && cp <= U'9') || (cp >= 0xFF10 && cp <= 0xFF19);
}

bool is_ascii_letter(char32_t cp) {
    return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
}

/// Marks that may lead a number: signs, the multiplier cross and currency.
bool is_number_lead(char32_t cp) {
    switch (cp) {
        case U'+':
        case U'-':
        case 0x2212:  // minus sign
        case U'x':
        case U'X':
        case 0x00D7:  // multiplication sign
        case U'$':
        case 0x00A5:  // yen / yuan
        case 0xFFE5:  // full-width yuan
        case U'#':
            return true;
        default:
            return false;
    }
}

/// Marks that join the digits on either side: decimal point, thousands separator, a fraction.
bool is_number_joiner(char32_t cp) {
    return cp == U'.' || cp == U',' || cp == U'/' || cp == 0xFF0E;
}

/// glued[i] is true when glyph i may not be separated from glyph i - 1 because both belong to
/// one number: its sign or currency ("+", "x", "$+"), its digits, decimal point and separators,
/// and a suffix written straight after it ("K", "Qa", "%", "x"). A player reads "+0.5" as one
/// thing, so any-character wrapping (Chinese cards) must not leave "+0." on one line and "5" on
/// the next.
std::vector<bool> number_glue(std::span<const BreakGlyph> glyphs) {
    const size_t n = glyphs.size();
    std::vector<bool> glued(n, false);
    size_t i = 0;
    while (i < n) {
        if (!is_digit(glyphs[i].codepoint)) {
            ++i;
            continue;
        }
        // Leading marks: at most two ("$+3"), and a letter "x" only when it does not end a word.
        size_t begin = i;
        for (int lead = 0; lead < 2 && begin > 0 && is_number_lead(glyphs[begin - 1].codepoint); ++lead) {
            const char32_t mark = glyphs[begin - 1].codepoint;
            if ((mark == U'x' || mark == U'X') && begin > 1 && is_ascii_letter(glyphs[begin - 2].codepoint)) {
                break;
            }
            --begin;
        }
        size_t end = i;
        while (end < n) {
            const char32_t cp = glyphs[end].codepoint;
            if (is_digit(cp)) {
                ++end;
            } else if (is_number_joiner(cp) && end + 1 < n && is_digit(glyphs[end + 1].codepoint)) {
                end += 2;
            } else {
                break;
            }
        }
        // Suffix: a compact-number mark or unit of at most two letters ("K", "Qa", "x", "%"), or
        // an exponent with its sign and digits ("1.2e+45"). A longer word is a word of its own.
        const auto exponent_at = [&](size_t g) {
            return g + 2 < n && glyphs[g].codepoint == U'e' &&
                   (glyphs[g + 1].codepoint == U'+' || glyphs[g + 1].codepoint == U'-') &&
                   is_digit(glyphs[g + 2].codepoint);
        };
        if (exponent_at(end)) {
            end += 2;
            while (end < n && is_digit(glyphs[end].codepoint)) {
                ++end;
            }
        } else if (end < n && (glyphs[end].codepoint == U'%' || glyphs[end].codepoint == 0xFF05)) {
            ++end;
        } else {
            size_t letters = 0;
            while (end + letters < n && is_ascii_letter(glyphs[end + letters].codepoint)) {
                ++letters;
            }
            if (letters <= 2) {
                end += letters;
            }
        }
        for (size_t g = begin + 1; g < end; ++g) {
            glued[g] = true;
        }
        i = end;
    }
    return glued;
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
    const std::vector<bool> glued = wrapping ? number_glue(glyphs) : std::vector<bool>();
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
        if (wrapping && ink && !is_no_line_start(cp) && !glued[i]) {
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
