#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/variant.h"

namespace eng {

class Array;

/// A map from Variant keys to Variant values that remembers insertion order: iteration, keys()
/// and JSON output follow it, replacing a value keeps the key's place, and erasing keeps the
/// order of the rest. Keys are usually strings; 1 and "1" are different keys, while 1 and 1.0
/// are the same key (they compare equal). Lookups are O(1) on average: small dictionaries scan
/// their few entries, larger ones keep a hash index. Value semantics: copying copies the entries.
class Dictionary {
public:
    /// One (key, value) pair. The key is read-only; bind with `for (auto& [key, value] : dict)`.
    class Entry {
    public:
        Entry(Variant key, Variant value, size_t hash)
            : _key(std::move(key)), _value(std::move(value)), _hash(hash) {}
        /// A text key and the value both made in place (what a reader fills an object with).
        template <class... Args>
        Entry(size_t hash, std::string_view key, Args&&... value)
            : _key(key), _value(std::forward<Args>(value)...), _hash(hash) {}

        const Variant& key() const { return _key; }
        Variant& value() { return _value; }
        const Variant& value() const { return _value; }

        template <size_t I>
        const Variant& get() const {
            if constexpr (I == 0) {
                return _key;
            } else {
                return _value;
            }
        }
        template <size_t I>
        std::conditional_t<I == 0, const Variant&, Variant&> get() {
            if constexpr (I == 0) {
                return _key;
            } else {
                return _value;
            }
        }

    private:
        friend class Dictionary;
        Variant _key;
        Variant _value;
        size_t _hash;
    };

    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    Dictionary() = default;
    /// `Dictionary{{"score", 10}, {"name", "ball"}}`; a repeated key keeps its first place, last value.
    Dictionary(std::initializer_list<std::pair<Variant, Variant>> entries);

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    bool has(const Variant& key) const { return find_position(key, key.hash()) != NOT_FOUND; }
    /// The same for a text key, found without making a Variant of it (no copy of the text).
    bool has(std::string_view key) const { return find_text(key) != NOT_FOUND; }
    bool has(const char* key) const { return has(std::string_view(key)); }
    bool has(const std::string& key) const { return has(std::string_view(key)); }
    /// The stored value without a copy, or nullptr. Invalidated by any insertion or erase.
    const Variant* lookup(const Variant& key) const;
    Variant* lookup(const Variant& key);
    /// The same for a text key (a string Variant key), without making a Variant of it.
    const Variant* lookup(std::string_view key) const;
    const Variant* lookup(const char* key) const { return lookup(std::string_view(key)); }
    const Variant* lookup(const std::string& key) const { return lookup(std::string_view(key)); }
    Variant* lookup(std::string_view key);
    Variant* lookup(const char* key) { return lookup(std::string_view(key)); }
    Variant* lookup(const std::string& key) { return lookup(std::string_view(key)); }
    /// A copy of the stored value, or `fallback` when the key is absent.
    Variant get(const Variant& key, const Variant& fallback = Variant()) const;
    /// The stored value, inserting null at the end first when the key is absent. The reference is
    /// invalidated by the next insertion or erase.
    Variant& operator[](const Variant& key);
    /// As above, taking the key's storage when it is inserted (a reader filling an object).
    Variant& operator[](Variant&& key);
    /// Inserts at the end, or replaces the value in place when the key exists.
    void set(Variant key, Variant value);
    /// set() under a text key, the value made in place from `value` (a Variant taken, or what
    /// makes one): the stored value, for a reader that fills what it just placed. The reference
    /// is invalidated by the next insertion or erase.
    template <class... Args>
    Variant& emplace(std::string_view key, Args&&... value) {
        const size_t hash = Variant::hash_text(key);
        const size_t position = find_text(key, hash);
        if (position != NOT_FOUND) {
            _entries[position]._value = Variant(std::forward<Args>(value)...);
            return _entries[position]._value;
        }
        // Built in place: a reader filling a large object makes each value once.
        _entries.emplace_back(hash, key, std::forward<Args>(value)...);
        indexed_last();
        return _entries.back()._value;
    }
    /// False when the key was absent.
    bool erase(const Variant& key);
    void clear();
    void reserve(size_t count) { _entries.reserve(count); }

    /// Keys and values in insertion order.
    Array keys() const;
    Array values() const;

    /// Adds the entries of `other` in its order; existing keys keep their place and are given the
    /// other value only when `overwrite` is true.
    void merge(const Dictionary& other, bool overwrite = false);

    /// The entry at `position` in insertion order (0 <= position < size()).
    const Entry& entry_at(size_t position) const { return _entries[position]; }
    /// The position of a text key in insertion order, or size() when it is absent.
    size_t position_of(std::string_view key) const {
        const size_t position = find_text(key);
        return position == NOT_FOUND ? _entries.size() : position;
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    /// Same keys with equal values; order does not matter.
    bool operator==(const Dictionary& other) const;

    Dictionary deep_copy() const { return *this; }
    Dictionary duplicate() const { return *this; }

private:
    static constexpr size_t NOT_FOUND = static_cast<size_t>(-1);
    // Up to this many entries a scan over cached hashes beats probing an index.
    static constexpr size_t SCAN_LIMIT = 8;

    /// The position of the entry with `hash` whose key `matches`, scanning or probing the index.
    template <typename Matches>
    size_t find_matching(size_t hash, Matches matches) const;
    size_t find_position(const Variant& key, size_t hash) const;
    size_t find_text(std::string_view key) const { return find_text(key, Variant::hash_text(key)); }
    size_t find_text(std::string_view key, size_t hash) const;
    void append(Variant key, Variant value, size_t hash);
    /// Indexes the entry just added (or starts the index once the dictionary outgrows a scan).
    void indexed_last();
    void rebuild_index();
    void index_insert(size_t position);

    std::vector<Entry> _entries;
    // Open addressing over entry positions + 1 (0 = empty); empty while the dictionary is small.
    std::vector<uint32_t> _index;
};

}  // namespace eng

template <>
struct std::tuple_size<eng::Dictionary::Entry> : std::integral_constant<size_t, 2> {};
template <>
struct std::tuple_element<0, eng::Dictionary::Entry> {
    using type = const eng::Variant;
};
template <>
struct std::tuple_element<1, eng::Dictionary::Entry> {
    using type = eng::Variant;
};
