/*
 * Implements the peg kind of Item: its health, its texture lookup and its part in hits and stat
 * changes. `health` is a plain field that is mirrored into the stat block, while `max_health` and
 * `has_health` are runtime values that a reset puts back and a runtime copy carries over. A hit is
 * handed to the board's action runtime, so no score is worked out here. The three stat-changing
 * overrides turn the score stat away and leave every other stat to Item.
 */
#include "game/items/peg_item.h"

#include "game/items/board_actions.h"
#include "game/items/gameplay_board.h"
#include "game/items/item_rule.h"
#include "game/items/rules/peg_texture_source.h"
#include "game/items/stat_block.h"
#include "game/items/stat_id.h"

namespace game {

PegItem::PegItem() {
    item_type = ItemType::Type::PEG;
    display_name = "Empty";
    catalog_id = "peg.empty";
    _has_score_stat = false;
}

std::shared_ptr<Item> PegItem::_duplicate() const {
    // The copy constructor is protected, so `std::make_shared` could not reach it.
    return std::shared_ptr<Item>(new PegItem(*this));
}

void PegItem::_sync_base_stats_to_block(StatBlock& block) {
    _sync_item_fields(block);
    // `_fields_as_synced` compares `health` against this same slot, so the two must name it alike.
    _sync_field(block, KIND_FIELD_SLOT, StatKey::HEALTH, health);
}

void PegItem::_reset_runtime_fields() {
    Item::_reset_runtime_fields();
    // Goes back to 1 even when `health` is higher; `sync_health_state` has to run again to raise
    // it.
    max_health = 1.0;
    has_health = false;
    global_peg_position = eng::Vector2();
    board = nullptr;
    temp = false;
}

void PegItem::_copy_runtime_fields(const Item& source) {
    // The cast is unchecked, so `source` must be a PegItem.
    const auto& peg = static_cast<const PegItem&>(source);
    max_health = peg.max_health;
    has_health = peg.has_health;
}

bool PegItem::uses_health() const {
    return has_health || health > 1.0 || max_health > 1.0;
}

void PegItem::sync_health_state() {
    if (!uses_health()) {
        return;
    }
    has_health = true;
    // Only ever raises: health 3 gives a maximum of 3, which stays 3 when health falls to 2.
    if (health > max_health) {
        max_health = health;
    }
}

eng::TextureRef PegItem::get_runtime_peg_texture() {
    for (size_t i = 0; i < rules.size(); ++i) {
        const std::shared_ptr<ItemRule> rule = rules[i];
        auto* source = dynamic_cast<PegTextureSource*>(rule.get());
        if (source == nullptr) {
            continue;
        }
        // A null texture passes the question on to the next rule, so rule order decides.
        if (eng::TextureRef texture = source->get_runtime_peg_texture(*this, static_cast<int64_t>(i))) {
            return texture;
        }
    }
    return peg_texture;
}

void PegItem::on_hit(PegActor* peg, BallActor* ball, std::shared_ptr<HitEvent> hit) {
    if (board == nullptr) {
        return;
    }
    if (BoardActions* runtime = board->actions()) {
        runtime->resolve_peg_hit_score(peg, ball, std::move(hit));
    }
}

StatModifierRef PegItem::add_stat_flat(const std::string& stat, double amount, const std::string& key,
                                       const std::string& duration, const Item* source_item,
                                       int64_t rule_index) {
    // Null tells the caller that no modifier was made.
    if (stat == StatId::SCORE) {
        return nullptr;
    }
    return Item::add_stat_flat(stat, amount, key, duration, source_item, rule_index);
}

StatModifierRef PegItem::multiply_stat(const std::string& stat, double factor, const std::string& key,
                                       const std::string& duration, const Item* source_item,
                                       int64_t rule_index) {
    if (stat == StatId::SCORE) {
        return nullptr;
    }
    return Item::multiply_stat(stat, factor, key, duration, source_item, rule_index);
}

StatModifierRef PegItem::set_stat_modifier_value(const std::string& stat, const std::string& operation,
                                                 double value, const std::string& key,
                                                 const std::string& duration, const Item* source_item,
                                                 int64_t rule_index) {
    if (stat == StatId::SCORE) {
        return nullptr;
    }
    return Item::set_stat_modifier_value(stat, operation, value, key, duration, source_item, rule_index);
}

}  // namespace game
