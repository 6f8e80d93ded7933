#pragma once

#include <vector>

namespace game {

/// The free slots of an instanced effect batch: a play takes the slot on top and an ended play
/// pushes its slot back on top, so the slot freed last is reused first. Filled either from the
/// last slot down (slot 0 is taken first) or from 0 up (the highest slot is taken first), as each
/// effect says. A value owned by its effect.
class VfxSlotStack {
public:
    enum class Order { LOWEST_FIRST, HIGHEST_FIRST };

    void fill(int capacity, Order order);
    bool empty() const { return _free.empty(); }
    int size() const { return static_cast<int>(_free.size()); }
    /// The top slot, removed; -1 when none is free.
    int pop();
    /// Puts `slot` back on top unless it is negative or already free.
    void push(int slot);
    bool contains(int slot) const;

private:
    std::vector<int> _free;
    std::vector<bool> _is_free;
};

}  // namespace game
