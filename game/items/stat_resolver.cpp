#include "game/items/stat_resolver.h"

#include <limits>
#include <string_view>

#include "game/items/item.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"

namespace game {
namespace {

enum class Op : uint8_t { FLAT_ADD, BASE_PERCENT_ADD, MULTIPLY, OVERRIDE, CAP_MIN, CAP_MAX, NONE };

// The operation of a modifier, read live (rules may rewrite it): the length and one letter pick
// the only name worth comparing.
Op operation_of(std::string_view op) {
    const auto is = [&](std::string_view name) { return op == name; };
    switch (op.size()) {
        case 7:
            if (op[5] == 'i') {
                return is(StatOperation::CAP_MIN) ? Op::CAP_MIN : Op::NONE;
            }
            return is(StatOperation::CAP_MAX) ? Op::CAP_MAX : Op::NONE;
        case 8:
            switch (op[0]) {
                case 'f':
                    return is(StatOperation::FLAT_ADD) ? Op::FLAT_ADD : Op::NONE;
                case 'm':
                    return is(StatOperation::MULTIPLY) ? Op::MULTIPLY : Op::NONE;
                case 'o':
                    return is(StatOperation::OVERRIDE) ? Op::OVERRIDE : Op::NONE;
                default:
                    return Op::NONE;
            }
        case 16:
            return is(StatOperation::BASE_PERCENT_ADD) ? Op::BASE_PERCENT_ADD : Op::NONE;
        default:
            return Op::NONE;
    }
}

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
        switch (operation_of(modifier.operation)) {
            case Op::FLAT_ADD:
                added += modifier.value;
                break;
            case Op::BASE_PERCENT_ADD:
                percent += modifier.value;
                break;
            case Op::MULTIPLY:
                product *= modifier.value;
                break;
            case Op::OVERRIDE:
                if (override_taken == nullptr || modifier.priority >= override_taken->priority) {
                    override_taken = &modifier;
                }
                break;
            case Op::CAP_MIN:
                if (modifier.value > lower_cap) {
                    lower_cap = modifier.value;
                }
                break;
            case Op::CAP_MAX:
                if (modifier.value < upper_cap) {
                    upper_cap = modifier.value;
                }
                break;
            case Op::NONE:
                break;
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

// The modifiers filed under `key` are all of that stat, except under OTHER, which holds every
// unlisted name and so still compares the text.
void add_item_and_registry(Accumulator& acc, const Item* item, StatKey key, std::string_view stat,
                           const StatModifierRegistry* registry) {
    const bool by_text = key == StatKey::OTHER;
    if (const StatBlock* block = item->stat_block.get()) {
        const std::vector<StatModifierRef>& entries = block->modifiers().entries();
        for (const uint32_t at : block->modifier_index().of(key)) {
            const StatModifier& modifier = *entries[at];
            if (!by_text || modifier.stat_id == stat) {
                acc.add(modifier);
            }
        }
    }
    if (registry != nullptr) {
        const std::vector<StatModifierRef>& entries = registry->global_modifiers().entries();
        for (const uint32_t at : registry->modifier_index().of(key)) {
            const StatModifier& modifier = *entries[at];
            if ((!by_text || modifier.stat_id == stat) && modifier.matches_target(item)) {
                acc.add(modifier);
            }
        }
    }
}

}  // namespace

double StatResolver::get_value(Item* item, std::string_view stat, const StatModifierRegistry* registry,
                               double fallback) {
    return get_value(item, stat_key_of(stat), stat, registry, fallback);
}

double StatResolver::get_value(Item* item, StatKey key, std::string_view stat,
                               const StatModifierRegistry* registry, double fallback) {
    if (item == nullptr) {
        return fallback;
    }
    const StatBlock& block = item->ensure_stat_block();
    const double base =
        key == StatKey::OTHER ? block.get_base_value(stat, fallback) : block.get_base_value(key, fallback);
    // Most reads find no modifier of their stat at all; the empty fold still runs, so that an odd
    // base (-0, infinity) comes out as the full formula makes it.
    if (block.modifier_index().of(key).empty() &&
        (registry == nullptr || registry->modifier_index().of(key).empty())) {
        return Accumulator().finish(base);
    }
    return resolve_for_item(base, item, key, stat, registry);
}

bool StatResolver::reads_item_identity(StatKey key, const StatModifierRegistry& registry) {
    const std::vector<StatModifierRef>& entries = registry.global_modifiers().entries();
    for (const uint32_t at : registry.modifier_index().of(key)) {
        if (entries[at]->target_reads_item_identity()) {
            return true;
        }
    }
    return false;
}

double StatResolver::resolve_for_item(double base, const Item* item, std::string_view stat,
                                      const StatModifierRegistry* registry) {
    return resolve_for_item(base, item, stat_key_of(stat), stat, registry);
}

double StatResolver::resolve_for_item(double base, const Item* item, StatKey key, std::string_view stat,
                                      const StatModifierRegistry* registry) {
    if (item == nullptr) {
        return base;
    }
    Accumulator acc;
    add_item_and_registry(acc, item, key, stat, registry);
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
