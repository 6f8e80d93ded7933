/*
 * Parses bracket markup in one scan from left to right. Text before a bracket goes to SpanBuilder
 * in the current style, and the bracket is then read as an escape, a closing tag, an opening tag
 * or, failing these, plain text. The current style matches what replaying the stack of open tags
 * gives: an opening tag extends both together, and a closing tag removes its entry and replays the
 * rest. plain_text runs the same parser and keeps just the text.
 */
#include "engine/ui/rich_text_markup.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace eng {

namespace {

struct OpenTag {
    std::string name;
    std::string body;  // the text between the brackets, replayed when an outer tag closes
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<Color> parse_color(std::string_view value) {
    value = trim(value);
    if (value.empty() || value.size() > 9) {
        return std::nullopt;
    }
    const std::string text(value);
    // A fallback with negative components, which no hex colour can produce, tells a failed parse
    // from a real colour.
    const Color invalid(-1.0f, -1.0f, -1.0f, -1.0f);
    const Color parsed = Color::from_html(text.c_str(), invalid);
    if (parsed == invalid) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<double> parse_number(std::string_view value) {
    value = trim(value);
    if (value.empty()) {
        return std::nullopt;
    }
    // Copied because strtod needs a terminating null, which a string_view does not promise.
    const std::string text(value);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // The whole value must be a number: "12px" stops early and fails, and "inf" or "1e999" fails
    // the finite test.
    if (end != text.c_str() + text.size() || !std::isfinite(parsed)) {
        return std::nullopt;
    }
    return parsed;
}

/// Applies the opening tag `body` (the text between the brackets) to `style`; false when the tag
/// or one of its values is not understood, so the caller shows it as text.
bool apply_tag(std::string_view body, std::string& name, RichTextStyle& style) {
    // The separator stays at the front of rest, so "color=#ff0000" splits into "color" and
    // "=#ff0000", and the checks below can tell "=" from a space.
    const size_t name_end = body.find_first_of("= ");
    name = std::string(body.substr(0, name_end));
    const std::string_view rest =
        name_end == std::string_view::npos ? std::string_view() : body.substr(name_end);

    if (name == "b" || name == "i" || name == "code" || name == "center") {
        if (!trim(rest).empty()) {
            return false;
        }
        if (name == "b") {
            style.bold = true;
        } else if (name == "i") {
            style.italics = true;
        } else if (name == "code") {
            style.mono = true;
        } else {
            style.center = true;
        }
        return true;
    }
    if (name == "color" || name == "outline_color" || name == "outline_size") {
        if (rest.empty() || rest.front() != '=') {
            return false;
        }
        const std::string_view value = rest.substr(1);
        if (name == "outline_size") {
            const std::optional<double> size = parse_number(value);
            // Negative sizes are refused, since -1 in the style stands for the label's own size.
            if (!size || *size < 0.0) {
                return false;
            }
            style.outline_size = static_cast<int>(*size);
            return true;
        }
        const std::optional<Color> color = parse_color(value);
        if (!color) {
            return false;
        }
        if (name == "color") {
            style.has_color = true;
            style.color = *color;
        } else {
            style.has_outline_color = true;
            style.outline_color = *color;
        }
        return true;
    }
    if (name == "rainbow") {
        // Works on a copy, so a bad argument late in the tag leaves style as it was. Arguments not
        // given keep the values already in style.
        RichTextStyle changed = style;
        changed.rainbow = true;
        std::string_view args = rest;
        // Each pass takes one key=value pair off the front: "freq=2 sat=1" leaves "sat=1" for the
        // second pass. A bare [rainbow] skips the loop and is accepted.
        while (!(args = trim(args)).empty()) {
            const size_t eq = args.find('=');
            if (eq == std::string_view::npos) {
                return false;
            }
            const std::string_view key = trim(args.substr(0, eq));
            args.remove_prefix(eq + 1);
            args = trim(args);
            const size_t value_end = args.find(' ');
            const std::optional<double> value = parse_number(args.substr(0, value_end));
            args = value_end == std::string_view::npos ? std::string_view() : args.substr(value_end);
            if (!value) {
                return false;
            }
            if (key == "freq") {
                changed.rainbow_freq = static_cast<float>(*value);
            } else if (key == "sat") {
                changed.rainbow_sat = static_cast<float>(*value);
            } else if (key == "val") {
                changed.rainbow_val = static_cast<float>(*value);
            } else {
                return false;
            }
        }
        style = changed;
        return true;
    }
    return false;
}

// Has to list the same names as apply_tag: a tag accepted there but absent here could be opened,
// while its closing tag would show as text.
bool is_known_tag_name(std::string_view name) {
    return name == "b" || name == "i" || name == "code" || name == "center" || name == "color" ||
           name == "outline_color" || name == "outline_size" || name == "rainbow";
}

class SpanBuilder {
public:
    void add(std::string_view text, const RichTextStyle& style) {
        if (text.empty()) {
            return;
        }
        // Tags around no text leave no seam: "a[b][/b]c" becomes a single span "ac".
        if (!spans.empty() && spans.back().style == style) {
            spans.back().text.append(text);
        } else {
            spans.push_back({std::string(text), style});
        }
    }
    std::vector<RichTextSpan> spans;
};

}  // namespace

std::vector<RichTextSpan> RichTextMarkup::parse(std::string_view markup) {
    SpanBuilder out;
    std::vector<OpenTag> stack;
    RichTextStyle current;
    size_t i = 0;
    while (i < markup.size()) {
        const size_t open = markup.find('[', i);
        if (open == std::string_view::npos) {
            out.add(markup.substr(i), current);
            break;
        }
        out.add(markup.substr(i, open - i), current);
        const size_t close = markup.find(']', open + 1);
        // A nested "[" means this bracket opens no tag: "[[b]" shows "[" then starts bold.
        const size_t nested = markup.find('[', open + 1);
        // Just the bracket itself is emitted and the scan resumes right after it, so "[1 [b]"
        // shows "[1 " and still finds the tag.
        if (close == std::string_view::npos || (nested != std::string_view::npos && nested < close)) {
            out.add("[", current);
            i = open + 1;
            continue;
        }
        const std::string_view body = markup.substr(open + 1, close - open - 1);
        i = close + 1;
        if (body == "lb") {
            out.add("[", current);
            continue;
        }
        if (body == "rb") {
            out.add("]", current);
            continue;
        }
        if (!body.empty() && body.front() == '/') {
            const std::string_view name = body.substr(1);
            if (!is_known_tag_name(name)) {
                out.add(markup.substr(open, close - open + 1), current);
                continue;
            }
            // Close the innermost open tag of that name; tags opened inside it stay open, so
            // badly nested markup loses only that one tag's effect.
            for (size_t k = stack.size(); k-- > 0;) {
                if (stack[k].name == name) {
                    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
            }
            // Rebuild the style from what is still open by replaying the tags in order.
            current = RichTextStyle();
            std::string ignored;
            // Replaying instead of undoing brings back outer values: in
            // "[color=#ff0000][color=#0000ff]x[/color]y" the y is red again. The result of
            // apply_tag can be ignored, as each stored body was accepted once and acceptance does
            // not depend on the style.
            for (const OpenTag& tag : stack) {
                apply_tag(tag.body, ignored, current);
            }
            continue;
        }
        std::string name;
        // A copy, so that current changes only once the whole tag is accepted.
        RichTextStyle inside = current;
        if (!apply_tag(body, name, inside)) {
            out.add(markup.substr(open, close - open + 1), current);
            continue;
        }
        stack.push_back({name, std::string(body)});
        current = inside;
    }
    // The move is spelled out because a member of a local object is not moved implicitly on
    // return.
    return std::move(out.spans);
}

std::string RichTextMarkup::plain_text(std::string_view markup) {
    std::string text;
    for (const RichTextSpan& span : parse(markup)) {
        text += span.text;
    }
    return text;
}

}  // namespace eng
