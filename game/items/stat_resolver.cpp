#include "game/items/stat_resolver.h"

#include <limits>
#include <string_view>

#include "game/items/item.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"

namespace game {
namespace {

// Views compare the size first, which rejects most operations without touching their text.
constexpr std::string_view FLAT_ADD = StatOperation::FLAT_ADD;
constexpr std::string_view BASE_PERCENT_ADD = StatOperation::BASE_PERCENT_ADD;
constexpr std::string_view MULTIPLY = StatOperation::MULTIPLY;
constexpr std::string_view OVERRIDE = StatOperation::OVERRIDE;
constexpr std::string_view CAP_MIN = StatOperation::CAP_MIN;
constexpr std::string_view CAP_MAX = StatOperation::CAP_MAX;

// Folds modifiers one at a time so the item's and the registry's lists need not be joined into a
// new list on every read: each hit reads several stats.
struct Accumulator {
    double added = 0.0;
    double percent = 0.0;
    double product = 1.0;
    const StatModifier* override_taken = nullptr;
    double lower_cap = -std::numeric_limits<double>::infinity();
    double upper_cap = std::numeric_limits<double>::infinity();

    void add(const StatModifier& modifier) {
        const std::string_view op = modifier.operation;
        if (op == FLAT_ADD) {
            added += modifier.value;
        } else if (op == BASE_PERCENT_ADD) {
            percent += modifier.value;
        } else if (op == MULTIPLY) {
            product *= modifier.value;
        } else if (op == OVERRIDE) {
            if (override_taken == nullptr || modifier.priority >= override_taken->priority) {
                override_taken = &modifier;
            }
        } else if (op == CAP_MIN) {
            if (modifier.value > lower_cap) {
                lower_cap = modifier.value;
            }
        } else if (op == CAP_MAX) {
            if (modifier.value < upper_cap) {
                upper_cap = modifier.value;
            }
        }
    }

    double finish(double base) const {
        double result = (base + added + base * percent) * product;
        if (override_taken != nullptr) {
            result = override_taken->value;
        }
        if (result < lower_cap) {
            return lower_cap;
        }
        if (result > upper_cap) {
            return upper_cap;
        }
        return result;
    }
};

void add_item_and_registry(Accumulator& acc, const Item* item, std::string_view stat,
                           const StatModifierRegistry* registry) {
    if (item->stat_block) {
        for (const StatModifierRef& modifier : item->stat_block->modifiers()) {
            if (std::string_view(modifier->stat_id) == stat) {
                acc.add(*modifier);
            }
        }
    }
    if (registry != nullptr) {
        for (const StatModifierRef& modifier : registry->global_modifiers()) {
            if (std::string_view(modifier->stat_id) == stat && modifier->matches_target(item)) {
                acc.add(*modifier);
            }
        }
    }
}

}  // namespace

double StatResolver::get_value(Item* item, std::string_view stat, const StatModifierRegistry* registry,
                               double fallback) {
    if (item == nullptr) {
        return fallback;
    }
    const double base = item->ensure_stat_block().get_base_value(stat, fallback);
    return resolve_for_item(base, item, stat, registry);
}

double StatResolver::resolve_for_item(double base, const Item* item, std::string_view stat,
                                      const StatModifierRegistry* registry) {
    if (item == nullptr) {
        return base;
    }
    Accumulator acc;
    add_item_and_registry(acc, item, stat, registry);
    return acc.finish(base);
}

double StatResolver::resolve(double base, const std::vector<StatModifierRef>& modifiers) {
    Accumulator acc;
    for (const StatModifierRef& modifier : modifiers) {
        if (modifier) {
            acc.add(*modifier);
        }
    }
    return acc.finish(base);
}

}  // namespace game
