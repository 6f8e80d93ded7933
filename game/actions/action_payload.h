#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/payload_key.h"
#include "game/items/rules/action_value.h"

namespace game {

/// The data of one gameplay action: text keys to ActionValues, in insertion order (replacing a
/// value keeps its place). Copying copies the entries and shares the objects they reference, which
/// is the "own shallow copy" an action takes of its raiser's payload. Small (a handful of keys);
/// a key of the table is found by the place it was stored at, a key the table lacks by a scan.
class ActionPayload {
public:
    struct Entry {
        Entry() = default;
        Entry(ActionValue&& stored, int index) : value(std::move(stored)), key_index(index) {}
        Entry(ActionValue&& stored, std::string_view key)
            : value(std::move(stored)), own_key(std::make_unique<std::string>(key)) {}
        /// The value made in the entry's place by `make`, a call that gives an ActionValue.
        template <class Make>
        requires std::is_invocable_r_v<ActionValue, Make&> Entry(Make&& make, int index)
            : value(make()), key_index(index) {}
        Entry(const Entry& other)
            : value(other.value),
              key_index(other.key_index),
              own_key(other.own_key ? std::make_unique<std::string>(*other.own_key) : nullptr) {}
        Entry& operator=(const Entry& other) {
            if (this != &other) {
                value = other.value;
                key_index = other.key_index;
                own_key = other.own_key ? std::make_unique<std::string>(*other.own_key) : nullptr;
            }
            return *this;
        }
        Entry(Entry&&) noexcept = default;
        Entry& operator=(Entry&&) noexcept = default;
        ~Entry() = default;

        /// The key's text: the key table's own for a key it has, so no action copies its keys'
        /// texts.
        std::string_view key() const {
            if (key_index >= 0) {
                return PAYLOAD_KEYS[static_cast<size_t>(key_index)];
            }
            return own_key ? std::string_view(*own_key) : std::string_view();
        }
        ActionValue value;
        /// The key's place in PAYLOAD_KEYS, or -1 for a key the table lacks: a key written in the
        /// code is found by its place, without comparing texts.
        int key_index = -1;
        /// The text of a key the table lacks, kept apart: the keys of the table, which nearly every
        /// entry has, then cost an entry no room for a text.
        std::unique_ptr<std::string> own_key;
    };
    /// How many entries a payload's room holds.
    static constexpr size_t ROOM_ENTRIES = 6;
    template <class T>
    class RoomAllocator;
    /// Storage for the first few entries, kept by the owner of a payload right beside it (an
    /// action keeps one for its own): a queued hit's entries then live in the action's own
    /// allocation, and making and freeing the action makes and frees no list of them. A payload
    /// that outgrows its room moves to the heap. The room must outlive the payload using it.
    class Room {
    public:
        Room() = default;
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;
        ~Room() = default;

    private:
        template <class T>
        friend class RoomAllocator;
        alignas(Entry) std::byte _bytes[ROOM_ENTRIES * sizeof(Entry)];
        bool _taken = false;
    };
    /// Hands out its room to a list that asks for no more than it holds, the heap otherwise. A
    /// copy of a list never shares the room it was copied from, nor does a list it is moved or
    /// swapped into: two of them are equal only when they hand out the same room (or none).
    template <class T>
    class RoomAllocator {
    public:
        using value_type = T;
        using propagate_on_container_copy_assignment = std::false_type;
        using propagate_on_container_move_assignment = std::false_type;
        using propagate_on_container_swap = std::false_type;
        using is_always_equal = std::false_type;

        RoomAllocator() = default;
        explicit RoomAllocator(Room* room) : _room(room) {}
        template <class U>
        RoomAllocator(const RoomAllocator<U>& other)  // NOLINT(google-explicit-constructor): rebinding
            : _room(other.room()) {}

        T* allocate(size_t count) {
            if constexpr (std::is_same_v<T, Entry>) {
                if (_room != nullptr && !_room->_taken && count <= ROOM_ENTRIES) {
                    _room->_taken = true;
                    return reinterpret_cast<T*>(_room->_bytes);
                }
            }
            return std::allocator<T>().allocate(count);
        }
        void deallocate(T* stored, size_t count) {
            if (_room != nullptr && static_cast<void*>(stored) == static_cast<void*>(_room->_bytes)) {
                _room->_taken = false;
                return;
            }
            std::allocator<T>().deallocate(stored, count);
        }
        /// A copied list starts on the heap.
        RoomAllocator select_on_container_copy_construction() const { return RoomAllocator(); }
        Room* room() const { return _room; }
        friend bool operator==(const RoomAllocator& a, const RoomAllocator& b) { return a._room == b._room; }

    private:
        Room* _room = nullptr;
    };
    using Entries = std::vector<Entry, RoomAllocator<Entry>>;

    /// One entry as written where a payload is made: its key is checked like every other.
    struct Field {
        PayloadKey key;
        ActionValue value;
    };

    ActionPayload() = default;
    /// An empty payload whose first ROOM_ENTRIES entries are stored in `room`.
    explicit ActionPayload(Room& room) : _entries(RoomAllocator<Entry>(&room)) {
        _entries.reserve(ROOM_ENTRIES);
    }
    ActionPayload(std::initializer_list<Field> fields);
    ActionPayload(const ActionPayload&) = default;
    /// Copied into this payload's own storage (its room, when it has one).
    ActionPayload& operator=(const ActionPayload&) = default;
    /// A payload moved from is left empty, its places with it. Entries stored in a room are
    /// moved one by one; a list on the heap is taken over whole.
    ActionPayload(ActionPayload&& other) noexcept : _places(other._places) {
        if (other._entries.get_allocator().room() == nullptr) {
            _entries = std::move(other._entries);
        } else {
            _entries.reserve(other._entries.size());
            std::move(other._entries.begin(), other._entries.end(), std::back_inserter(_entries));
        }
        other.clear();
    }
    /// Into this payload's own storage: a list on the heap is taken over whole when neither has a
    /// room, else the entries are moved one by one.
    ActionPayload& operator=(ActionPayload&& other) noexcept {
        if (this != &other) {
            _entries = std::move(other._entries);
            _places = other._places;
            other.clear();
        }
        return *this;
    }
    ~ActionPayload() = default;

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    bool has(PayloadKey key) const { return lookup(key) != nullptr; }
    /// The stored value, or null. Invalidated by the next insertion or erase.
    const ActionValue* lookup(PayloadKey key) const {
        if (const int index = key.index(); index >= 0) {
            const uint8_t place = _places[static_cast<size_t>(index)];
            if (place == NO_PLACE) {
                return nullptr;
            }
            return place != FAR_PLACE ? &_entries[place - 1u].value : _lookup_far(index);
        }
        return _lookup_text(key.name());
    }
    ActionValue* lookup(PayloadKey key) { return const_cast<ActionValue*>(std::as_const(*this).lookup(key)); }
    /// A copy of the stored value, or `fallback` when the key is absent. A key present with none,
    /// or with an actor that has been freed, gives none, not the fallback.
    ActionValue get(PayloadKey key, const ActionValue& fallback = {}) const;
    /// Inserts at the end, or replaces in place.
    void set(PayloadKey key, ActionValue value);
    /// `set` of the value `make()` gives, made where it is stored: for a key of the table, written
    /// action after action, whose value need not be made apart and then moved in.
    template <class Make>
    requires std::is_invocable_r_v<ActionValue, Make&>
    void set_made(PayloadKey key, Make&& make) {
        if (ActionValue* found = lookup(key)) {
            *found = make();
            return;
        }
        if (key.index() < 0) {
            set(key, make());
            return;
        }
        _entries.emplace_back(make, key.index());
        _place_last();
    }
    /// `set_made` for a key of the table that the caller knows the payload lacks, having seen it
    /// hold none of the keys it writes (a queued hit's payload holds its record alone when the
    /// record is read back into it): nothing is looked for first, and the entry's place is written
    /// as it stands, a list that short being told by place without a scan.
    template <class Make>
    requires std::is_invocable_r_v<ActionValue, Make&>
    void append_absent(PayloadKey key, Make&& make) {
        assert(key.index() >= 0 && lookup(key) == nullptr && _entries.size() + 1 < FAR_PLACE);
        _entries.emplace_back(make, key.index());
        _places[static_cast<size_t>(key.index())] = static_cast<uint8_t>(_entries.size());
    }
    /// False when the key was absent.
    bool erase(PayloadKey key);
    void clear() {
        _entries.clear();
        _places.fill(NO_PLACE);
    }
    /// Room for `count` entries without growing again.
    void reserve(size_t count) { _entries.reserve(count); }

    /// Sets every actor reference whose actor has been freed to none (the keys stay); returns how
    /// many. The resolver calls it when an action starts to resolve. Inline: a queued hit starts
    /// with its record alone, and the walk then costs no more than that entry's read.
    size_t clear_freed_objects() {
        size_t cleared = 0;
        for (Entry& entry : _entries) {
            if (entry.value.is_freed()) {
                _forget(entry.value);
                ++cleared;
            }
        }
        return cleared;
    }
    /// The entries that reference no object (none reads as null), in order, for descriptions.
    eng::Dictionary plain_values() const;

    Entries::const_iterator begin() const { return _entries.begin(); }
    Entries::const_iterator end() const { return _entries.end(); }

private:
    static constexpr size_t KEY_COUNT = std::size(PAYLOAD_KEYS);
    /// `_places` holds, by key place, one past the entry's position: none for an absent key, and
    /// FAR_PLACE for an entry too far down the list to be told there (found by a scan).
    static constexpr uint8_t NO_PLACE = 0;
    static constexpr uint8_t FAR_PLACE = 0xFF;

    /// Out of line: an action starts to resolve with its actors alive nearly always.
    [[gnu::noinline]] static void _forget(ActionValue& value);
    /// The entry named `name`, found by its text: for an unchecked key.
    const ActionValue* _lookup_text(std::string_view name) const;
    /// The entry of the table key at `index`, found by a scan.
    const ActionValue* _lookup_far(int index) const;
    /// Writes the places of the entries from `first` on.
    void _place_from(size_t first);
    /// Writes the place of the entry just added at the end.
    void _place_last() {
        const size_t at = _entries.size() - 1;
        _places[static_cast<size_t>(_entries[at].key_index)] =
            at + 1 < FAR_PLACE ? static_cast<uint8_t>(at + 1) : FAR_PLACE;
    }

    Entries _entries;
    std::array<uint8_t, KEY_COUNT> _places{};
};

}  // namespace game
