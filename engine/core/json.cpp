#include "engine/core/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"

namespace eng {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one.
size_t utf8_sequence_length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    uint32_t min_code;
    uint32_t code;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2;
        min_code = 0x80;
        code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        min_code = 0x800;
        code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        min_code = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    if (code < min_code || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return 0;
    }
    return length;
}

// A recursive descent straight into Variants: each value is parsed where it will live, strings are
// copied a run at a time and numbers read by from_chars, so a late run's save is read without an
// intermediate document or a copy of one. Recursion is bounded by MAX_DEPTH.
class Parser {
public:
    explicit Parser(std::string_view text) : _text(text) {}

    bool parse(Variant& out) {
        // A byte-order mark is accepted before the value.
        if (_text.substr(0, 3) == "\xef\xbb\xbf") {
            _at = 3;
        }
        skip_space();
        if (!value(out, 0)) {
            return false;
        }
        skip_space();
        if (_at != _text.size()) {
            return fail("syntax error: unexpected content after the value");
        }
        return true;
    }

    std::string error;

private:
    bool value(Variant& out, int depth) {
        if (_at >= _text.size()) {
            return fail("syntax error: unexpected end of input; expected a value");
        }
        switch (_text[_at]) {
            case '{':
                return object(out, depth + 1);
            case '[':
                return array(out, depth + 1);
            case '"': {
                std::string text;
                if (!string(text)) {
                    return false;
                }
                out = Variant(std::move(text));
                return true;
            }
            case 't':
                return literal("true", out, Variant(true));
            case 'f':
                return literal("false", out, Variant(false));
            case 'n':
                return literal("null", out, Variant());
            default:
                return number(out);
        }
    }

    bool open(int depth) {
        if (depth > Json::MAX_DEPTH) {
            // Deeper values would be destroyed and compared by recursion; refuse them here.
            error = "nesting deeper than " + std::to_string(Json::MAX_DEPTH) + " levels";
            return false;
        }
        ++_at;
        skip_space();
        return true;
    }

    bool object(Variant& out, int depth) {
        if (!open(depth)) {
            return false;
        }
        out = Dictionary();
        Dictionary& dict = *out.dict_ref();
        if (peek('}')) {
            ++_at;
            return true;
        }
        while (true) {
            if (!peek('"')) {
                return fail("syntax error: expected a string as an object key");
            }
            std::string key;
            if (!string(key)) {
                return false;
            }
            skip_space();
            if (!peek(':')) {
                return fail("syntax error: expected ':' after an object key");
            }
            ++_at;
            skip_space();
            // Read into its place: a repeated key keeps its first place and takes the last value.
            if (!value(dict[Variant(std::move(key))], depth)) {
                return false;
            }
            const Next next = next_in('}', "an object member");
            if (next != Next::MORE) {
                return next == Next::CLOSED;
            }
        }
    }

    bool array(Variant& out, int depth) {
        if (!open(depth)) {
            return false;
        }
        out = Array();
        std::vector<Variant>& items = out.array_ref()->items();
        if (peek(']')) {
            ++_at;
            return true;
        }
        while (true) {
            items.push_back(Variant());
            if (!value(items.back(), depth)) {
                return false;
            }
            const Next next = next_in(']', "an array element");
            if (next != Next::MORE) {
                return next == Next::CLOSED;
            }
        }
    }

    enum class Next { MORE, CLOSED, BROKEN };

    // After a member or an element: a comma means another follows, `close` ends the container.
    Next next_in(char close, std::string_view what) {
        skip_space();
        if (peek(',')) {
            ++_at;
            skip_space();
            return Next::MORE;
        }
        if (peek(close)) {
            ++_at;
            return Next::CLOSED;
        }
        fail("syntax error: expected ',' or '" + std::string(1, close) + "' after " + std::string(what));
        return Next::BROKEN;
    }

    bool literal(std::string_view word, Variant& out, Variant value) {
        if (_text.substr(_at, word.size()) != word) {
            return fail("syntax error: invalid literal");
        }
        _at += word.size();
        out = std::move(value);
        return true;
    }

    bool number(Variant& out) {
        const size_t start = _at;
        const auto digits = [&] {
            const size_t first = _at;
            while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9') {
                ++_at;
            }
            return _at > first;
        };
        if (peek('-')) {
            ++_at;
        }
        if (peek('0')) {
            ++_at;
        } else if (!digits()) {
            return fail("syntax error: invalid number or literal");
        }
        bool integral = true;
        if (peek('.')) {
            ++_at;
            integral = false;
            if (!digits()) {
                return fail("syntax error: invalid number; expected a digit after '.'");
            }
        }
        if (peek('e') || peek('E')) {
            ++_at;
            integral = false;
            if (peek('+') || peek('-')) {
                ++_at;
            }
            if (!digits()) {
                return fail("syntax error: invalid number; expected a digit in the exponent");
            }
        }
        const char* first = _text.data() + start;
        const char* last = _text.data() + _at;
        if (integral) {
            int64_t whole = 0;
            if (const auto [ptr, ec] = std::from_chars(first, last, whole);
                ec == std::errc() && ptr == last) {
                out = Variant(whole);
                return true;
            }
            // Beyond int64: read as a real, as any larger integer is.
        }
        double real = 0.0;
        const auto [ptr, ec] = std::from_chars(first, last, real);
        if (ptr != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            return fail("syntax error: invalid number");
        }
        if (ec == std::errc::result_out_of_range) {
            real = std::strtod(std::string(first, last).c_str(), nullptr);  // +-HUGE_VAL or a tiny value
        }
        out = Variant(real);
        return true;
    }

    // At the opening quote; on success just past the closing one.
    bool string(std::string& out) {
        ++_at;
        while (true) {
            const size_t run = _at;
            while (_at < _text.size()) {
                const auto c = static_cast<unsigned char>(_text[_at]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) {
                    break;
                }
                ++_at;
            }
            out.append(_text.data() + run, _at - run);
            if (_at >= _text.size()) {
                return fail("syntax error: unexpected end of input in a string");
            }
            const auto c = static_cast<unsigned char>(_text[_at]);
            if (c == '"') {
                ++_at;
                return true;
            }
            if (c < 0x20) {
                return fail("syntax error: control character in a string must be escaped");
            }
            if (c >= 0x80) {
                const size_t length = utf8_sequence_length(_text, _at);
                if (length == 0) {
                    return fail("syntax error: invalid UTF-8 in a string");
                }
                out.append(_text.data() + _at, length);
                _at += length;
                continue;
            }
            if (!escape(out)) {
                return false;
            }
        }
    }

    bool escape(std::string& out) {
        ++_at;  // the backslash
        if (_at >= _text.size()) {
            return fail("syntax error: unexpected end of input in a string");
        }
        const char c = _text[_at++];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                --_at;
                return fail("syntax error: invalid escape in a string");
        }
        uint32_t code = 0;
        if (!hex4(code)) {
            return false;
        }
        if (code >= 0xdc00 && code <= 0xdfff) {
            return fail("syntax error: a low surrogate without a high one");
        }
        if (code >= 0xd800 && code <= 0xdbff) {
            uint32_t low = 0;
            if (_text.substr(_at, 2) != "\\u") {
                return fail("syntax error: a high surrogate must be followed by a low one");
            }
            _at += 2;
            if (!hex4(low)) {
                return false;
            }
            if (low < 0xdc00 || low > 0xdfff) {
                return fail("syntax error: a high surrogate must be followed by a low one");
            }
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        append_utf8(out, code);
        return true;
    }

    bool hex4(uint32_t& code) {
        for (int i = 0; i < 4; ++i, ++_at) {
            if (_at >= _text.size()) {
                return fail("syntax error: unexpected end of input in a \\u escape");
            }
            const char c = _text[_at];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<uint32_t>(c - 'A' + 10);
            } else {
                return fail("syntax error: a \\u escape needs four hex digits");
            }
        }
        return true;
    }

    static void append_utf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    bool peek(char c) const { return _at < _text.size() && _text[_at] == c; }

    void skip_space() {
        while (_at < _text.size()) {
            const char c = _text[_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                return;
            }
            ++_at;
        }
    }

    // "line L, column C (byte B): reason", counted from 1 at the byte where reading stopped.
    bool fail(std::string_view reason) {
        const size_t at = std::min(_at, _text.size());
        size_t line = 1;
        size_t line_start = 0;
        for (size_t i = 0; i < at; ++i) {
            if (_text[i] == '\n') {
                ++line;
                line_start = i + 1;
            }
        }
        error = "line " + std::to_string(line) + ", column " + std::to_string(at - line_start + 1) +
                " (byte " + std::to_string(at + 1) + "): " + std::string(reason);
        return false;
    }

    std::string_view _text;
    size_t _at = 0;
};

void write_string(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = utf8_sequence_length(text, i);
            if (length == 0) {
                out += "\xef\xbf\xbd";  // U+FFFD: the reader would reject the raw byte
                ++i;
            } else {
                out.append(text.data() + i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 0xf];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

template <class Real>
void write_real(std::string& out, Real value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    out += text;
    if (text.find_first_of(".eE") == std::string_view::npos) {
        out += ".0";  // keeps an integral real a real when read back
    }
}

class Writer {
public:
    Writer(std::string& out, const JsonStyle& style) : _out(out), _style(style) {}

    void write(const Variant& value, int depth) {
        switch (value.type()) {
            case Variant::Type::NIL:
                _out += "null";
                break;
            case Variant::Type::BOOL:
                _out += value.as_bool() ? "true" : "false";
                break;
            case Variant::Type::INT:
                _out += std::to_string(value.as_int());
                break;
            case Variant::Type::FLOAT:
                write_real(_out, value.as_float());
                break;
            case Variant::Type::STRING:
                write_string(_out, value.str());
                break;
            case Variant::Type::VECTOR2: {
                const Vector2 v = value.as_vector2();
                const double parts[] = {v.x, v.y};
                write_reals(parts, 2, depth);
                break;
            }
            case Variant::Type::COLOR: {
                const Color c = value.as_color();
                const float parts[] = {c.r, c.g, c.b, c.a};
                write_reals(parts, 4, depth);
                break;
            }
            case Variant::Type::FLOAT32_ARRAY: {
                const Float32Array& values = value.as_float32_array();
                write_reals(values.data(), values.size(), depth);
                break;
            }
            case Variant::Type::ARRAY: {
                const Array& items = value.as_array();
                if (items.empty()) {
                    _out += "[]";
                    break;
                }
                _out += '[';
                for (size_t i = 0; i < items.size(); ++i) {
                    separator(i, depth + 1);
                    write(items[i], depth + 1);
                }
                close(']', depth);
                break;
            }
            case Variant::Type::DICTIONARY:
                write_object(value.as_dictionary(), depth);
                break;
            case Variant::Type::OBJECT_ID:
                _out += std::to_string(value.as_object_id().to_int());
                break;
        }
    }

private:
    template <class Real>
    void write_reals(const Real* values, size_t count, int depth) {
        if (count == 0) {
            _out += "[]";
            return;
        }
        _out += '[';
        for (size_t i = 0; i < count; ++i) {
            separator(i, depth + 1);
            write_real(_out, values[i]);
        }
        close(']', depth);
    }

    void write_object(const Dictionary& dict, int depth) {
        if (dict.empty()) {
            _out += "{}";
            return;
        }
        struct Item {
            std::string key;
            const Variant* value;
        };
        std::vector<Item> items;
        items.reserve(dict.size());
        for (const auto& [key, item] : dict) {
            items.push_back({key.is_string() ? key.str() : key.as_string(), &item});
        }
        if (_style.sort_keys) {
            std::stable_sort(items.begin(), items.end(),
                             [](const Item& a, const Item& b) { return a.key < b.key; });
        }
        _out += '{';
        for (size_t i = 0; i < items.size(); ++i) {
            separator(i, depth + 1);
            write_string(_out, items[i].key);
            _out += _style.indent_tabs ? ": " : ":";
            write(*items[i].value, depth + 1);
        }
        close('}', depth);
    }

    void separator(size_t index, int depth) {
        if (index > 0) {
            _out += ',';
        }
        newline(depth);
    }
    void close(char bracket, int depth) {
        newline(depth);
        _out += bracket;
    }
    void newline(int depth) {
        if (_style.indent_tabs) {
            _out += '\n';
            _out.append(static_cast<size_t>(depth), '\t');
        }
    }

    std::string& _out;
    const JsonStyle& _style;
};

}  // namespace

std::optional<Variant> Json::parse(std::string_view text, std::string* error) {
    Parser parser(text);
    Variant result;
    if (!parser.parse(result)) {
        if (error != nullptr) {
            *error = parser.error.empty() ? std::string("unknown parse error") : parser.error;
        }
        return std::nullopt;
    }
    return result;
}

Dictionary Json::parse_object(std::string_view text, std::string_view source_name) {
    std::string error;
    std::optional<Variant> value = parse(text, &error);
    if (!value) {
        Log::error("Json", "failed to parse " + std::string(source_name) + ": " + error);
        return {};
    }
    Dictionary* object = value->dict_ref();
    if (object == nullptr) {
        Log::error("Json", "expected an object at the top of " + std::string(source_name) + ", found " +
                               value->type_name());
        return {};
    }
    return std::move(*object);
}

Dictionary Json::read_file(const std::string& path) {
    // Looked at before it is opened, so a FIFO or device among the content never stalls a load.
    const PlainFile::Read file = PlainFile::read(path, MAX_FILE_BYTES);
    if (!file.ok()) {
        Log::warning("Json", "cannot read " + Log::printable(path) +
                                 (file.refused() ? ": " + file.reason : std::string(": no such file")));
        return {};
    }
    return parse_object(file.text, path);
}

std::string Json::stringify(const Variant& value, const JsonStyle& style) {
    std::string out;
    Writer(out, style).write(value, 0);
    return out;
}

}  // namespace eng
