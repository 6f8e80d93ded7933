/*
 * Keeps the free slots as a stack plus one flag per slot, so membership needs no search; both must
 * change together.
 */
#include "game/fx/world/framework/vfx_slot_stack.h"

#include <algorithm>

namespace game {

void VfxSlotStack::fill(int capacity, Order order) {
    capacity = std::max(capacity, 0);
    _free.clear();
    _free.reserve(static_cast<size_t>(capacity));
    _is_free.assign(static_cast<size_t>(capacity), true);
    for (int i = 0; i < capacity; ++i) {
        // The back is the top: capacity 3 with LOWEST_FIRST stores 2, 1, 0, so slot 0 pops first.
        _free.push_back(order == Order::LOWEST_FIRST ? capacity - 1 - i : i);
    }
}

int VfxSlotStack::pop() {
    if (_free.empty()) {
        return -1;
    }
    const int slot = _free.back();
    _free.pop_back();
    _is_free[static_cast<size_t>(slot)] = false;
    return slot;
}

void VfxSlotStack::push(int slot) {
    // A slot pushed twice would later be handed to two plays.
    if (slot >= 0 && static_cast<size_t>(slot) < _is_free.size() && !contains(slot)) {
        _free.push_back(slot);
        _is_free[static_cast<size_t>(slot)] = true;
    }
}

bool VfxSlotStack::contains(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < _is_free.size() && _is_free[static_cast<size_t>(slot)];
}

}  // namespace game
