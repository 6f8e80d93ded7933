/*
 * Builds a new string by copying the literal runs of a pattern and putting successive values in
 * place of the placeholders it recognises. One left-to-right pass in fill_text finds a '%',
 * parse_placeholder turns what follows into a Placeholder, and format_value converts the value and
 * pads it. Inserted values are not scanned again, so a value containing "%s" appears as it is.
 * Nothing is kept between calls, and the other overloads only wrap their values in a span.
 */
#include "engine/core/text_filler.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace eng {

namespace {

constexpr int MAX_WIDTH = 64;
constexpr int MAX_PRECISION = 20;

struct Placeholder {
    char conversion = 0;  // 's', 'd' or 'f'
    char flag = 0;        // 0, '0' or '-'
    int width = 0;
    int precision = -1;
    size_t length = 0;  // characters from the '%' on
};

// Reads decimal digits and leaves `at` on the first character after them; with no digit it returns
// 0 and does not move. Clamping to `limit` after each digit keeps value * 10 from overflowing
// however long the run is, while too_big stays set so the caller can reject the placeholder: "99"
// against 64 returns 64 with too_big true.
int read_number(std::string_view text, size_t& at, int limit, bool& too_big) {
    int value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        if (value > limit) {
            too_big = true;
            value = limit;
        }
        ++at;
    }
    return value;
}

// Parses the placeholder starting at pattern[start] == '%'; nullopt when it is not one we fill.
std::optional<Placeholder> parse_placeholder(std::string_view pattern, size_t start) {
    // For "%05.2f" this gives flag '0', width 5, precision 2, conversion 'f' and length 6. The
    // flag has to be taken first, since read_number would otherwise swallow a leading '0' as part
    // of the width.
    Placeholder p;
    size_t at = start + 1;
    bool too_big = false;
    if (at < pattern.size() && (pattern[at] == '0' || pattern[at] == '-')) {
        p.flag = pattern[at];
        ++at;
    }
    p.width = read_number(pattern, at, MAX_WIDTH, too_big);
    if (at < pattern.size() && pattern[at] == '.') {
        ++at;
        const size_t digits_from = at;
        p.precision = read_number(pattern, at, MAX_PRECISION, too_big);
        // A point needs at least one digit after it, so "%.f" stays as written.
        if (at == digits_from) {
            return std::nullopt;
        }
    }
    if (too_big || at >= pattern.size()) {
        return std::nullopt;
    }
    p.conversion = pattern[at];
    if (p.conversion != 's' && p.conversion != 'd' && p.conversion != 'f') {
        return std::nullopt;
    }
    // A precision only means something for reals.
    if (p.precision >= 0 && p.conversion != 'f') {
        return std::nullopt;
    }
    p.length = at + 1 - start;
    return p;
}

std::string pad(std::string text, const Placeholder& p) {
    const size_t width = static_cast<size_t>(p.width);
    if (text.size() >= width) {
        return text;
    }
    const size_t fill = width - text.size();
    if (p.flag == '-') {
        return text.append(fill, ' ');
    }
    if (p.flag == '0' && p.conversion != 's') {
        // Zeros go after the sign: "-07", not "0-7".
        const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        text.insert(sign, fill, '0');
        return text;
    }
    return std::string(fill, ' ') + text;
}

std::string format_value(const Variant& value, const Placeholder& p) {
    switch (p.conversion) {
        case 's':
            return pad(value.as_string(), p);
        case 'd':
            return pad(fmt::format("{}", value.as_int()), p);
        default: {
            const double real = value.as_float();
            const int precision = p.precision < 0 ? 6 : p.precision;
            if (!std::isfinite(real)) {
                // Zero padding would give "00inf", so only left alignment survives here.
                Placeholder spaces_only = p;
                spaces_only.flag = p.flag == '-' ? '-' : 0;
                return pad(std::isnan(real) ? "nan" : (real < 0 ? "-inf" : "inf"), spaces_only);
            }
            return pad(fmt::format("{:.{}f}", real, precision), p);
        }
    }
}

}  // namespace

std::string fill_text(std::string_view pattern, std::span<const Variant> values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t next_value = 0;
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t percent = pattern.find('%', at);
        if (percent == std::string_view::npos) {
            out.append(pattern.substr(at));
            break;
        }
        out.append(pattern.substr(at, percent - at));
        if (percent + 1 < pattern.size() && pattern[percent + 1] == '%') {
            out.push_back('%');
            at = percent + 2;
            continue;
        }
        const std::optional<Placeholder> placeholder = parse_placeholder(pattern, percent);
        // Only the '%' is copied and scanning resumes right behind it, so a placeholder inside the
        // rejected text is still found: "%5%d" with 7 gives "%57".
        if (!placeholder) {
            out.push_back('%');
            at = percent + 1;
            continue;
        }
        if (next_value < values.size()) {
            out.append(format_value(values[next_value], *placeholder));
            ++next_value;
        } else {
            out.append(pattern.substr(percent, placeholder->length));
        }
        at = percent + placeholder->length;
    }
    return out;
}

std::string fill_text(std::string_view pattern, std::initializer_list<Variant> values) {
    // The list's array outlives this call, so the span stays valid.
    return fill_text(pattern, std::span<const Variant>(values.begin(), values.size()));
}

std::string fill_text(std::string_view pattern, const std::vector<Variant>& values) {
    return fill_text(pattern, std::span<const Variant>(values));
}

std::string fill_text(std::string_view pattern, const Array& values) {
    return fill_text(pattern, std::span<const Variant>(values.items()));
}

}  // namespace eng
