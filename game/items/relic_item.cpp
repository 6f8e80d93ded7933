#include "game/items/relic_item.h"

namespace game {

RelicItem::RelicItem() {
    item_type = ItemType::Type::RELIC;
    display_name = "Relic";
    shop_cost = 30.0;
}

RelicItem::RelicItem(const RelicItem& other)
    : Item(other),
      relic_texture(other.relic_texture),
      active_in_bag(other.active_in_bag),
      run_state(other.run_state),
      board(other.board) {}

std::shared_ptr<Item> RelicItem::_duplicate() const {
    return std::shared_ptr<Item>(new RelicItem(*this));
}

void RelicItem::_reset_runtime_fields() {
    Item::_reset_runtime_fields();
    run_state = nullptr;
    board = nullptr;
}

}  // namespace game
