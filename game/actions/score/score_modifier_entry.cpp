/*
 * Fills score modifier entries, either new ones or existing ones taken over for another use, and
 * turns them into a dictionary for display. An entry's lane is set before its operation wherever
 * the operation is given as text, because the lane's definition decides whether that text can be
 * shared. Operation, duration and source texts are pointed at strings that already exist where
 * possible, and assigned otherwise. Pointing at a string ties the entry to its owner: the lane
 * definition, the static duration table, or the source item whose reference the entry holds. A
 * reused entry must have each leftover field overwritten or cleared, which the reuse overloads
 * split among a few helpers.
 */
#include "game/actions/score/score_modifier_entry.h"

#include <cmath>
#include <utility>

#include "game/core/same_text.h"
#include "game/core/score_lane.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_operation.h"

namespace game {

namespace {

// One std::string per duration constant, so that entries have a lasting string to point at instead
// of each building its own.
struct DurationTexts {
    std::string instant{ScoreModifierEntry::DURATION_INSTANT};
    std::string this_hit{ScoreModifierEntry::DURATION_THIS_HIT};
    std::string this_land{ScoreModifierEntry::DURATION_THIS_LAND};
    std::string this_round{ScoreModifierEntry::DURATION_THIS_ROUND};
};

// Built on the first call and kept for the rest of the program, which is what lets pointers into
// it be handed out and stored in entries.
const DurationTexts& duration_texts() {
    static const DurationTexts texts;
    return texts;
}

/// Puts `text` on the lane's operation: the table's own text when it is that, else a copy.
void set_operation(ScoreEntryText& text, const ScoreLaneDefinition* lane, std::string_view operation_id) {
    // The lane may be null when it has no definition. An operation that differs from the lane's
    // own is kept as given, not corrected.
    if (lane && same_text(lane->operation, operation_id)) {
        text.point_at(lane->operation);
    } else {
        text = operation_id;
    }
}

/// `known_duration`, inlined into the entry's own setters: every add names a duration, and the
/// call cost about as much as telling the constant apart.
[[gnu::always_inline]] inline const std::string* find_duration(std::string_view duration_id) {
    const DurationTexts& texts = duration_texts();
    // The adders pass the constants themselves: told apart by address before by text.
    const char* const at = duration_id.data();
    // Only the start address is compared, not the length, so a view that begins at one of these
    // constants must cover all of it. A duration not matched by address, such as the round one or
    // equal text stored elsewhere, is found by the text comparison at the end.
    if (at == ScoreModifierEntry::DURATION_THIS_HIT) {
        return &texts.this_hit;
    }
    if (at == ScoreModifierEntry::DURATION_THIS_LAND) {
        return &texts.this_land;
    }
    if (at == ScoreModifierEntry::DURATION_INSTANT) {
        return &texts.instant;
    }
    return ScoreModifierEntry::known_duration(duration_id);
}

/// The instance id `Item::id` gives, read in place when the item has one already.
[[gnu::always_inline]] inline const std::string& item_id(const Item& item) {
    return item.item_instance_id.empty() ? item.id() : item.item_instance_id;
}

}  // namespace

// Returns a pointer into the static table, or null for a text that is none of the four durations;
// callers then keep their own copy or fall back to an empty text.
const std::string* ScoreModifierEntry::known_duration(std::string_view duration_id) {
    const DurationTexts& texts = duration_texts();
    for (const std::string* known : {&texts.instant, &texts.this_hit, &texts.this_land, &texts.this_round}) {
        if (same_text(*known, duration_id)) {
            return known;
        }
    }
    return nullptr;
}

const std::string& ScoreModifierEntry::duration_text(std::string_view duration_id) {
    static const std::string none;
    const std::string* known = find_duration(duration_id);
    return known ? *known : none;
}

std::shared_ptr<ScoreModifierEntry> ScoreModifierEntry::make(std::string lane, std::string operation,
                                                             double value) {
    auto entry = std::make_shared<ScoreModifierEntry>();
    entry->lane = lane;
    set_operation(entry->operation, entry->lane.definition(), operation);
    entry->value = value;
    return entry;
}

// Writes only value, duration and stack trace. Source, target, key, priority and note still hold
// the previous use's data, so the caller has to set or clear them.
[[gnu::always_inline]] inline void ScoreModifierEntry::_reuse_value(double amount,
                                                                    std::string_view duration_id) {
    value = amount;
    if (const std::string* known = find_duration(duration_id)) {
        duration.point_at(*known);
    } else {
        duration = duration_id;
    }
    trace_stack_count = 0;
    trace_stack_unit_value = 0.0;
}

// Covers everything except lane, operation and value, which callers set themselves. A field added
// to the entry needs clearing here and in the long reuse overload, which doesn't come through
// here.
void ScoreModifierEntry::_reset_rest(std::string_view duration_id) {
    source_item.reset();
    source_item_id.clear();
    source_catalog_id.clear();
    source_rule_index = -1;
    target_item.reset();
    consume_key.clear();
    priority = 0;
    trace_note.clear();
    trace_stack_count = 0;
    trace_stack_unit_value = 0.0;
    if (const std::string* known = find_duration(duration_id)) {
        duration.point_at(*known);
    } else {
        duration = duration_id;
    }
}

void ScoreModifierEntry::reuse(std::string_view lane_id, std::string_view operation_id, double amount) {
    lane = lane_id;
    set_operation(operation, lane.definition(), operation_id);
    value = amount;
    _reset_rest(DURATION_INSTANT);
}

void ScoreModifierEntry::set_source_item(ItemRef item, int64_t rule_index) {
    if (item) {
        // Both texts point into the item, so they are taken before the reference is moved from.
        // The reference stored below keeps that item in place for them, and replacing it last
        // means the former item is let go only once nothing here points at it.
        source_item_id.point_at(item_id(*item));
        source_catalog_id.point_at(item->catalog_id);
    } else {
        source_item_id.clear();
        source_catalog_id.clear();
    }
    source_item = std::move(item);
    source_rule_index = rule_index;
}

// No id text is stored for the target, unlike the source: the target getters read it from the item
// when asked.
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
    // Only the ids and rule index are taken; source_item stays as it was. An entry without a
    // source item therefore describes itself with source ids but an empty source name.
    source_item_id = modifier->source_item_id;
    source_catalog_id = modifier->source_catalog_id;
    source_rule_index = modifier->source_rule_index;
}

void ScoreModifierEntry::inherit_trace_stack_from_modifier(const StatModifier* modifier) {
    // A single stack has nothing to break down, so the trace fields are left untouched.
    if (!modifier || modifier->stacks <= 1) {
        return;
    }
    trace_stack_count = modifier->stacks;
    const double stacks = static_cast<double>(modifier->stacks);
    // Finds what one stack contributes. Multipliers compound, so the unit is the root: 1.21 over 2
    // stacks gives about 1.1. Flat adds sum, so 6 over 3 stacks gives 2. For a multiplier of zero
    // or less, or another operation, the count is set but the unit value keeps its earlier figure.
    if (modifier->operation == StatOperation::MULTIPLY && modifier->value > 0.0) {
        trace_stack_unit_value = std::pow(modifier->value, 1.0 / stacks);
    } else if (modifier->operation == StatOperation::FLAT_ADD) {
        trace_stack_unit_value = modifier->value / stacks;
    }
}

void ScoreModifierEntry::reuse(const ScoreLaneDefinition& definition, double amount,
                               std::string_view duration_id) {
    lane.set(definition);
    // The operation comes from the definition itself, so no text comparison is needed, but the
    // definition has to outlive the entry's use of it.
    operation.point_at(definition.operation);
    value = amount;
    _reset_rest(duration_id);
}

void ScoreModifierEntry::reuse(const ScoreLaneDefinition& definition, double amount,
                               std::string_view duration_id, ItemRef source, ItemRef target,
                               std::string_view once_key, int64_t order_priority, std::string_view note) {
    lane.set(definition);
    operation.point_at(definition.operation);
    _reuse_value(amount, duration_id);
    // The source is handled before the target, so when both items still lack an id the source
    // receives its id first. The rule index is -1 with or without a source.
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

// Items that are not set give empty names and ids, so the dictionary has the same keys for every
// entry.
eng::Dictionary ScoreModifierEntry::describe() const {
    return eng::Dictionary{
        {"lane", lane.text()},
        {"label", ScoreLane::breakdown_name(lane)},
        {"operation", operation.text()},
        {"value", value},
        {"value_text", ScoreLane::value_text(lane, value)},
        {"source", source_item ? source_item->display_name : std::string()},
        {"source_item_id", source_item_id.text()},
        {"source_catalog_id", source_catalog_id.text()},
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
