/*
 * Renders rule markup by successive whole-text replacements, so the order of the passes matters.
 * Both forms start by tidying the spacing while "<br>" is still visible. The rich form then
 * escapes square brackets before it inserts bracketed tags of its own, whereas the plain form just
 * deletes the markup tags.
 */
#include "game/items/rules/rule_markup.h"

#include <string_view>
#include <utility>

namespace game {

namespace {

constexpr const char* PRIVATE_OPEN = "\xEE\x80\x80";   // U+E000
constexpr const char* PRIVATE_CLOSE = "\xEE\x80\x81";  // U+E001

// Scans the source once and never rescans inserted text, so `to` may contain `from`. An empty
// `from` would match without advancing and loop forever, hence the early return.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty() || text.find(from) == std::string::npos) {
        return;
    }
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    while (true) {
        const size_t found = text.find(from, start);
        if (found == std::string::npos) {
            break;
        }
        result.append(text, start, found - start);
        result.append(to);
        start = found + from.size();
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

}  // namespace

// Must run before "<br>" becomes a newline, which it would not recognise. "a <br> b ." becomes
// "a<br>b.".
std::string RuleMarkup::_tidy_rule_spacing(std::string text) {
    replace_all(text, " <br>", "<br>");
    replace_all(text, "<br> ", "<br>");
    for (const char* mark : TRAILING_PUNCTUATION) {
        replace_all(text, std::string(" ") + mark, mark);
    }
    size_t begin = 0;
    size_t end = text.size();
    // The cast keeps UTF-8 bytes of 128 and above from comparing as negative where char is signed,
    // which would trim them off the ends.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

std::string RuleMarkup::escape_brackets(std::string text) {
    // Two stages, so the "]" of an inserted "[lb]" is never escaped again.
    replace_all(text, "[", PRIVATE_OPEN);
    replace_all(text, "]", PRIVATE_CLOSE);
    replace_all(text, PRIVATE_OPEN, "[lb]");
    replace_all(text, PRIVATE_CLOSE, "[rb]");
    return text;
}

std::string RuleMarkup::escape_rule_text(std::string text) {
    text = escape_brackets(std::move(text));
    replace_all(text, "<br>", "\n");
    return text;
}

std::string RuleMarkup::_format_rule_rich_with_colors(std::string text,
                                                      const std::array<const char*, TAG_COUNT>& colors) {
    // Escaping comes first; done after the loop, it would also escape the "[color=...]" and "[b]"
    // tags inserted there.
    text = escape_rule_text(_tidy_rule_spacing(std::move(text)));
    for (size_t i = 0; i < TAG_NAMES.size(); ++i) {
        const std::string name = TAG_NAMES[i];
        // In the light palette "<kw>a</kw>" becomes "[color=#5A3B00][b]a[/b][/color]".
        replace_all(text, "<" + name + ">", std::string("[color=") + colors[i] + "][b]");
        replace_all(text, "</" + name + ">", "[/b][/color]");
    }
    return text;
}

std::string RuleMarkup::format_rule_rich(std::string text) {
    return _format_rule_rich_with_colors(std::move(text), LIGHT_COLORS);
}

std::string RuleMarkup::format_rule_rich_dark(std::string text) {
    return _format_rule_rich_with_colors(std::move(text), DARK_COLORS);
}

// Tags go after the trim, so a blank just inside one survives: "<kw> a</kw>" gives " a".
std::string RuleMarkup::strip_rule_markup(std::string text) {
    text = _tidy_rule_spacing(std::move(text));
    replace_all(text, "<br>", "\n");
    for (const char* name : TAG_NAMES) {
        replace_all(text, std::string("<") + name + ">", "");
        replace_all(text, std::string("</") + name + ">", "");
    }
    return text;
}

std::string RuleMarkup::swap_to_dark_palette(std::string rich_text) {
    // No dark colour equals a light one, so a swapped colour is never swapped again by a later
    // step.
    for (size_t i = 0; i < LIGHT_COLORS.size(); ++i) {
        replace_all(rich_text, LIGHT_COLORS[i], DARK_COLORS[i]);
    }
    return rich_text;
}

}  // namespace game
