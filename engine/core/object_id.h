#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <typeinfo>

namespace eng {

/// A checked handle to an `Object`: a slot index plus the generation the slot had when the object
/// was made. Anything that is not the object's owner keeps one of these instead of a pointer, so
/// a freed object is noticed (`is_alive`) instead of dereferenced. Default-constructed = invalid.
class ObjectId {
public:
    constexpr ObjectId() = default;
    constexpr ObjectId(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    /// True for an id that was ever handed out; says nothing about whether the object still lives.
    constexpr bool is_valid() const { return _generation != 0; }
    constexpr uint32_t index() const { return _index; }
    constexpr uint32_t generation() const { return _generation; }

    /// A stable integer for logs and Variants; the invalid id is 0. `from_int(to_int())` round-trips.
    constexpr int64_t to_int() const {
        return static_cast<int64_t>((static_cast<uint64_t>(_generation) << 32) | _index);
    }
    static constexpr ObjectId from_int(int64_t value) {
        const auto bits = static_cast<uint64_t>(value);
        return ObjectId(static_cast<uint32_t>(bits & 0xffffffffu), static_cast<uint32_t>(bits >> 32));
    }

    constexpr bool operator==(const ObjectId&) const = default;

private:
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace eng

template <>
struct std::hash<eng::ObjectId> {
    size_t operator()(const eng::ObjectId& id) const noexcept { return std::hash<int64_t>()(id.to_int()); }
};

namespace eng {

/// Base of everything that other code may need to find again by id (nodes, effects, timers).
/// Construction registers the object in a process-wide slot table and destruction unregisters it,
/// so an `ObjectId` kept elsewhere resolves to nullptr once the object is gone, even after its
/// slot has been reused by a newer object. Objects are owned by whoever made them (the scene tree
/// for nodes); the table never owns anything. Not copyable or movable: the id names this address.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&&) = delete;
    Object& operator=(Object&&) = delete;

    ObjectId id() const { return _id; }

private:
    ObjectId _id;
};

namespace object_table {

// The read side of the process-wide slot table, here so that a read is a few loads where it is
// made: every actor read on the board asks, many times an action. Slots live in chunks that
// never move once made, so a reader needs no lock; objects are made and freed under the table's
// lock (object_id.cpp), from any thread.
inline constexpr uint32_t CHUNK_BITS = 12;
inline constexpr uint32_t CHUNK_SLOTS = uint32_t{1} << CHUNK_BITS;
inline constexpr uint32_t MAX_CHUNKS = 4096;  // 16M slots: far beyond what a game keeps alive at once

struct Slot {
    std::atomic<Object*> object{nullptr};
    std::atomic<uint32_t> generation{1};
};

struct Chunks {
    std::array<std::atomic<Slot*>, MAX_CHUNKS> chunks{};
    /// Slots handed out so far; a reader trusts only an index below it.
    std::atomic<uint32_t> slot_count{0};
};

/// Constant-initialised and never destroyed (its members need no destructor): an object with
/// static storage may be made or freed before or after any other static.
extern constinit Chunks chunks;

}  // namespace object_table

/// The object named by `id`, or nullptr when it was freed (or the id is invalid). Not owning.
/// Always inlined: a call would cost as much as the read.
[[gnu::always_inline]] inline Object* object_from_id(ObjectId id) {
    using namespace object_table;
    if (!id.is_valid() || id.index() >= chunks.slot_count.load(std::memory_order_acquire)) {
        return nullptr;
    }
    // The mask changes no index below the count (which never passes the table's size); it
    // tells the compiler so.
    static_assert((MAX_CHUNKS & (MAX_CHUNKS - 1)) == 0);
    const Slot& slot = chunks.chunks[(id.index() >> CHUNK_BITS) & (MAX_CHUNKS - 1)].load(
        std::memory_order_acquire)[id.index() & (CHUNK_SLOTS - 1)];
    if (slot.generation.load(std::memory_order_acquire) != id.generation()) {
        return nullptr;
    }
    Object* object = slot.object.load(std::memory_order_acquire);
    // Freed and its slot taken again between the two reads, the slot would hold a newer object:
    // its generation has moved on then.
    if (slot.generation.load(std::memory_order_acquire) != id.generation()) {
        return nullptr;
    }
    return object;
}

/// True while the object named by `id` exists. Safe from any thread; the answer may be stale by
/// the time a caller on another thread acts on it.
[[gnu::always_inline]] inline bool is_alive(ObjectId id) {
    return object_from_id(id) != nullptr;
}

/// The object named by `id` as a `T`, or nullptr when it is dead or of another type.
template <class T>
T* object_cast(ObjectId id) {
    Object* object = object_from_id(id);
    // Most reads ask for the object's own class (a ball as a Ball): that needs no search of the
    // class tree. A class that holds Object as a virtual base cannot be cast down this way.
    if constexpr (requires { static_cast<T*>(object); }) {
        if (object != nullptr && typeid(*object) == typeid(T)) {
            return static_cast<T*>(object);
        }
    }
    return dynamic_cast<T*>(object);
}

/// How many objects are alive now (for leak checks in tests and the debug overlay).
size_t live_object_count();

}  // namespace eng
