#include "game/items/stat_block.h"

#include "game/items/item.h"
#include "game/items/stat_id.h"

namespace game {

void StatBlock::set_base_value(std::string_view stat, double value) {
    for (BaseValue& entry : _base_values) {
        if (entry.first == stat) {
            entry.second = value;
            return;
        }
    }
    _base_values.emplace_back(std::string(stat), value);
}

namespace {

constexpr std::array<const char*, static_cast<size_t>(StatBlock::FieldStat::COUNT)> FIELD_STAT_IDS = {
    StatId::MULTIPLIER, StatId::SHOP_COST, StatId::UPGRADE_COST, StatId::SCORE,
    StatId::DAMAGE,     StatId::HEALTH,    StatId::BUCKET_SCORE, StatId::BUCKET_CASH,
};

}  // namespace

void StatBlock::_place_field_value(FieldStat stat, double value) {
    const auto index = static_cast<size_t>(stat);
    const std::string_view id = FIELD_STAT_IDS[index];
    set_base_value(id, value);
    for (size_t i = 0; i < _base_values.size(); ++i) {
        if (_base_values[i].first == id) {
            _field_places[index] = static_cast<int32_t>(i);
            return;
        }
    }
}

double StatBlock::get_base_value(std::string_view stat, double fallback) const {
    for (const BaseValue& entry : _base_values) {
        if (entry.first == stat) {
            return entry.second;
        }
    }
    return fallback;
}

bool StatBlock::has_base_value(std::string_view stat) const {
    for (const BaseValue& entry : _base_values) {
        if (entry.first == stat) {
            return true;
        }
    }
    return false;
}

StatModifierRef StatBlock::set_modifier(StatModifierRef modifier) {
    if (!_modifiers.put(modifier)) {
        return nullptr;
    }
    return modifier;
}

StatModifierRef StatBlock::get_modifier(std::string_view key) const {
    return _modifiers.find(key);
}

StatModifierRef StatBlock::get_or_create_modifier(const std::string& key, const std::string& stat,
                                                  const std::string& operation, const std::string& duration,
                                                  const Item* source_item, int64_t rule_index) {
    if (StatModifierRef existing = _modifiers.find(key)) {
        return existing;
    }
    return set_modifier(StatModifier::make(key, stat, operation, 0.0, duration, source_item, rule_index));
}

StatModifierRef StatBlock::increment_modifier(const std::string& key, const std::string& stat,
                                              const std::string& operation, double amount,
                                              const std::string& duration, const Item* source_item,
                                              int64_t rule_index, int64_t stack_count) {
    StatModifierRef modifier =
        get_or_create_modifier(key, stat, operation, duration, source_item, rule_index);
    if (modifier) {
        modifier->add_stack_value(amount, stack_count);
    }
    return modifier;
}

StatModifierRef StatBlock::multiply_modifier(const std::string& key, const std::string& stat, double factor,
                                             const std::string& duration, const Item* source_item,
                                             int64_t rule_index, int64_t stack_count) {
    StatModifierRef modifier = _modifiers.find(key);
    if (!modifier) {
        modifier = set_modifier(
            StatModifier::make(key, stat, StatOperation::MULTIPLY, 1.0, duration, source_item, rule_index));
    }
    if (modifier) {
        modifier->multiply_stack_value(factor, stack_count);
    }
    return modifier;
}

StatModifierRef StatBlock::set_modifier_value(const std::string& key, const std::string& stat,
                                              const std::string& operation, double value,
                                              const std::string& duration, const Item* source_item,
                                              int64_t rule_index) {
    StatModifierRef modifier =
        get_or_create_modifier(key, stat, operation, duration, source_item, rule_index);
    if (!modifier) {
        return nullptr;
    }
    modifier->operation = operation;
    modifier->value = value;
    modifier->duration = duration;
    if (source_item != nullptr) {
        modifier->source_item_id = source_item->id();
        modifier->source_catalog_id = source_item->catalog_id;
    }
    modifier->source_rule_index = rule_index;
    return modifier;
}

void StatBlock::remove_modifier(std::string_view key) {
    _modifiers.erase(key);
}

void StatBlock::clear_modifiers_by_duration(std::string_view duration) {
    _modifiers.erase_if([&](const StatModifier& modifier) { return modifier.duration == duration; });
}

void StatBlock::clear_runtime_modifiers() {
    _modifiers.clear();
}

std::vector<StatModifierRef> StatBlock::get_modifiers(std::string_view stat) const {
    std::vector<StatModifierRef> result;
    for (const StatModifierRef& modifier : _modifiers) {
        if (stat.empty() || modifier->stat_id == stat) {
            result.push_back(modifier);
        }
    }
    return result;
}

std::shared_ptr<StatBlock> StatBlock::duplicate_for_runtime() const {
    auto copy = std::make_shared<StatBlock>();
    copy->_base_values = _base_values;
    copy->_field_places = _field_places;
    return copy;
}

std::shared_ptr<StatBlock> StatBlock::duplicate_with_modifiers() const {
    auto copy = duplicate_for_runtime();
    copy->_modifiers = _modifiers.deep_copy();
    return copy;
}

}  // namespace game
