#include "game/actions/score/score_modifier_entry.h"

#include <cmath>
#include <utility>

#include "game/actions/same_text.h"
#include "game/core/score_lane.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_operation.h"

namespace game {

std::shared_ptr<ScoreModifierEntry> ScoreModifierEntry::make(std::string lane, std::string operation,
                                                             double value) {
    auto entry = std::make_shared<ScoreModifierEntry>();
    entry->lane = std::move(lane);
    entry->operation = std::move(operation);
    entry->value = value;
    return entry;
}

namespace {

/// A recycled entry mostly gets the texts it had: comparing is far cheaper than assigning.
/// Kept out of line, so that the comparison before it is all the common case inlines.
[[gnu::noinline]] void assign_changed_text(std::string& text, std::string_view value) {
    text.assign(value);
}

[[gnu::always_inline]] inline void assign_text(std::string& text, std::string_view value) {
    if (!same_text(text, value)) {
        assign_changed_text(text, value);
    }
}

}  // namespace

[[gnu::always_inline]] inline void ScoreModifierEntry::_reuse_lane(std::string_view lane_id,
                                                                   std::string_view operation_id,
                                                                   double amount,
                                                                   std::string_view duration_id) {
    // Assigned, not rebuilt: the strings keep the buffers of the entry's last use.
    assign_text(lane, lane_id);
    assign_text(operation, operation_id);
    value = amount;
    assign_text(duration, duration_id);
    trace_stack_count = 0;
    trace_stack_unit_value = 0.0;
    _lane_definition = nullptr;
}

void ScoreModifierEntry::_reuse(std::string_view lane_id, std::string_view operation_id, double amount,
                                std::string_view duration_id) {
    _reuse_lane(lane_id, operation_id, amount, duration_id);
    source_item.reset();
    source_item_id.clear();
    source_catalog_id.clear();
    source_rule_index = -1;
    target_item.reset();
    consume_key.clear();
    priority = 0;
    trace_note.clear();
}

void ScoreModifierEntry::reuse(std::string_view lane_id, std::string_view operation_id, double amount) {
    _reuse(lane_id, operation_id, amount, DURATION_INSTANT);
}

void ScoreModifierEntry::set_source_item(ItemRef item, int64_t rule_index) {
    // Copied into the existing texts, which a recycled entry already has storage for.
    if (item) {
        source_item_id = item->id();
        source_catalog_id = item->catalog_id;
    } else {
        source_item_id.clear();
        source_catalog_id.clear();
    }
    source_item = std::move(item);
    source_rule_index = rule_index;
}

void ScoreModifierEntry::set_target_item(ItemRef item) {
    if (item && item->item_instance_id.empty()) {
        item->id();  // an item without an id gets it now, in the order the entries name items
    }
    target_item = std::move(item);
}

namespace {

const std::string& no_text() {
    static const std::string empty;
    return empty;
}

}  // namespace

const std::string& ScoreModifierEntry::target_item_id() const {
    return target_item ? target_item->id() : no_text();
}

const std::string& ScoreModifierEntry::target_catalog_id() const {
    return target_item ? target_item->catalog_id : no_text();
}

void ScoreModifierEntry::inherit_source_from_modifier(const StatModifier* modifier) {
    if (!modifier) {
        return;
    }
    source_item_id = modifier->source_item_id;
    source_catalog_id = modifier->source_catalog_id;
    source_rule_index = modifier->source_rule_index;
}

void ScoreModifierEntry::inherit_trace_stack_from_modifier(const StatModifier* modifier) {
    if (!modifier || modifier->stacks <= 1) {
        return;
    }
    trace_stack_count = modifier->stacks;
    const double stacks = static_cast<double>(modifier->stacks);
    if (modifier->operation == StatOperation::MULTIPLY && modifier->value > 0.0) {
        trace_stack_unit_value = std::pow(modifier->value, 1.0 / stacks);
    } else if (modifier->operation == StatOperation::FLAT_ADD) {
        trace_stack_unit_value = modifier->value / stacks;
    }
}

void ScoreModifierEntry::reuse(const ScoreLaneDefinition& definition, double amount,
                               std::string_view duration_id) {
    _reuse(definition.lane_id, definition.operation, amount, duration_id);
    _lane_definition = &definition;
}

void ScoreModifierEntry::reuse(const ScoreLaneDefinition& definition, double amount,
                               std::string_view duration_id, ItemRef source, ItemRef target,
                               std::string_view once_key, int64_t order_priority, std::string_view note) {
    _reuse_lane(definition.lane_id, definition.operation, amount, duration_id);
    _lane_definition = &definition;
    if (source) {
        set_source_item(std::move(source), -1);
    } else {
        source_item.reset();
        source_item_id.clear();
        source_catalog_id.clear();
        source_rule_index = -1;
    }
    if (target) {
        set_target_item(std::move(target));
    } else {
        target_item.reset();
    }
    // Most entries have neither: clearing is cheaper than comparing.
    if (once_key.empty()) {
        consume_key.clear();
    } else {
        consume_key.assign(once_key);
    }
    priority = order_priority;
    if (note.empty()) {
        trace_note.clear();
    } else {
        trace_note.assign(note);
    }
}

const ScoreLaneDefinition* ScoreModifierEntry::_find_lane_definition() const {
    _lane_definition = ScoreLane::find(lane);
    return _lane_definition;
}

eng::Dictionary ScoreModifierEntry::describe() const {
    return eng::Dictionary{
        {"lane", lane},
        {"label", ScoreLane::breakdown_name(lane)},
        {"operation", operation},
        {"value", value},
        {"value_text", ScoreLane::value_text(lane, value)},
        {"source", source_item ? source_item->display_name : std::string()},
        {"source_item_id", source_item_id},
        {"source_catalog_id", source_catalog_id},
        {"source_rule_index", source_rule_index},
        {"target", target_item ? target_item->display_name : std::string()},
        {"target_item_id", target_item_id()},
        {"target_catalog_id", target_catalog_id()},
        {"order", ScoreLane::order(lane)},
        {"note", trace_note},
        {"stack_count", trace_stack_count},
        {"stack_unit_value", trace_stack_unit_value},
    };
}

}  // namespace game
