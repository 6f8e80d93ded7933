#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// An ordered store of shared records found by their `key` field. Stat blocks, the run's stat
/// registry and the rule value store all list, save and resolve their entries in the order keys
/// were first stored, and a replacement keeps its place, so this is a vector rather than a map.
/// Stores hold tens of entries; a linear key scan is cheaper than keeping an index in step.
/// `T` must have a `std::string key` member. Owned by value by the store that wraps it.
template <class T>
class KeyedStore {
public:
    using Entry = std::shared_ptr<T>;

    /// Stores `entry` under its key, replacing (in place) any entry with that key.
    /// Returns false, storing nothing, for a missing entry or an empty key.
    bool put(Entry entry) {
        if (!entry || entry->key.empty()) {
            return false;
        }
        for (Entry& existing : _entries) {
            if (existing->key == entry->key) {
                existing = std::move(entry);
                return true;
            }
        }
        _entries.push_back(std::move(entry));
        return true;
    }

    /// The entry under `key`, or null.
    Entry find(std::string_view key) const {
        if (key.empty()) {
            return nullptr;
        }
        for (const Entry& existing : _entries) {
            if (existing->key == key) {
                return existing;
            }
        }
        return nullptr;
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
        return before - _entries.size();
    }

    void clear() { _entries.clear(); }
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
        return copy;
    }

private:
    std::vector<Entry> _entries;
};

}  // namespace game
