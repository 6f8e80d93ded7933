/*
 * Keeps the run's value modifiers and works out what a tunable is once they are applied. `resolve`
 * looks at the kind of the base value and sends each number in it through `resolve_real`, which
 * walks the whole store and combines the modifiers that match. Modifiers leave the store by key,
 * by duration or by source. A runtime duplicate takes its own copies, so later changes in one
 * store do not reach the other.
 */
#include "game/items/rule_value_store.h"

#include <string>

#include "engine/core/math.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"

namespace game {

RuleValueModifierRef RuleValueStore::set_modifier(RuleValueModifierRef modifier) {
    if (!_modifiers.put(modifier)) {
        return nullptr;
    }
    return modifier;
}

RuleValueModifierRef RuleValueStore::add_modifier(const std::string& key, const Item* target_item,
                                                  const ItemRule* rule, const std::string& value_key,
                                                  const std::string& operation, double value,
                                                  const std::string& duration, const Item* source_item,
                                                  const ItemRule* source_rule, int64_t priority) {
    return set_modifier(RuleValueModifier::make(key, target_item, rule, value_key, operation, value, duration,
                                                source_item, source_rule, priority));
}

double RuleValueStore::resolve_real(double base, const Item* item, const ItemRule* rule,
                                    std::string_view value_key) const {
    // Adds and multiplies are gathered apart, so their order in the store does not matter: base 10
    // with adds 2 and 3 and factors 2 and 1.5 gives (10 + 5) x 3 = 45.
    double sum = 0.0;
    double product = 1.0;
    const RuleValueModifier* override_taken = nullptr;
    for (const RuleValueModifierRef& modifier : _modifiers) {
        if (!modifier->matches(item, rule, value_key)) {
            continue;
        }
        // An operation text that is none of the three handled here changes nothing.
        if (modifier->operation == RuleValueModifier::OP_FLAT_ADD) {
            sum += modifier->value;
        } else if (modifier->operation == RuleValueModifier::OP_MULTIPLY) {
            product *= modifier->value;
        } else if (modifier->operation == RuleValueModifier::OP_OVERRIDE) {
            // `>=` lets the later one win a tie: of priorities 1, 5 and 5 in store order, the
            // third is taken.
            if (override_taken == nullptr || modifier->priority >= override_taken->priority) {
                override_taken = modifier.get();
            }
        }
    }
    // An override replaces the whole result, so the base, the adds and the multiplies are all
    // dropped.
    if (override_taken != nullptr) {
        return override_taken->value;
    }
    return (base + sum) * product;
}

eng::Variant RuleValueStore::resolve(const eng::Variant& base, const Item* item, const ItemRule* rule,
                                     std::string_view value_key) const {
    switch (base.type()) {
        case eng::Variant::Type::FLOAT32_ARRAY: {
            // The element keys are made only for a list: a number, the common read, needs none.
            const std::string prefix = std::string(value_key) + ".";
            eng::Float32Array result = base.as_float32_array();
            for (size_t i = 0; i < result.size(); ++i) {
                // Element 1 of "damage" is read as "damage.1"; since keys must match exactly, a
                // modifier on plain "damage" does not touch the list.
                result[i] =
                    static_cast<float>(resolve_real(result[i], item, rule, prefix + std::to_string(i)));
            }
            return eng::Variant(std::move(result));
        }
        case eng::Variant::Type::ARRAY: {
            const std::string prefix = std::string(value_key) + ".";
            eng::Array result = base.as_array();
            for (size_t i = 0; i < result.size(); ++i) {
                // The index counts skipped elements too, so in a list of a text and then a number
                // the number is read under ".1".
                if (result[i].is_number()) {
                    result[i] = resolve_real(result[i].as_float(), item, rule, prefix + std::to_string(i));
                }
            }
            return eng::Variant(std::move(result));
        }
        case eng::Variant::Type::INT: {
            const double resolved = resolve_real(static_cast<double>(base.as_int()), item, rule, value_key);
            // Rounded once, after everything is combined: 3 x 1.5 = 4.5 becomes 5, and -4.5
            // becomes -5.
            return eng::Variant(static_cast<int64_t>(eng::round_half_away(resolved)));
        }
        case eng::Variant::Type::FLOAT:
            return eng::Variant(resolve_real(base.as_float(), item, rule, value_key));
        default:
            return base;
    }
}

void RuleValueStore::clear_modifiers_by_duration(std::string_view duration) {
    // Exact text match: clearing "launch" leaves "round" and "run" modifiers in place.
    _modifiers.erase_if([&](const RuleValueModifier& modifier) { return modifier.duration == duration; });
}

size_t RuleValueStore::clear_modifiers_by_source(const Item* source_item, const ItemRule* source_rule) {
    const std::string item_id = source_item != nullptr ? source_item->id() : std::string();
    const std::string rule_id = source_rule != nullptr ? source_rule->get_rule_id() : std::string();
    return _modifiers.erase_if([&](const RuleValueModifier& modifier) {
        // The pointer, not the id text, tells whether a filter was given. With both given a
        // modifier must match both to be removed.
        if (source_item != nullptr && modifier.source_item_id != item_id) {
            return false;
        }
        if (source_rule != nullptr && modifier.source_rule_id != rule_id) {
            return false;
        }
        return true;
    });
}

std::shared_ptr<RuleValueStore> RuleValueStore::duplicate_runtime() const {
    auto copy = std::make_shared<RuleValueStore>();
    copy->_modifiers = _modifiers.deep_copy();
    return copy;
}

}  // namespace game
