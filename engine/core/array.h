#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/variant.h"

namespace eng {

/// An ordered list of Variants with value semantics (copying copies the elements).
/// Out-of-range reads through get() give null instead of undefined behaviour; operator[] is the
/// unchecked fast path for loops that already know the size.
/// Note that braces list elements: `Array{other}` is a one-element array holding `other`; copy
/// with `Array copy = other;`.
class Array {
public:
    using iterator = std::vector<Variant>::iterator;
    using const_iterator = std::vector<Variant>::const_iterator;

    Array() = default;
    Array(std::initializer_list<Variant> items) : _items(items) {}
    explicit Array(std::vector<Variant> items) : _items(std::move(items)) {}

    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }

    Variant& operator[](size_t index) { return _items[index]; }
    const Variant& operator[](size_t index) const { return _items[index]; }
    /// The element, or a shared null for an index out of range.
    const Variant& get(int64_t index) const {
        static const Variant null_value;
        return index >= 0 && static_cast<size_t>(index) < _items.size() ? _items[static_cast<size_t>(index)]
                                                                        : null_value;
    }

    void push_back(Variant value) { _items.push_back(std::move(value)); }
    /// No-op on an empty array.
    void pop_back() {
        if (!_items.empty()) {
            _items.pop_back();
        }
    }
    /// Inserts before `index` (index == size() appends); false when index > size().
    bool insert(size_t index, Variant value) {
        if (index > _items.size()) {
            return false;
        }
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
        return true;
    }
    /// False when index >= size().
    bool erase(size_t index) {
        if (index >= _items.size()) {
            return false;
        }
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    void clear() { _items.clear(); }
    void reserve(size_t count) { _items.reserve(count); }
    /// New elements are null.
    void resize(size_t count) { _items.resize(count); }

    bool contains(const Variant& value) const { return find(value) >= 0; }
    /// Index of the first element == value at or after `from`, or -1.
    int64_t find(const Variant& value, size_t from = 0) const {
        for (size_t i = from; i < _items.size(); ++i) {
            if (_items[i] == value) {
                return static_cast<int64_t>(i);
            }
        }
        return -1;
    }

    iterator begin() { return _items.begin(); }
    iterator end() { return _items.end(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

    std::vector<Variant>& items() { return _items; }
    const std::vector<Variant>& items() const { return _items; }

    bool operator==(const Array& other) const { return _items == other._items; }

    Array deep_copy() const { return *this; }
    Array duplicate() const { return *this; }

private:
    std::vector<Variant> _items;
};

}  // namespace eng
