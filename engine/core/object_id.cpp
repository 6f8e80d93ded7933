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

using object_table::CHUNK_BITS;
using object_table::CHUNK_SLOTS;
using object_table::MAX_CHUNKS;
using object_table::Slot;

// The writers' share of the table: taken under its lock.
struct SlotTable {
    std::mutex mutex;
    std::deque<uint32_t> free_slots;
    size_t live = 0;
};

SlotTable& table() {
    // Deliberately leaked: objects with static storage may be destroyed after any other static.
    static SlotTable* instance = new SlotTable();
    return *instance;
}

/// The slot at `index`, which the caller knows was handed out.
Slot& slot_at(uint32_t index) {
    return object_table::chunks.chunks[index >> CHUNK_BITS].load(
        std::memory_order_acquire)[index & (CHUNK_SLOTS - 1)];
}

}  // namespace

namespace object_table {
constinit Chunks chunks;
}  // namespace object_table

Object::Object() {
    SlotTable& t = table();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    if (t.free_slots.size() > MIN_FREE_SLOTS_BEFORE_REUSE) {
        index = t.free_slots.front();
        t.free_slots.pop_front();
    } else {
        index = object_table::chunks.slot_count.load(std::memory_order_relaxed);
        const uint32_t chunk = index >> CHUNK_BITS;
        if (chunk >= MAX_CHUNKS) {
            std::fputs("eng::Object: the object table is full\n", stderr);
            std::abort();
        }
        if (object_table::chunks.chunks[chunk].load(std::memory_order_relaxed) == nullptr) {
            // Leaked with the table: a reader on another thread may still look into it.
            object_table::chunks.chunks[chunk].store(new Slot[CHUNK_SLOTS], std::memory_order_release);
        }
    }
    Slot& slot = slot_at(index);
    slot.object.store(this, std::memory_order_release);
    if (index == object_table::chunks.slot_count.load(std::memory_order_relaxed)) {
        object_table::chunks.slot_count.store(index + 1, std::memory_order_release);
    }
    ++t.live;
    _id = ObjectId(index, slot.generation.load(std::memory_order_relaxed));
}

Object::~Object() {
    SlotTable& t = table();
    std::lock_guard lock(t.mutex);
    Slot& slot = slot_at(_id.index());
    slot.object.store(nullptr, std::memory_order_release);
    uint32_t generation = slot.generation.load(std::memory_order_relaxed) + 1;
    if (generation == 0) {
        generation = 1;  // 0 marks the invalid id
    }
    slot.generation.store(generation, std::memory_order_release);
    t.free_slots.push_back(_id.index());
    --t.live;
}

size_t live_object_count() {
    SlotTable& t = table();
    std::lock_guard lock(t.mutex);
    return t.live;
}

}  // namespace eng
