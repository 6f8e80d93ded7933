#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

/// An ordered store of shared records found by their `key` field. Stat blocks, the run's stat
/// registry and the rule value store all list, save and resolve their entries in the order keys
/// were first stored, and a replacement keeps its place, so the entries live in a vector. Most
/// stores hold tens of entries and are scanned; past SCAN_LIMIT a key index keeps every lookup
/// constant, so a save holding many thousands of modifiers still loads in time linear in its size.
/// `T` must have a `std::string key` member, which must not change while the entry is stored.
/// Owned by value by the store that wraps it.
template <class T>
class KeyedStore {
public:
    using Entry = std::shared_ptr<T>;

    /// Up to this many entries a scan beats hashing the key.
    static constexpr size_t SCAN_LIMIT = 16;

    /// Stores `entry` under its key, replacing (in place) any entry with that key.
    /// Returns false, storing nothing, for a missing entry or an empty key.
    bool put(Entry entry) {
        if (!entry || entry->key.empty()) {
            return false;
        }
        if (const size_t at = position(entry->key); at != NOT_FOUND) {
            _entries[at] = std::move(entry);
            return true;
        }
        _entries.push_back(std::move(entry));
        if (!_index.empty()) {
            _index.emplace(_entries.back()->key, _entries.size() - 1);
        } else if (_entries.size() > SCAN_LIMIT) {
            rebuild_index();
        }
        return true;
    }

    /// The entry under `key`, or null.
    Entry find(std::string_view key) const {
        const size_t at = key.empty() ? NOT_FOUND : position(key);
        return at == NOT_FOUND ? nullptr : _entries[at];
    }

    bool has(std::string_view key) const { return find(key) != nullptr; }

    /// Removes the entry under `key`; true when one was there.
    bool erase(std::string_view key) {
        return erase_if([&](const T& entry) { return entry.key == key; }) > 0;
    }

    /// Removes every entry the predicate accepts, keeping the order of the rest.
    template <class Predicate>
    size_t erase_if(Predicate predicate) {
        const size_t before = _entries.size();
        std::erase_if(_entries, [&](const Entry& entry) { return predicate(*entry); });
        if (_entries.size() != before) {
            rebuild_index();
        }
        return before - _entries.size();
    }

    void clear() {
        _entries.clear();
        _index.clear();
    }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    /// The entries in first-insertion order (shared, not copies).
    const std::vector<Entry>& entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    /// A store holding an independent copy of every entry, same keys, same order.
    KeyedStore deep_copy() const {
        KeyedStore copy;
        copy._entries.reserve(_entries.size());
        for (const Entry& entry : _entries) {
            copy._entries.push_back(std::make_shared<T>(*entry));
        }
        copy._index = _index;
        return copy;
    }

private:
    static constexpr size_t NOT_FOUND = static_cast<size_t>(-1);

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    size_t position(std::string_view key) const {
        if (!_index.empty()) {
            const auto found = _index.find(key);
            return found == _index.end() ? NOT_FOUND : found->second;
        }
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i]->key == key) {
                return i;
            }
        }
        return NOT_FOUND;
    }

    void rebuild_index() {
        _index.clear();
        if (_entries.size() <= SCAN_LIMIT) {
            return;
        }
        _index.reserve(_entries.size());
        for (size_t i = 0; i < _entries.size(); ++i) {
            _index.emplace(_entries[i]->key, i);
        }
    }

    std::vector<Entry> _entries;
    // Key -> position in `_entries`; empty while the store is small enough to scan.
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> _index;
};

}  // namespace game
