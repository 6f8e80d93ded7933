/*
 * Implements a value that holds one of a fixed set of types, with conversions, text output,
 * equality, hashing and approximate comparison. Operations look at the type and then read the
 * matching alternative of _value; conversions that do not fit give a zero, empty or default
 * result. Strings become numbers through parse_int and parse_real, and the text of other values
 * comes from the recursive append_text. operator== and hash have to change together: values that
 * compare equal, such as 1 and 1.0, must hash alike for hashed lookups to work.
 */
#include "engine/core/variant.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// 2^63 is exactly representable as a double, while the largest int64, 2^63 - 1, is not and would
// round up to it. Range checks therefore use this value as an exclusive upper bound; -2^63 is
// itself a valid int64.
constexpr double TWO_POW_63 = 9223372036854775808.0;

// NaN fails the comparisons and infinities fall outside the bounds, so a true result means the
// cast to int64_t is defined and exact.
bool is_int64_integral(double value) {
    return value >= -TWO_POW_63 && value < TWO_POW_63 && std::trunc(value) == value;
}

// Converts the real to an integer, never the other way, as a double cannot hold every int64.
// 9007199254740993 against 9007199254740992.0 is unequal here, but rounding the integer to a
// double would make them match.
bool int_equals_real(int64_t integer, double real) {
    return is_int64_integral(real) && static_cast<int64_t>(real) == integer;
}

// Truncates toward zero and clamps, because casting an out-of-range double to int64_t is
// undefined: 2.9 gives 2, -2.9 gives -2, 1e300 gives the largest int64 and NaN gives 0.
int64_t real_to_int(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= TWO_POW_63) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value < -TWO_POW_63) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

size_t mix(uint64_t x) {
    // splitmix64's finaliser: libstdc++ hashes integers to themselves, which clusters in a
    // power-of-two index.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return static_cast<size_t>(x);
}

// Depends on order: combine(a, b) and combine(b, a) generally differ, which suits arrays and
// components. Code that must ignore order has to add finished hashes instead, as the dictionary
// case of hash() does.
size_t combine(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// -0.0 equals 0.0 and takes the integer path too, so both hash as the integer 0. Every NaN gets
// one hash whatever its payload bits; other reals hash their bit pattern.
size_t hash_real(double value) {
    if (is_int64_integral(value)) {
        return mix(static_cast<uint64_t>(static_cast<int64_t>(value)));  // so that 1.0 hashes as 1
    }
    if (std::isnan(value)) {
        return mix(0x7ff8000000000000ull);
    }
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return mix(bits);
}

// Returns a view into the caller's text, without copying. One leading plus is dropped, but a lone
// "+" is kept and then fails to parse.
std::string_view trimmed(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    if (text.size() > 1 && text.front() == '+') {
        text.remove_prefix(1);  // from_chars rejects a leading plus
    }
    return text;
}

// The whole trimmed text must be a number: "12abc" is refused although from_chars reads 12 from it
// and stores it in `out`. Callers must therefore look at the result before using `out`.
bool parse_real(std::string_view text, double& out) {
    text = trimmed(text);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Tries an exact integer first, so digits beyond a double's 53 bits survive. Text that is no int64
// goes through parse_real and real_to_int: "12.7" gives 12, "1e3" gives 1000, twenty nines clamp
// to the largest int64, and "abc" gives 0.
int64_t parse_int(std::string_view text) {
    text = trimmed(text);
    const char* end = text.data() + text.size();
    int64_t integer = 0;
    const auto result = std::from_chars(text.data(), end, integer);
    if (result.ec == std::errc() && result.ptr == end) {
        return integer;
    }
    double real = 0.0;
    return parse_real(text, real) ? real_to_int(real) : 0;
}

template <class Real>
void append_real(std::string& out, Real value) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "inf" : "-inf";
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void append_text(std::string& out, const Variant& value, bool quote_strings);

// Appends to `out` and recurses into containers. Nested strings are always quoted, so ["1", 1]
// keeps the text and the number apart, while as_string passes false for the top level.
void append_text(std::string& out, const Variant& value, bool quote_strings) {
    switch (value.type()) {
        case Variant::Type::NIL:
            out += "null";
            break;
        case Variant::Type::BOOL:
            out += value.as_bool() ? "true" : "false";
            break;
        case Variant::Type::INT:
            out += std::to_string(value.as_int());
            break;
        case Variant::Type::FLOAT:
            append_real(out, value.as_float());
            break;
        case Variant::Type::STRING:
            if (quote_strings) {
                out += '"';
                out += value.str();
                out += '"';
            } else {
                out += value.str();
            }
            break;
        case Variant::Type::VECTOR2: {
            const Vector2 v = value.as_vector2();
            out += '(';
            append_real(out, v.x);
            out += ", ";
            append_real(out, v.y);
            out += ')';
            break;
        }
        case Variant::Type::COLOR: {
            const Color c = value.as_color();
            out += '(';
            append_real(out, c.r);
            out += ", ";
            append_real(out, c.g);
            out += ", ";
            append_real(out, c.b);
            out += ", ";
            append_real(out, c.a);
            out += ')';
            break;
        }
        case Variant::Type::ARRAY: {
            out += '[';
            bool first = true;
            for (const Variant& item : value.as_array()) {
                out += first ? "" : ", ";
                first = false;
                append_text(out, item, true);
            }
            out += ']';
            break;
        }
        case Variant::Type::FLOAT32_ARRAY: {
            out += '[';
            bool first = true;
            for (const float item : value.as_float32_array()) {
                out += first ? "" : ", ";
                first = false;
                append_real(out, item);
            }
            out += ']';
            break;
        }
        case Variant::Type::DICTIONARY: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.as_dictionary()) {
                out += first ? "" : ", ";
                first = false;
                append_text(out, key, true);
                out += ": ";
                append_text(out, item, true);
            }
            out += '}';
            break;
        }
        case Variant::Type::OBJECT_ID:
            out += "ObjectId(" + std::to_string(value.as_object_id().to_int()) + ")";
            break;
    }
}

template <class Real>
bool approx_all(const std::vector<Real>& a, const std::vector<Real>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!is_equal_approx(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A null pointer leaves the default value instead of reaching std::string, which must not be built
// from null.
Variant::Variant(const char* text) {
    if (text != nullptr) {
        _value = std::string(text);
    }
}

Variant::Variant(const Array& value) : _value(detail::VariantBox<Array>(new Array(value))) {}
Variant::Variant(Array&& value) : _value(detail::VariantBox<Array>(new Array(std::move(value)))) {}
Variant::Variant(const Dictionary& value) : _value(detail::VariantBox<Dictionary>(new Dictionary(value))) {}
Variant::Variant(Dictionary&& value)
    : _value(detail::VariantBox<Dictionary>(new Dictionary(std::move(value)))) {}

Variant::Variant(const Variant& other) = default;

Variant::Variant(Variant&& other) noexcept : _value(std::move(other._value)) {
    // A moved-from box holds no value; make the source a plain null instead.
    other._value = std::monostate();
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // Copy before releasing our value: `other` may be one of our own elements.
        Variant copy(other);
        _value.swap(copy._value);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        // `taken` empties `other` first and destroys our old value last, after the swap. That
        // order matters when `other` is an element of our own array: releasing the old array early
        // would destroy the element being moved.
        Variant taken(std::move(other));
        _value.swap(taken._value);
    }
    return *this;
}

Variant::~Variant() = default;

// Numbers are false only at zero and strings only when empty, so "false" and "0" are true. A
// colour is false only when all four channels are 0; opaque black is true.
bool Variant::as_bool() const {
    switch (type()) {
        case Type::NIL:
            return false;
        case Type::BOOL:
            return std::get<bool>(_value);
        case Type::INT:
            return std::get<int64_t>(_value) != 0;
        case Type::FLOAT:
            return std::get<double>(_value) != 0.0;
        case Type::STRING:
            return !std::get<std::string>(_value).empty();
        case Type::VECTOR2:
            return std::get<Vector2>(_value) != Vector2();
        case Type::COLOR:
            return std::get<Color>(_value) != Color(0, 0, 0, 0);
        case Type::ARRAY:
            return !as_array().empty();
        case Type::FLOAT32_ARRAY:
            return !as_float32_array().empty();
        case Type::DICTIONARY:
            return !as_dictionary().empty();
        case Type::OBJECT_ID:
            return std::get<ObjectId>(_value).is_valid();
    }
    return false;
}

int64_t Variant::as_int() const {
    switch (type()) {
        case Type::BOOL:
            return std::get<bool>(_value) ? 1 : 0;
        case Type::INT:
            return std::get<int64_t>(_value);
        case Type::FLOAT:
            return real_to_int(std::get<double>(_value));
        case Type::STRING:
            return parse_int(std::get<std::string>(_value));
        case Type::OBJECT_ID:
            return std::get<ObjectId>(_value).to_int();
        default:
            return 0;
    }
}

double Variant::as_float() const {
    switch (type()) {
        case Type::BOOL:
            return std::get<bool>(_value) ? 1.0 : 0.0;
        case Type::INT:
            return static_cast<double>(std::get<int64_t>(_value));
        case Type::FLOAT:
            return std::get<double>(_value);
        case Type::STRING: {
            double real = 0.0;
            return parse_real(std::get<std::string>(_value), real) ? real : 0.0;
        }
        default:
            return 0.0;
    }
}

std::string Variant::as_string() const {
    if (is_string()) {
        return std::get<std::string>(_value);
    }
    std::string out;
    append_text(out, *this, false);
    return out;
}

Vector2 Variant::as_vector2() const {
    if (const auto* v = std::get_if<Vector2>(&_value)) {
        return *v;
    }
    if (is_array()) {
        const Array& a = as_array();
        if (a.size() == 2 && a[0].is_number() && a[1].is_number()) {
            return {a[0].as_float(), a[1].as_float()};
        }
    }
    return {};
}

Color Variant::as_color() const {
    if (const auto* c = std::get_if<Color>(&_value)) {
        return *c;
    }
    if (is_array()) {
        const Array& a = as_array();
        if (a.size() == 3 || a.size() == 4) {
            // Alpha starts at 1 for the three-element form: [0.5, 0, 1] gives (0.5, 0, 1, 1). One
            // element that is no number discards the whole array rather than leaving a half-filled
            // colour.
            float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (size_t i = 0; i < a.size(); ++i) {
                if (!a[i].is_number()) {
                    return {};
                }
                parts[i] = static_cast<float>(a[i].as_float());
            }
            return {parts[0], parts[1], parts[2], parts[3]};
        }
    }
    if (is_string()) {
        return Color::from_html(str().c_str(), Color());
    }
    return {};
}

ObjectId Variant::as_object_id() const {
    if (const auto* id = std::get_if<ObjectId>(&_value)) {
        return *id;
    }
    if (const auto* integer = std::get_if<int64_t>(&_value)) {
        return ObjectId::from_int(*integer);
    }
    return {};
}

// Returns a reference rather than a copy, so it lasts only while this Variant keeps its array.
// Other types share one static empty array, which spares callers a type check. as_dictionary and
// as_float32_array work the same way.
const Array& Variant::as_array() const {
    static const Array empty;
    const auto* box = std::get_if<detail::VariantBox<Array>>(&_value);
    return box != nullptr ? box->get() : empty;
}

const Dictionary& Variant::as_dictionary() const {
    static const Dictionary empty;
    const auto* box = std::get_if<detail::VariantBox<Dictionary>>(&_value);
    return box != nullptr ? box->get() : empty;
}

const Float32Array& Variant::as_float32_array() const {
    static const Float32Array empty;
    const auto* values = std::get_if<Float32Array>(&_value);
    return values != nullptr ? *values : empty;
}

const std::string& Variant::empty_text() {
    static const std::string empty;
    return empty;
}

// Gives write access to the held array in place, or null for another type. Unlike as_array it does
// not hand out the shared empty array, since a write to that would show up for every other caller.
Array* Variant::array_ref() {
    auto* box = std::get_if<detail::VariantBox<Array>>(&_value);
    return box != nullptr ? &box->get() : nullptr;
}

Dictionary* Variant::dict_ref() {
    auto* box = std::get_if<detail::VariantBox<Dictionary>>(&_value);
    return box != nullptr ? &box->get() : nullptr;
}

Float32Array* Variant::float32_array_ref() {
    return std::get_if<Float32Array>(&_value);
}

bool Variant::operator==(const Variant& other) const {
    const Type a = type();
    const Type b = other.type();
    // INT against FLOAT is the only pair of different types that can be equal. true and 1 differ,
    // and so do an Array and a Float32Array with the same numbers.
    if (a != b) {
        if (a == Type::INT && b == Type::FLOAT) {
            return int_equals_real(std::get<int64_t>(_value), std::get<double>(other._value));
        }
        if (a == Type::FLOAT && b == Type::INT) {
            return int_equals_real(std::get<int64_t>(other._value), std::get<double>(_value));
        }
        return false;
    }
    switch (a) {
        case Type::NIL:
            return true;
        case Type::ARRAY:
            return as_array() == other.as_array();
        case Type::DICTIONARY:
            return as_dictionary() == other.as_dictionary();
        case Type::BOOL:
            return std::get<bool>(_value) == std::get<bool>(other._value);
        case Type::INT:
            return std::get<int64_t>(_value) == std::get<int64_t>(other._value);
        case Type::FLOAT:
            // NaN is unequal to itself here, so a Variant holding it does not equal its own copy.
            return std::get<double>(_value) == std::get<double>(other._value);
        case Type::STRING:
            return std::get<std::string>(_value) == std::get<std::string>(other._value);
        case Type::VECTOR2:
            return std::get<Vector2>(_value) == std::get<Vector2>(other._value);
        case Type::COLOR:
            return std::get<Color>(_value) == std::get<Color>(other._value);
        case Type::FLOAT32_ARRAY:
            return std::get<Float32Array>(_value) == std::get<Float32Array>(other._value);
        case Type::OBJECT_ID:
            return std::get<ObjectId>(_value) == std::get<ObjectId>(other._value);
    }
    return false;
}

size_t Variant::hash() const {
    // Mixing in the type makes it unlikely that false, an empty array and an empty dictionary
    // share a hash. INT and FLOAT leave the salt out because they can equal each other.
    const auto salted = [this](size_t h) { return combine(static_cast<size_t>(type()) + 1, h); };
    switch (type()) {
        case Type::NIL:
            return 0x6e756c6cu;
        case Type::BOOL:
            return salted(std::get<bool>(_value) ? 1 : 0);
        case Type::INT:
            // Shares the real hash so that 1 and 1.0, which are equal, land together.
            return mix(static_cast<uint64_t>(std::get<int64_t>(_value)));
        case Type::FLOAT:
            return hash_real(std::get<double>(_value));
        case Type::STRING:
            return hash_text(std::get<std::string>(_value));
        case Type::VECTOR2: {
            const Vector2 v = std::get<Vector2>(_value);
            return salted(combine(hash_real(v.x), hash_real(v.y)));
        }
        case Type::COLOR: {
            const Color c = std::get<Color>(_value);
            size_t h = hash_real(c.r);
            h = combine(h, hash_real(c.g));
            h = combine(h, hash_real(c.b));
            return salted(combine(h, hash_real(c.a)));
        }
        case Type::ARRAY: {
            // Starting from the size and combining item hashes keeps order significant. Items use
            // their own hash(), so [1] and [1.0] hash alike.
            size_t h = as_array().size();
            for (const Variant& item : as_array()) {
                h = combine(h, item.hash());
            }
            return salted(h);
        }
        case Type::FLOAT32_ARRAY: {
            size_t h = as_float32_array().size();
            for (const float item : as_float32_array()) {
                h = combine(h, hash_real(item));
            }
            return salted(h);
        }
        case Type::DICTIONARY: {
            // Equality ignores order, so the hash must too: a sum of per-entry hashes.
            size_t h = as_dictionary().size();
            for (const auto& [key, item] : as_dictionary()) {
                // combine ties a value to its key before the sum, so {1: 2, 3: 4} and {1: 4, 3: 2}
                // generally get different hashes.
                h += mix(combine(key.hash(), item.hash()));
            }
            return salted(h);
        }
        case Type::OBJECT_ID:
            return salted(std::hash<ObjectId>()(std::get<ObjectId>(_value)));
    }
    return 0;
}

size_t Variant::hash_text(std::string_view text) {
    // Keys are mostly short, and every key a reader places is hashed: eight bytes at a time, each
    // folded in by a multiply, and the total mixed so that every bit reaches the low ones an
    // index masks with. Only ever compared within one run, so it need not match any other hash.
    constexpr uint64_t FOLD = 0xbf58476d1ce4e5b9ull;
    // The length goes in first because the tail is padded with zero bytes: "a" and "a" followed by
    // a zero byte fold in the same word and differ only here.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ (static_cast<uint64_t>(text.size()) * 0xff51afd7ed558ccdull);
    const char* p = text.data();
    size_t left = text.size();
    while (left >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        h = (h ^ word) * FOLD;
        h ^= h >> 29;
        p += 8;
        left -= 8;
    }
    if (left > 0) {
        uint64_t word = 0;
        for (size_t i = 0; i < left; ++i) {
            // The first byte lands lowest: "abc" gives 0x636261. Going through unsigned char
            // matters, as a negative char would sign-extend and fill the higher bytes with ones.
            word |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        }
        h = (h ^ word) * FOLD;
        h ^= h >> 29;
    }
    h ^= h >> 32;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 29;
    // This is the same salt that hash() gives other types, and hash() itself calls this for
    // strings, so plain text hashes like a Variant holding it.
    return combine(static_cast<size_t>(Type::STRING) + 1, static_cast<size_t>(h));
}

const char* Variant::type_name(Type type) {
    switch (type) {
        case Type::NIL:
            return "null";
        case Type::BOOL:
            return "bool";
        case Type::INT:
            return "int";
        case Type::FLOAT:
            return "float";
        case Type::STRING:
            return "string";
        case Type::VECTOR2:
            return "Vector2";
        case Type::COLOR:
            return "Color";
        case Type::ARRAY:
            return "Array";
        case Type::FLOAT32_ARRAY:
            return "Float32Array";
        case Type::DICTIONARY:
            return "Dictionary";
        case Type::OBJECT_ID:
            return "ObjectId";
    }
    return "unknown";
}

// Compares containers element by element at any depth, with the tolerance applied to the numbers
// inside them. An INT and a FLOAT may match, as 1 and 1.0 do, but other types must be the same on
// both sides.
bool is_equal_approx(const Variant& a, const Variant& b) {
    if (a.is_number() && b.is_number()) {
        if (a.is_int() && b.is_int()) {
            return a.as_int() == b.as_int();  // no detour through double: large ints stay exact
        }
        return is_equal_approx(a.as_float(), b.as_float());
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case Variant::Type::VECTOR2: {
            const Vector2 va = a.as_vector2();
            const Vector2 vb = b.as_vector2();
            return is_equal_approx(va.x, vb.x) && is_equal_approx(va.y, vb.y);
        }
        case Variant::Type::COLOR: {
            const Color ca = a.as_color();
            const Color cb = b.as_color();
            return is_equal_approx(ca.r, cb.r) && is_equal_approx(ca.g, cb.g) &&
                   is_equal_approx(ca.b, cb.b) && is_equal_approx(ca.a, cb.a);
        }
        case Variant::Type::ARRAY: {
            const Array& xa = a.as_array();
            const Array& xb = b.as_array();
            if (xa.size() != xb.size()) {
                return false;
            }
            for (size_t i = 0; i < xa.size(); ++i) {
                if (!is_equal_approx(xa[i], xb[i])) {
                    return false;
                }
            }
            return true;
        }
        case Variant::Type::FLOAT32_ARRAY:
            return approx_all(a.as_float32_array(), b.as_float32_array());
        case Variant::Type::DICTIONARY: {
            const Dictionary& da = a.as_dictionary();
            const Dictionary& db = b.as_dictionary();
            if (da.size() != db.size()) {
                return false;
            }
            for (const auto& [key, value] : da) {
                // Keys are matched by lookup and only values get the tolerance. Equal sizes plus
                // every key of `da` found in `db` mean the key sets are the same, so one direction
                // is enough.
                const Variant* other = db.lookup(key);
                if (other == nullptr || !is_equal_approx(value, *other)) {
                    return false;
                }
            }
            return true;
        }
        default:
            return a == b;
    }
}

}  // namespace eng
