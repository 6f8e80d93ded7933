/*
 * Holds one stat modifier: what it does to a stat, how strongly, how often it has stacked and
 * which items it targets. Setters and stack writers change a field and then move the count of the
 * modifier's stat, so readers resolve that stat again. The operation text is turned into a code
 * once, when it is set, while the target scope text is parsed anew at each match. `make` writes
 * the fields directly and moves no count, because storing the new modifier in a block moves the
 * shared one.
 */
#include "game/items/stat_modifier.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/math.h"
#include "game/items/item.h"
#include "game/items/stat_epoch.h"

namespace game {

// The field views point at this object's own fields, never at the source's.
StatModifier::StatModifier(const StatModifier& other)
    : key(other.key),
      stat_id(other.stat_id),
      stacks(other.stacks),
      duration(other.duration),
      source_item_id(other.source_item_id),
      source_catalog_id(other.source_catalog_id),
      source_rule_index(other.source_rule_index),
      max_stacks(other.max_stacks),
      _operation(other._operation),
      _operation_code(other._operation_code),
      _value(other._value),
      _target_scope(other._target_scope),
      _target_item_id(other._target_item_id),
      _tags(other._tags),
      _priority(other._priority) {}

StatModifier& StatModifier::operator=(const StatModifier& other) {
    // Assigning to itself changes nothing, so it returns before any count moves.
    if (this == &other) {
        return *this;
    }
    key = other.key;
    stat_id = other.stat_id;
    stacks = other.stacks;
    duration = other.duration;
    source_item_id = other.source_item_id;
    source_catalog_id = other.source_catalog_id;
    source_rule_index = other.source_rule_index;
    max_stacks = other.max_stacks;
    _operation = other._operation;
    // Text and code are copied as a pair; a code left behind would no longer fit the text.
    _operation_code = other._operation_code;
    _value = other._value;
    _target_scope = other._target_scope;
    _target_item_id = other._target_item_id;
    _tags = other._tags;
    _priority = other._priority;
    // The stat may have changed with the rest: both the old and the new one must hear of it.
    StatEpoch::touch_all();
    return *this;
}

// Moves only the count of the stat named now. Unlisted names share the OTHER count, so a write to
// a modifier of "luck" also makes kept values of other unlisted stats stale.
void StatModifier::_touch() const {
    StatEpoch::touch(stat_key_of(stat_id));
}

StatOperationCode StatModifier::operation_code_of(std::string_view op) {
    // The length and one letter pick the only name worth comparing.
    using enum StatOperationCode;
    const auto is = [&](std::string_view name) { return op == name; };
    // The length is checked before any letter is read, so the indexes below stay in range and an
    // empty text falls to NONE. The letter only picks a candidate and the full compare decides:
    // "multiple" has eight letters and starts with m, yet differs from "multiply" and gives NONE.
    // An operation name of a new length needs a case of its own.
    switch (op.size()) {
        case 7:
            if (op[5] == 'i') {
                return is(StatOperation::CAP_MIN) ? CAP_MIN : NONE;
            }
            return is(StatOperation::CAP_MAX) ? CAP_MAX : NONE;
        case 8:
            switch (op[0]) {
                case 'f':
                    return is(StatOperation::FLAT_ADD) ? FLAT_ADD : NONE;
                case 'm':
                    return is(StatOperation::MULTIPLY) ? MULTIPLY : NONE;
                case 'o':
                    return is(StatOperation::OVERRIDE) ? OVERRIDE : NONE;
                default:
                    return NONE;
            }
        case 16:
            return is(StatOperation::BASE_PERCENT_ADD) ? BASE_PERCENT_ADD : NONE;
        default:
            return NONE;
    }
}

void StatModifier::set_operation(std::string operation_text) {
    _operation = std::move(operation_text);
    // Reads the member, since the parameter has just been moved from.
    _operation_code = operation_code_of(_operation);
    _touch();
}

// Moves the count even when the amount equals the old value.
void StatModifier::set_value(double amount) {
    _value = amount;
    _touch();
}

// Any text is accepted; one that scope_of does not know matches no item. A new scope can let items
// in or shut them out, so the stat's count moves as it does for a new value.
void StatModifier::set_target_scope(std::string scope) {
    _target_scope = std::move(scope);
    _touch();
}

void StatModifier::set_target_item_id(std::string item_id) {
    _target_item_id = std::move(item_id);
    _touch();
}

// matches_target looks at the tags only under the "tag" scope, but the count moves under any
// scope.
void StatModifier::set_tags(std::vector<std::string> tag_texts) {
    _tags = std::move(tag_texts);
    _touch();
}

void StatModifier::set_priority(int64_t rank) {
    _priority = rank;
    _touch();
}

std::shared_ptr<StatModifier> StatModifier::make(const std::string& key, const std::string& stat_id,
                                                 const std::string& operation, double value,
                                                 const std::string& duration, const Item* source_item,
                                                 int64_t rule_index, const std::string& scope) {
    auto modifier = std::make_shared<StatModifier>();
    modifier->key = key;
    modifier->stat_id = stat_id;
    modifier->_operation = operation;
    // set_operation is bypassed here, so the code has to be derived by hand to agree with the
    // text.
    modifier->_operation_code = operation_code_of(operation);
    modifier->_value = value;
    modifier->duration = duration;
    modifier->source_rule_index = rule_index;
    modifier->_target_scope = scope;
    // Only the ids are taken, so the modifier keeps no pointer to the item. Without a source they
    // keep their defaults.
    if (source_item != nullptr) {
        modifier->source_item_id = source_item->id();
        modifier->source_catalog_id = source_item->catalog_id;
    }
    return modifier;
}

// Tells how many of the requested stacks still fit. With a limit of 5 and 3 stacks held, a request
// for 4 gets 2; with 7 already held, 5 - 7 is raised to 0. A negative limit means no limit, while
// 0 lets no stack in.
int64_t StatModifier::_free_stacks(int64_t stack_count) const {
    if (stack_count <= 0) {
        return 0;
    }
    if (max_stacks >= 0) {
        return std::min(stack_count, std::max<int64_t>(0, max_stacks - stacks));
    }
    return stack_count;
}

void StatModifier::add_stack_value(double amount, int64_t stack_count) {
    const int64_t count = _free_stacks(stack_count);
    // A modifier at its limit is left untouched and no count moves, so kept values stand.
    if (count <= 0) {
        return;
    }
    _value += amount;
    stacks += count;
    _touch();
}

void StatModifier::multiply_stack_value(double factor, int64_t stack_count) {
    const int64_t count = _free_stacks(stack_count);
    // Returns ahead of the zero check, so a refused multiplication leaves a stored zero as it is.
    if (count <= 0) {
        return;
    }
    // A multiplication never starts from zero: a fresh or zeroed factor counts as 1.
    if (std::fabs(_value) < 0.00001) {
        // With a factor of 1.5 and two stacks, a stored 0 becomes 1, then 1.5, then 2.25; without
        // this step it would stay 0. The test uses the magnitude, so a negative value such as -2
        // is not reset.
        _value = 1.0;
    }
    // Step by step for ordinary counts so the value matches repeated single stacks exactly; a
    // runaway count must not stall the frame.
    if (count <= 64) {
        for (int64_t i = 0; i < count; ++i) {
            _value *= factor;
        }
    } else {
        // Used from 65 stacks on; the result may differ from the repeated product in its last
        // bits.
        _value *= std::pow(factor, static_cast<double>(count));
    }
    // Adds the stacks granted, not those requested, so this never carries the total past the
    // limit.
    stacks += count;
    _touch();
}

namespace {

// What a scope text comes down to for matching. Several texts can share a kind: "all_pegs" and
// "equipped_pegs" both give PEGS.
enum class Scope : uint8_t { ANY, ITEM_ID, TAG, BALLS, PEGS, BUCKETS, RELICS, NONE };

// The scope is read live (rules and tests set it after storing); the length and one letter pick
// the only name worth comparing.
Scope scope_of(std::string_view scope) {
    // The whole text must still match: "any" has three letters and starts with a, but is not
    // "all", so it gives NONE.
    const auto pick = [&](std::string_view name, Scope kind) { return scope == name ? kind : Scope::NONE; };
    switch (scope.size()) {
        case 3:
            return scope[0] == 'a' ? pick("all", Scope::ANY) : pick("tag", Scope::TAG);
        case 7:
            return pick("item_id", Scope::ITEM_ID);
        case 8:
            return pick("all_pegs", Scope::PEGS);
        case 9:
            return scope[4] == 'i' ? pick("all_items", Scope::ANY) : pick("all_balls", Scope::BALLS);
        case 10:
            return pick("all_relics", Scope::RELICS);
        case 11:
            return pick("all_buckets", Scope::BUCKETS);
        case 13:
            return pick("equipped_pegs", Scope::PEGS);
        case 14:
            // "equipped_" takes nine characters, so index 9 is the first letter of what follows: i
            // for items, b for balls.
            return scope[9] == 'i' ? pick("equipped_items", Scope::ANY)
                                   : pick("equipped_balls", Scope::BALLS);
        case 15:
            return pick("equipped_relics", Scope::RELICS);
        // "self" and unknown scopes match nothing.
        default:
            return Scope::NONE;
    }
}

}  // namespace

// True when the match depends on the item's own id or tags. Under the other scopes two items of
// the same type get the same answer, so a result found for one holds for the other.
bool StatModifier::target_reads_item_identity() const {
    const Scope scope = scope_of(_target_scope);
    return scope == Scope::ITEM_ID || scope == Scope::TAG;
}

bool StatModifier::matches_target(const Item* item) const {
    // A missing item matches nothing, not even under "all".
    if (item == nullptr) {
        return false;
    }
    switch (scope_of(target_scope)) {
        case Scope::ANY:
            return true;
        case Scope::ITEM_ID:
            return item->id() == target_item_id;
        case Scope::TAG:
            // One shared tag is enough; an empty tag list matches no item.
            for (const std::string& text : tags) {
                if (item->has_tag_named(text)) {
                    return true;
                }
            }
            return false;
        // The equipped scopes test the kind only: a peg in the bag matches "equipped_pegs" too.
        case Scope::BALLS:
            return item->item_type == ItemType::Type::BALL;
        case Scope::PEGS:
            return item->item_type == ItemType::Type::PEG;
        case Scope::BUCKETS:
            return item->item_type == ItemType::Type::BUCKET;
        case Scope::RELICS:
            return item->item_type == ItemType::Type::RELIC;
        case Scope::NONE:
            return false;
    }
    // Each Scope value returns above, and the switch has no default, so compilers can warn when a
    // new value lacks a case.
    return false;
}

}  // namespace game
