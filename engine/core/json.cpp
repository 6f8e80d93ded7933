#include "engine/core/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"

namespace eng {
namespace {

// The lexer's buffer for the text of one token (a string, a key, a number). The lexer appends
// one character at a time, and std::string's push_back is a call each time there; this one is a
// compare and a store. Always terminated, since the lexer reads numbers from it with strtod.
class TokenText {
public:
    using value_type = char;

    void clear() { _size = 0; }
    void assign(std::string_view text) {
        while (text.size() >= _capacity) {
            grow();
        }
        std::memcpy(_data.get(), text.data(), text.size());
        _size = text.size();
    }
    [[gnu::always_inline]] void push_back(char c) {
        if (_size + 1 >= _capacity) {
            grow();
        }
        _data[_size++] = c;
    }
    const char* data() const {
        _data[_size] = '\0';
        return _data.get();
    }
    size_t size() const { return _size; }
    std::string_view view() const { return {_data.get(), _size}; }

private:
    [[gnu::noinline]] void grow() {
        const size_t capacity = _capacity * 2;
        std::unique_ptr<char[]> larger(new char[capacity]);
        std::memcpy(larger.get(), _data.get(), _size);
        _data = std::move(larger);
        _capacity = capacity;
    }

    static constexpr size_t START_CAPACITY = 256;
    std::unique_ptr<char[]> _data{new char[START_CAPACITY]};
    size_t _size = 0;
    size_t _capacity = START_CAPACITY;
};

// nlohmann-json's types with our token buffer; only its text parser is instantiated with them.
using ParsedJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, TokenText>;

// Builds Variants straight from the parser's events. The build defines JSON_NOEXCEPTION, so the
// DOM parser would abort() on bad input; through SAX every error comes back here instead.
//
// Every value is made once where it stays: a container is placed in its parent as soon as it
// opens and filled there (its Array or Dictionary lives on the heap, so the pointer held here
// stays good while the parent's storage moves), and texts are copied out of the parser's buffer
// rather than taken, so that buffer keeps its capacity for the next token.
class VariantBuilder {
public:
    Variant result;
    bool has_result = false;
    std::string error;

    bool null() { return add(Variant()); }
    bool boolean(bool value) { return add(Variant(value)); }
    bool number_integer(ParsedJson::number_integer_t value) {
        return add(Variant(static_cast<int64_t>(value)));
    }
    bool number_unsigned(ParsedJson::number_unsigned_t value) {
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return add(Variant(static_cast<double>(value)));
        }
        return add(Variant(static_cast<int64_t>(value)));
    }
    bool number_float(ParsedJson::number_float_t value, const TokenText&) {
        return add(Variant(static_cast<double>(value)));
    }
    bool string(TokenText& value) { return add(Variant(value.view())); }
    bool binary(ParsedJson::binary_t&) { return add(Variant()); }  // never produced from text

    bool start_object(std::size_t) {
        if (!room_to_open()) {
            return false;
        }
        Variant& placed = place(Variant(Dictionary()));
        Dictionary* object = placed.dict_ref();
        object->reserve(size_hint(_object_sizes));
        _open.push_back({nullptr, object});
        return true;
    }
    bool key(TokenText& name) {
        _key.assign(name.view());
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) {
        if (!room_to_open()) {
            return false;
        }
        Variant& placed = place(Variant(Array()));
        Array* array = placed.array_ref();
        array->reserve(size_hint(_array_sizes));
        _open.push_back({array, nullptr});
        return true;
    }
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
    // The container being filled: exactly one of the two is set.
    struct Open {
        Array* array;
        Dictionary* object;
    };

    bool add(Variant&& value) {
        place(std::move(value));
        return true;
    }
    Variant& place(Variant&& value) {
        if (_open.empty()) {
            result = std::move(value);
            has_result = true;
            return result;
        }
        const Open& top = _open.back();
        if (top.array != nullptr) {
            return top.array->items().emplace_back(std::move(value));
        }
        return top.object->emplace(_key.view(), std::move(value));
    }
    // Containers at one depth are mostly siblings of one shape (the items of a list, the entries
    // of a map), so the size of the last one of its kind closed there is what the next one
    // reserves: growing one entry at a time would move every entry several times over. Kept per
    // kind and capped, so that what is reserved and left unused never outgrows what the file itself
    // made (a sibling as large), whatever the file holds.
    bool close() {
        const Open& top = _open.back();
        std::vector<size_t>& sizes = top.array != nullptr ? _array_sizes : _object_sizes;
        const size_t depth = _open.size() - 1;
        if (sizes.size() <= depth) {
            sizes.resize(depth + 1, 0);
        }
        sizes[depth] = top.array != nullptr ? top.array->size() : top.object->size();
        _open.pop_back();
        return true;
    }
    size_t size_hint(const std::vector<size_t>& sizes) const {
        const size_t depth = _open.size();
        return depth < sizes.size() ? std::min(sizes[depth], MAX_SIZE_HINT) : 0;
    }
    static constexpr size_t MAX_SIZE_HINT = 256;
    bool room_to_open() {
        if (_open.size() >= static_cast<size_t>(Json::MAX_DEPTH)) {
            // Deeper values would be destroyed and compared by recursion; refuse them here.
            error = "nesting deeper than " + std::to_string(Json::MAX_DEPTH) + " levels";
            return false;
        }
        return true;
    }

    std::vector<Open> _open;
    std::vector<size_t> _object_sizes;
    std::vector<size_t> _array_sizes;
    // The last key read: the parser's buffer holds the value's text by the time it is placed.
    TokenText _key;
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

// The text parser alone, as basic_json::sax_parse runs it for JSON text: going through sax_parse
// would also build the binary readers, which need a full std::string of the token type.
bool run_parser(std::string_view text, VariantBuilder& builder) {
    using Input = nlohmann::detail::iterator_input_adapter<const char*>;
    using Parser = nlohmann::detail::parser<ParsedJson, Input>;
    return Parser(Input(text.data(), text.data() + text.size()), nullptr, /*allow_exceptions_=*/true,
                  /*skip_comments=*/false)
        .sax_parse(&builder, /*strict=*/true);
}

}  // namespace

std::optional<Variant> Json::parse(std::string_view text, std::string* error) {
    VariantBuilder builder;
    const bool ok = run_parser(text, builder);
    if (!ok || !builder.has_result) {
        if (error != nullptr) {
            *error = builder.error.empty() ? std::string("unknown parse error") : builder.error;
        }
        return std::nullopt;
    }
    return std::optional<Variant>(std::move(builder.result));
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
