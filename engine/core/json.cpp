#include "engine/core/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"

namespace eng {
namespace {

using NlohmannJson = nlohmann::ordered_json;

// Builds Variants straight from the parser's events. The build defines JSON_NOEXCEPTION, so the
// DOM parser would abort() on bad input; through SAX every error comes back here instead.
class VariantBuilder {
public:
    std::optional<Variant> result;
    std::string error;

    bool null() { return add(Variant()); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(NlohmannJson::number_integer_t value) { return add(static_cast<int64_t>(value)); }
    bool number_unsigned(NlohmannJson::number_unsigned_t value) {
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return add(static_cast<double>(value));
        }
        return add(static_cast<int64_t>(value));
    }
    bool number_float(NlohmannJson::number_float_t value, const std::string&) {
        return add(static_cast<double>(value));
    }
    bool string(std::string& value) { return add(std::move(value)); }
    bool binary(NlohmannJson::binary_t&) { return add(Variant()); }  // never produced from text

    bool start_object(std::size_t) { return open(Dictionary()); }
    bool key(std::string& name) {
        _keys.back() = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Array()); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        std::string message = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: reason"
        const size_t bracket = message.find("] ");
        if (bracket != std::string::npos) {
            message.erase(0, bracket + 2);
        }
        const std::string_view lead = "parse error at ";
        if (message.compare(0, lead.size(), lead) == 0) {
            message.erase(0, lead.size());
        }
        const size_t colon = message.find(": ");
        const std::string where = " (byte " + std::to_string(position) + ")";
        if (colon != std::string::npos) {
            message.insert(colon, where);
        } else {
            message = "byte " + std::to_string(position) + ": " + message;
        }
        error = std::move(message);
        return false;
    }

private:
    bool add(Variant value) {
        if (_open.empty()) {
            result = std::move(value);
            return true;
        }
        Variant& top = _open.back();
        if (Array* array = top.array_ref()) {
            array->push_back(std::move(value));
        } else {
            top.dict_ref()->set(std::move(_keys.back()), std::move(value));
        }
        return true;
    }
    bool open(Variant container) {
        if (_open.size() >= static_cast<size_t>(Json::MAX_DEPTH)) {
            // Deeper values would be destroyed and compared by recursion; refuse them here.
            error = "nesting deeper than " + std::to_string(Json::MAX_DEPTH) + " levels";
            return false;
        }
        _open.push_back(std::move(container));
        _keys.emplace_back();
        return true;
    }
    bool close() {
        Variant done = std::move(_open.back());
        _open.pop_back();
        _keys.pop_back();
        return add(std::move(done));
    }

    std::vector<Variant> _open;
    std::vector<std::string> _keys;
};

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
    VariantBuilder builder;
    const bool ok =
        NlohmannJson::sax_parse(text.begin(), text.end(), &builder, NlohmannJson::input_format_t::json,
                                /*strict=*/true, /*ignore_comments=*/false);
    if (!ok || !builder.result) {
        if (error != nullptr) {
            *error = builder.error.empty() ? std::string("unknown parse error") : builder.error;
        }
        return std::nullopt;
    }
    return std::move(builder.result);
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
