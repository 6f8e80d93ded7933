#include "engine/core/object_id.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace eng {
namespace {

// Slots are reused first-in first-out, and only once enough of them are free, so a single slot
// is not recycled on every create/free cycle of a pooled object: that keeps its generation from
// wrapping around and a very old id from matching a new object.
constexpr size_t MIN_FREE_SLOTS_BEFORE_REUSE = 1024;

// Every actor read on the board asks whether an id is alive, many times a hit: the reads take no
// lock. Slots live in chunks that never move once made, so a reader needs no lock to find one;
// objects are made and freed under the lock, from any thread.
constexpr uint32_t CHUNK_BITS = 12;
constexpr uint32_t CHUNK_SLOTS = uint32_t{1} << CHUNK_BITS;
constexpr uint32_t MAX_CHUNKS = 4096;  // 16M slots: far beyond what a game keeps alive at once

struct Slot {
    std::atomic<Object*> object{nullptr};
    std::atomic<uint32_t> generation{1};
};

struct SlotTable {
    std::mutex mutex;
    std::array<std::atomic<Slot*>, MAX_CHUNKS> chunks{};
    /// Slots handed out so far; a reader trusts only an index below it.
    std::atomic<uint32_t> slot_count{0};
    std::deque<uint32_t> free_slots;
    size_t live = 0;
};

SlotTable& table() {
    // Deliberately leaked: objects with static storage may be destroyed after any other static.
    static SlotTable* instance = new SlotTable();
    return *instance;
}

/// The slot at `index`, which the caller knows was handed out.
Slot& slot_at(SlotTable& t, uint32_t index) {
    return t.chunks[index >> CHUNK_BITS].load(std::memory_order_acquire)[index & (CHUNK_SLOTS - 1)];
}

}  // namespace

Object::Object() {
    SlotTable& t = table();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    if (t.free_slots.size() > MIN_FREE_SLOTS_BEFORE_REUSE) {
        index = t.free_slots.front();
        t.free_slots.pop_front();
    } else {
        index = t.slot_count.load(std::memory_order_relaxed);
        const uint32_t chunk = index >> CHUNK_BITS;
        if (chunk >= MAX_CHUNKS) {
            std::fputs("eng::Object: the object table is full\n", stderr);
            std::abort();
        }
        if (t.chunks[chunk].load(std::memory_order_relaxed) == nullptr) {
            // Leaked with the table: a reader on another thread may still look into it.
            t.chunks[chunk].store(new Slot[CHUNK_SLOTS], std::memory_order_release);
        }
    }
    Slot& slot = slot_at(t, index);
    slot.object.store(this, std::memory_order_release);
    if (index == t.slot_count.load(std::memory_order_relaxed)) {
        t.slot_count.store(index + 1, std::memory_order_release);
    }
    ++t.live;
    _id = ObjectId(index, slot.generation.load(std::memory_order_relaxed));
}

Object::~Object() {
    SlotTable& t = table();
    std::lock_guard lock(t.mutex);
    Slot& slot = slot_at(t, _id.index());
    slot.object.store(nullptr, std::memory_order_release);
    uint32_t generation = slot.generation.load(std::memory_order_relaxed) + 1;
    if (generation == 0) {
        generation = 1;  // 0 marks the invalid id
    }
    slot.generation.store(generation, std::memory_order_release);
    t.free_slots.push_back(_id.index());
    --t.live;
}

Object* object_from_id(ObjectId id) {
    if (!id.is_valid()) {
        return nullptr;
    }
    SlotTable& t = table();
    if (id.index() >= t.slot_count.load(std::memory_order_acquire)) {
        return nullptr;
    }
    const Slot& slot = slot_at(t, id.index());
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

bool is_alive(ObjectId id) {
    return object_from_id(id) != nullptr;
}

size_t live_object_count() {
    SlotTable& t = table();
    std::lock_guard lock(t.mutex);
    return t.live;
}

}  // namespace eng
