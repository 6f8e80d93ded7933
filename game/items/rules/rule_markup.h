#pragma once

#include <array>
#include <string>

namespace game {

/// The markup rule texts are written in, and its two renderings: plain text and rich text in a
/// light or a dark palette. Rules render their descriptions through it; the item text builds
/// on it. Stateless.
///
/// "<kw>", "<score>", "<money>", "<perm>", "<temp>", "<destroy>", "<mult>" and "<x>" pairs colour
/// and embolden their span; "<br>" is a line break; any other angle-bracket text is ordinary
/// text. Square brackets in a rule text are always literal in the rich form.
class RuleMarkup {
public:
    RuleMarkup() = delete;

    static constexpr const char* KW_COLOR = "#5A3B00";
    static constexpr const char* SCORE_COLOR = "#1559A8";
    static constexpr const char* MONEY_COLOR = "#136B2E";
    static constexpr const char* PERM_COLOR = "#9A3D00";
    static constexpr const char* TEMP_COLOR = "#006B83";
    static constexpr const char* DESTROY_COLOR = "#6A2FA0";
    static constexpr const char* MULT_COLOR = "#B42318";
    static constexpr const char* X_COLOR = "#D97706";
    static constexpr const char* KW_COLOR_DARK = "#FFD466";
    static constexpr const char* SCORE_COLOR_DARK = "#7DB7FF";
    static constexpr const char* MONEY_COLOR_DARK = "#62E08B";
    static constexpr const char* PERM_COLOR_DARK = "#FFB36B";
    static constexpr const char* TEMP_COLOR_DARK = "#63E0F2";
    static constexpr const char* DESTROY_COLOR_DARK = "#D49BFF";
    static constexpr const char* MULT_COLOR_DARK = "#FF8A82";
    static constexpr const char* X_COLOR_DARK = "#FFD166";

    static constexpr int TAG_COUNT = 8;
    /// The tag names in rendering order: kw, score, money, perm, temp, destroy, mult, x.
    static constexpr std::array<const char*, TAG_COUNT> TAG_NAMES = {"kw",   "score",   "money", "perm",
                                                                     "temp", "destroy", "mult",  "x"};
    static constexpr std::array<const char*, TAG_COUNT> LIGHT_COLORS = {
        KW_COLOR, SCORE_COLOR, MONEY_COLOR, PERM_COLOR, TEMP_COLOR, DESTROY_COLOR, MULT_COLOR, X_COLOR};
    static constexpr std::array<const char*, TAG_COUNT> DARK_COLORS = {
        KW_COLOR_DARK,   SCORE_COLOR_DARK,   MONEY_COLOR_DARK, PERM_COLOR_DARK,
        TEMP_COLOR_DARK, DESTROY_COLOR_DARK, MULT_COLOR_DARK,  X_COLOR_DARK};

    /// Marks before which a blank is dropped, each ASCII mark followed by its Chinese counterpart.
    static constexpr std::array<const char*, 14> TRAILING_PUNCTUATION = {
        ":", "\xEF\xBC\x9A", ",", "\xEF\xBC\x8C", ";", "\xEF\xBC\x9B", ".", "\xE3\x80\x82",
        "!", "\xEF\xBC\x81", "?", "\xEF\xBC\x9F", ")", "\xEF\xBC\x89"};

    /// Rule markup -> rich text in the light palette (card faces).
    static std::string format_rule_rich(std::string text);
    /// Rule markup -> rich text in the dark palette (the popover).
    static std::string format_rule_rich_dark(std::string text);
    /// Rule markup -> plain text: spacing pass, "<br>" as newline, tags removed, brackets kept.
    static std::string strip_rule_markup(std::string text);
    /// Brackets escaped as "[lb]"/"[rb]", then "<br>" as newline.
    static std::string escape_rule_text(std::string text);
    /// "[" -> "[lb]", "]" -> "[rb]", and the private-use stand-ins U+E000/U+E001 likewise.
    static std::string escape_brackets(std::string text);
    /// Swaps the exact light palette colour texts in already rendered rich text for the dark ones.
    static std::string swap_to_dark_palette(std::string rich_text);

private:
    /// Blank before/after "<br>" and before closing punctuation dropped (one per occurrence),
    /// then the ends trimmed (every character of code 32 or below).
    static std::string _tidy_rule_spacing(std::string text);
    static std::string _format_rule_rich_with_colors(std::string text,
                                                     const std::array<const char*, TAG_COUNT>& colors);
};

}  // namespace game
