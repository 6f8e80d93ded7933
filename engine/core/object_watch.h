#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/object_id.h"

namespace eng {

/// `is_alive` for one id that a reader asks about again and again (a container every action
/// reads, the host a ball converts through), with the id's slot found once. A slot never moves
/// once made, and freeing its object moves the slot's generation on (object_id.cpp), so the id's
/// generation still in its slot is the object still alive: one load where `is_alive` walks the
/// table. The same thread rules and the same answer as `is_alive(id())`.
class ObjectWatch {
public:
    constexpr ObjectWatch() = default;
    explicit ObjectWatch(ObjectId id) : _id(id) {
        using namespace object_table;
        if (id.is_valid() && id.index() < chunks.slot_count.load(std::memory_order_acquire)) {
            _slot = &chunks.chunks[(id.index() >> CHUNK_BITS) & (MAX_CHUNKS - 1)].load(
                std::memory_order_acquire)[id.index() & (CHUNK_SLOTS - 1)];
        }
    }

    ObjectId id() const { return _id; }
    [[gnu::always_inline]] bool alive() const {
        return _slot != nullptr && _slot->generation.load(std::memory_order_acquire) == _id.generation();
    }

private:
    const object_table::Slot* _slot = nullptr;
    ObjectId _id;
};

}  // namespace eng
