/*
 * Builds, copies and resets relics, and counts in-bag switches for views that poll them.
 */
#include "game/items/relic_item.h"

namespace game {

RelicItem::RelicItem() {
    item_type = ItemType::Type::RELIC;
    display_name = "Relic";
    shop_cost = 30.0;
}

// Leaves out `triggered`, so listeners of the source are not carried over; a new field must be
// added here by hand.
RelicItem::RelicItem(const RelicItem& other)
    : Item(other),
      relic_texture(other.relic_texture),
      run_state(other.run_state),
      board(other.board),
      _active_in_bag(other._active_in_bag) {}

void RelicItem::set_active_in_bag(bool active) {
    _active_in_bag = active;
    // Counts even a call that leaves the flag as it was.
    _bag_switch_writes.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Item> RelicItem::_duplicate() const {
    return std::shared_ptr<Item>(new RelicItem(*this));
}

void RelicItem::_reset_runtime_fields() {
    Item::_reset_runtime_fields();
    run_state = nullptr;
    board = nullptr;
}

}  // namespace game
