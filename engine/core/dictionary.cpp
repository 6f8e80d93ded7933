/*
 * Stores entries in a vector in insertion order and, once there are more than SCAN_LIMIT, keeps a
 * linear-probing table of their positions beside it. Lookups by Variant and by text share one
 * search, which differs only in the key test passed in. Insertions search first, append at the end
 * and then update the table, while an erase shifts positions and so rebuilds it. The table is
 * either empty or covers every entry. Each entry caches its key's hash, so rebuilding, merging and
 * comparing never hash a key again.
 */
#include "engine/core/dictionary.h"

#include <bit>
#include <cmath>

namespace eng {
namespace {

// Like ==, except that a NaN key finds itself; otherwise a NaN key could never be replaced or
// erased and every set() would append another one.
bool keys_equal(const Variant& a, const Variant& b) {
    if (a.is_float() && b.is_float() && std::isnan(a.as_float()) && std::isnan(b.as_float())) {
        return true;
    }
    return a == b;
}

}  // namespace

Dictionary::Dictionary(std::initializer_list<std::pair<Variant, Variant>> entries) {
    _entries.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        set(key, value);
    }
}

// The cached hash is compared first, so the costlier key test runs only on entries whose full hash
// agrees. The caller must pass the hash that belongs to the key it is testing for.
template <typename Matches>
size_t Dictionary::find_matching(size_t hash, Matches matches) const {
    if (_index.empty()) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i]._hash == hash && matches(_entries[i]._key)) {
                return i;
            }
        }
        return NOT_FOUND;
    }
    // The table size is a power of two, so masking acts as a modulo: with 32 slots, hash 70 starts
    // at slot 6.
    const size_t mask = _index.size() - 1;
    // Ends without a bound check because the table is at most half full, so a probe run always
    // meets an empty slot.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t stored = _index[slot];
        if (stored == 0) {
            return NOT_FOUND;
        }
        const Entry& entry = _entries[stored - 1];
        if (entry._hash == hash && matches(entry._key)) {
            return stored - 1;
        }
    }
}

size_t Dictionary::find_position(const Variant& key, size_t hash) const {
    return find_matching(hash, [&](const Variant& stored) { return keys_equal(stored, key); });
}

// Works only while Variant::hash_text agrees with the hash of a string Variant, since entries may
// have been stored under either.
size_t Dictionary::find_text(std::string_view key, size_t hash) const {
    return find_matching(hash,
                         [&](const Variant& stored) { return stored.is_string() && stored.str() == key; });
}

// Takes the first free slot without looking for an equal key; callers have already established
// that the key is new.
void Dictionary::index_insert(size_t position) {
    const size_t mask = _index.size() - 1;
    size_t slot = _entries[position]._hash & mask;
    while (_index[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    _index[slot] = static_cast<uint32_t>(position + 1);
}

void Dictionary::rebuild_index() {
    if (_entries.size() <= SCAN_LIMIT) {
        _index.clear();
        return;
    }
    // At most half full, so probe runs stay short.
    const size_t capacity = std::bit_ceil(_entries.size() * 2);
    // Nine entries give 18, rounded up to 32 slots. Old slots are all zeroed, as they may hold
    // positions that no longer apply.
    _index.assign(capacity, 0);
    for (size_t i = 0; i < _entries.size(); ++i) {
        index_insert(i);
    }
}

void Dictionary::append(Variant key, Variant value, size_t hash) {
    _entries.emplace_back(std::move(key), std::move(value), hash);
    indexed_last();
}

void Dictionary::indexed_last() {
    if (_entries.size() <= SCAN_LIMIT) {
        return;
    }
    // The new entry is already counted here. A table of 32 slots serves up to 16 entries; the 17th
    // makes 34 > 32 and rebuilds it with 64. A rebuild indexes the new entry too, so it must not
    // also be inserted singly.
    if (_index.empty() || _entries.size() * 2 > _index.size()) {
        rebuild_index();
    } else {
        index_insert(_entries.size() - 1);
    }
}

const Variant* Dictionary::lookup(const Variant& key) const {
    const size_t position = find_position(key, key.hash());
    return position == NOT_FOUND ? nullptr : &_entries[position]._value;
}

Variant* Dictionary::lookup(const Variant& key) {
    const size_t position = find_position(key, key.hash());
    return position == NOT_FOUND ? nullptr : &_entries[position]._value;
}

const Variant* Dictionary::lookup(std::string_view key) const {
    const size_t position = find_text(key);
    return position == NOT_FOUND ? nullptr : &_entries[position]._value;
}

Variant* Dictionary::lookup(std::string_view key) {
    const size_t position = find_text(key);
    return position == NOT_FOUND ? nullptr : &_entries[position]._value;
}

Variant Dictionary::get(const Variant& key, const Variant& fallback) const {
    const Variant* value = lookup(key);
    return value != nullptr ? *value : fallback;
}

Variant& Dictionary::operator[](const Variant& key) {
    const size_t hash = key.hash();
    const size_t position = find_position(key, hash);
    if (position != NOT_FOUND) {
        return _entries[position]._value;
    }
    // append() always places the entry last, so back() is the one just added.
    append(key, Variant(), hash);
    return _entries.back()._value;
}

Variant& Dictionary::operator[](Variant&& key) {
    const size_t hash = key.hash();
    const size_t position = find_position(key, hash);
    if (position != NOT_FOUND) {
        return _entries[position]._value;
    }
    // The key is moved only after hashing and searching are done; when it already exists, the
    // caller's key is left untouched.
    append(std::move(key), Variant(), hash);
    return _entries.back()._value;
}

void Dictionary::set(Variant key, Variant value) {
    // Both arrive by value, so they may safely come from this dictionary's own entries.
    const size_t hash = key.hash();
    const size_t position = find_position(key, hash);
    if (position != NOT_FOUND) {
        _entries[position]._value = std::move(value);
        return;
    }
    append(std::move(key), std::move(value), hash);
}

bool Dictionary::erase(const Variant& key) {
    const size_t position = find_position(key, key.hash());
    if (position == NOT_FOUND) {
        return false;
    }
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
    // Positions after the erased entry shifted; erase is rare next to lookups, so rebuild.
    if (!_index.empty()) {
        // Dropping from nine entries to eight clears the table here, and lookups return to
        // scanning.
        rebuild_index();
    }
    return true;
}

void Dictionary::clear() {
    _entries.clear();
    // Must be emptied together with the entries, or lookups would follow positions that no longer
    // exist.
    _index.clear();
}

Array Dictionary::keys() const {
    Array out;
    out.reserve(_entries.size());
    for (const Entry& entry : _entries) {
        out.push_back(entry._key);
    }
    return out;
}

Array Dictionary::values() const {
    Array out;
    out.reserve(_entries.size());
    for (const Entry& entry : _entries) {
        out.push_back(entry._value);
    }
    return out;
}

// Merging {b: 3, c: 4} into {a: 1, b: 2} gives {a: 1, b: 2, c: 4}, or {a: 1, b: 3, c: 4} with
// overwrite.
void Dictionary::merge(const Dictionary& other, bool overwrite) {
    if (&other == this) {
        return;
    }
    for (const Entry& entry : other._entries) {
        const size_t position = find_position(entry._key, entry._hash);
        if (position == NOT_FOUND) {
            append(entry._key, entry._value, entry._hash);
        } else if (overwrite) {
            _entries[position]._value = entry._value;
        }
    }
}

// Keys are unique within a dictionary, so equal sizes plus finding each key of one in the other
// prove the key sets match. Keys are matched with keys_equal, so NaN keys pair up, while values
// use plain ==.
bool Dictionary::operator==(const Dictionary& other) const {
    if (_entries.size() != other._entries.size()) {
        return false;
    }
    for (const Entry& entry : _entries) {
        const size_t position = other.find_position(entry._key, entry._hash);
        if (position == NOT_FOUND || !(other._entries[position]._value == entry._value)) {
            return false;
        }
    }
    return true;
}

}  // namespace eng
