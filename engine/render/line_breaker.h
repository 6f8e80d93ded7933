#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Font;

enum class WrapMode {
    NONE,      // only newlines break
    WORD,      // between words; Chinese characters are words of their own
    ANY_CHAR,  // between any two characters (narrow cards)
};

/// One glyph as the breaker sees it: a code point and its advance in pixels.
struct BreakGlyph {
    char32_t codepoint = 0;
    float advance = 0.0f;
};

/// A broken line: glyphs [begin, end) of the input. `width` leaves out trailing spaces; spaces at
/// a wrap point belong to no line, and a newline glyph belongs to none either.
struct LineRange {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
    /// The line ends inside a word that was wider than the whole line.
    bool cut = false;
};

/// A line of a broken string: its text (UTF-8) and width in pixels.
struct TextLine {
    std::string text;
    float width = 0.0f;
};

/// Greedy line breaking by width. Works on glyph advances, so rich text can break runs of mixed
/// fonts and sizes with the same rules as plain labels. A word wider than the line is cut between
/// characters rather than overflowing; punctuation that must not start a line ("，。！？" and the
/// Latin ones) stays with the character before it; a number never breaks inside, in any mode: its
/// sign or currency, digits, decimal point and a short suffix ("+0.5", "x1.5", "$+3", "1.23K",
/// "0/5", "10%") are one unbreakable run.
class LineBreaker {
public:
    /// `max_width` <= 0 disables wrapping (only newlines break). Always returns at least one line.
    static std::vector<LineRange> break_glyphs(std::span<const BreakGlyph> glyphs, float max_width,
                                               WrapMode mode);
    /// Breaks `text` (UTF-8) measured with `font`.
    static std::vector<TextLine> break_text(const Font& font, std::string_view text, float max_width,
                                            WrapMode mode);

    /// Chinese, Japanese and full-width characters, which may break on either side in word mode.
    static bool is_cjk(char32_t codepoint);
    /// Punctuation that may not begin a line.
    static bool is_no_line_start(char32_t codepoint);
};

}  // namespace eng
