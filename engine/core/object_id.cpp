#include "engine/core/object_id.h"

#include <deque>
#include <mutex>
#include <vector>

namespace eng {
namespace {

// Slots are reused first-in first-out, and only once enough of them are free, so a single slot
// is not recycled on every create/free cycle of a pooled object: that keeps its generation from
// wrapping around and a very old id from matching a new object.
constexpr size_t MIN_FREE_SLOTS_BEFORE_REUSE = 1024;

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::mutex mutex;
    std::vector<Slot> slots;
    std::deque<uint32_t> free_slots;
    size_t live = 0;
};

SlotTable& table() {
    // Deliberately leaked: objects with static storage may be destroyed after any other static.
    static SlotTable* instance = new SlotTable();
    return *instance;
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
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    slot.object = this;
    ++t.live;
    _id = ObjectId(index, slot.generation);
}

Object::~Object() {
    SlotTable& t = table();
    std::lock_guard lock(t.mutex);
    Slot& slot = t.slots[_id.index()];
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) {
        slot.generation = 1;  // 0 marks the invalid id
    }
    t.free_slots.push_back(_id.index());
    --t.live;
}

Object* object_from_id(ObjectId id) {
    if (!id.is_valid()) {
        return nullptr;
    }
    SlotTable& t = table();
    std::lock_guard lock(t.mutex);
    if (id.index() >= t.slots.size()) {
        return nullptr;
    }
    const Slot& slot = t.slots[id.index()];
    return slot.generation == id.generation() ? slot.object : nullptr;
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
