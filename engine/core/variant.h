#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"

namespace eng {

class Array;
class Dictionary;

/// Packed reals for bulk data (curves, per-instance data); reals stay 32-bit here.
using Float32Array = std::vector<float>;

namespace detail {

/// Owns one heap value and copies it deeply. Lets a Variant hold containers of Variants while
/// keeping plain value semantics; only variant.cpp instantiates its copies and deletes.
template <class T>
class VariantBox {
public:
    explicit VariantBox(T* value) : _value(value) {}
    VariantBox(const VariantBox& other) : _value(new T(*other._value)) {}
    VariantBox(VariantBox&& other) noexcept : _value(std::exchange(other._value, nullptr)) {}
    VariantBox& operator=(const VariantBox& other) {
        VariantBox copy(other);  // copy first: `other` may live inside our own value
        std::swap(_value, copy._value);
        return *this;
    }
    VariantBox& operator=(VariantBox&& other) noexcept {
        std::swap(_value, other._value);
        return *this;
    }
    ~VariantBox() { delete _value; }

    T& get() const { return *_value; }

private:
    T* _value;
};

}  // namespace detail

/// The dynamic value that dictionaries, item state, payloads, saves and JSON carry. Holds null,
/// bool, int64, double, a UTF-8 string, Vector2, Color, Array, Float32Array, Dictionary or
/// ObjectId. Copying a Variant copies its contents (arrays and dictionaries included), so a
/// copy can never change the original. Reading as another type converts safely and never fails.
class Variant {
public:
    enum class Type : uint8_t {
        NIL,
        BOOL,
        INT,
        FLOAT,
        STRING,
        VECTOR2,
        COLOR,
        ARRAY,
        FLOAT32_ARRAY,
        DICTIONARY,
        OBJECT_ID,
    };

    Variant() = default;
    Variant(std::nullptr_t) {}
    // Templates so that pointers and enums are never silently turned into bool or int.
    template <class T>
    requires std::same_as<T, bool> Variant(T value) : _value(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Variant(T value) : _value(from_integer(value)) {}
    template <std::floating_point T>
    Variant(T value) : _value(static_cast<double>(value)) {}
    /// A null pointer gives null, not an empty string.
    Variant(const char* text);
    Variant(std::string text) : _value(std::move(text)) {}
    Variant(std::string_view text) : _value(std::string(text)) {}
    Variant(Vector2 value) : _value(value) {}
    Variant(Color value) : _value(value) {}
    Variant(Float32Array values) : _value(std::move(values)) {}
    Variant(const Array& value);
    Variant(Array&& value);
    Variant(const Dictionary& value);
    Variant(Dictionary&& value);
    Variant(ObjectId id) : _value(id) {}

    Variant(const Variant& other);
    /// Leaves `other` null.
    Variant(Variant&& other) noexcept;
    /// Safe when `other` lives inside this value (`v = v.as_array()[0]`).
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    Type type() const { return static_cast<Type>(_value.index()); }
    bool is_null() const { return type() == Type::NIL; }
    bool is_bool() const { return type() == Type::BOOL; }
    bool is_int() const { return type() == Type::INT; }
    bool is_float() const { return type() == Type::FLOAT; }
    /// INT or FLOAT.
    bool is_number() const { return is_int() || is_float(); }
    bool is_string() const { return type() == Type::STRING; }
    bool is_vector2() const { return type() == Type::VECTOR2; }
    bool is_color() const { return type() == Type::COLOR; }
    bool is_array() const { return type() == Type::ARRAY; }
    bool is_float32_array() const { return type() == Type::FLOAT32_ARRAY; }
    bool is_dictionary() const { return type() == Type::DICTIONARY; }
    bool is_object_id() const { return type() == Type::OBJECT_ID; }

    /// Truthiness: false for null, false, 0, 0.0, "", zero vectors, all-zero colours, empty
    /// containers and the invalid id; true otherwise.
    bool as_bool() const;
    /// Reals truncate toward zero (NaN gives 0, out-of-range values clamp); bools give 0/1;
    /// strings are parsed ("12", " 7 ", "3.9" -> 3) or give 0; an ObjectId gives its int form.
    int64_t as_int() const;
    /// Ints and bools convert; strings are parsed or give 0.0.
    double as_float() const;
    /// The text form of any value: the string itself, ints plainly, reals in their shortest
    /// round-trip form ("1.5", "1", "1e+20", "inf", "nan"), vectors "(x, y)", colours
    /// "(r, g, b, a)", containers "[1, "a"]" and "{"k": 1}", null "null", ids "ObjectId(n)".
    std::string as_string() const;
    /// A Vector2, or an Array of two numbers (the JSON form); anything else gives (0, 0).
    Vector2 as_vector2() const;
    /// A Color, an Array of 3 or 4 numbers, or an html string ("#ff8800"); else opaque white.
    Color as_color() const;
    /// An ObjectId, or the int form of one; else the invalid id.
    ObjectId as_object_id() const;
    /// The value itself, or a shared empty one when this is of another type.
    const Array& as_array() const;
    const Dictionary& as_dictionary() const;
    const Float32Array& as_float32_array() const;
    /// The string itself without a copy, or an empty string when this is not a string. Inline:
    /// every lookup of a text key compares through it.
    const std::string& str() const {
        const auto* text = std::get_if<std::string>(&_value);
        return text != nullptr ? *text : empty_text();
    }

    /// Mutable access for in-place edits; nullptr when this is of another type. The pointer is
    /// invalidated when this Variant is assigned or destroyed.
    Array* array_ref();
    Dictionary* dict_ref();
    Float32Array* float32_array_ref();

    /// Exact equality of contents; an int and a real compare by value (1 == 1.0), other types
    /// never equal each other. Dictionaries compare their entries regardless of order.
    bool operator==(const Variant& other) const;
    /// Consistent with ==: equal values hash alike (1 and 1.0 too).
    size_t hash() const;
    /// The hash a string Variant holding `text` has, without making one.
    static size_t hash_text(std::string_view text);

    Variant deep_copy() const { return *this; }
    /// Same as deep_copy(): copies never share contents.
    Variant duplicate() const { return *this; }

    static const char* type_name(Type type);
    const char* type_name() const { return type_name(type()); }

private:
    static const std::string& empty_text();

    using Storage =
        std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Color,
                     detail::VariantBox<Array>, Float32Array, detail::VariantBox<Dictionary>, ObjectId>;

    template <class T>
    static Storage from_integer(T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
            if (value > static_cast<T>(std::numeric_limits<int64_t>::max())) {
                return static_cast<double>(value);  // too large for int64: keep the magnitude
            }
        }
        return static_cast<int64_t>(value);
    }

    Storage _value;
};

/// Deep approximate equality: reals (and ints against reals) by eng::is_equal_approx, vectors
/// and colours per component, containers element by element; everything else by ==.
bool is_equal_approx(const Variant& a, const Variant& b);

}  // namespace eng

template <>
struct std::hash<eng::Variant> {
    size_t operator()(const eng::Variant& value) const noexcept { return value.hash(); }
};

// Array and Dictionary are needed by nearly every user of Variant; including them here lets one
// include serve all three. They include this header first, so any include order works.
#include "engine/core/array.h"
#include "engine/core/dictionary.h"
