/*
 * Computes a stat by folding modifiers into an accumulator and applying the formula once at the
 * end. A read by item first brings the item's block up to date, takes the base value from it, and
 * returns early when neither index lists a modifier under the key. Otherwise the item's own
 * modifiers are folded before the registry's, which matters only for overrides of equal priority.
 * The other entry points use the same fold with a base, and in one case a modifier list, brought
 * by the caller.
 */
#include "game/items/stat_resolver.h"

#include <limits>
#include <string_view>

#include "game/items/item.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"

namespace game {
namespace {

using Op = StatOperationCode;

// Folds modifiers one at a time so the item's and the registry's lists need not be joined into a
// new list on every read: each hit reads several stats.
struct Accumulator {
    // Each field starts at the value that changes nothing: 0 for sums, 1 for the product,
    // infinities for the caps. An empty fold therefore leaves an ordinary base as it is.
    double added = 0.0;
    double percent = 0.0;
    double product = 1.0;
    // Borrowed from the store or list being folded, which must stay unchanged until `finish` has
    // read the value.
    const StatModifier* override_taken = nullptr;
    double lower_cap = -std::numeric_limits<double>::infinity();
    double upper_cap = std::numeric_limits<double>::infinity();

    void add(const StatModifier& modifier) {
        // The code kept with the text: read live, as the text would be.
        switch (modifier.operation_code()) {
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
                // With `>=` the later of two equals wins, so a registry override beats the item's
                // own of the same priority.
                if (override_taken == nullptr || modifier.priority >= override_taken->priority) {
                    override_taken = &modifier;
                }
                break;
            case Op::CAP_MIN:
                // The tightest cap is kept: lower caps of 2 and 5 leave 5, upper caps of 2 and 5
                // leave 2.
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

    // Base 10 with 5 added, percent 0.5 and product 2 gives (10 + 5 + 5) x 2 = 40. The percent
    // part is taken from the base alone, not from the flat adds.
    double finish(double base) const {
        double result = (base + added + base * percent) * product;
        if (override_taken != nullptr) {
            result = override_taken->value;
        }
        // Overrides are clamped too. With a lower cap of 10 and an upper cap of 5, a result of 3
        // gives 10 and a result of 20 gives 5.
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
    // The item is const here, so a block not made yet is not created and simply adds nothing.
    if (const StatBlock* block = item->stat_block.get()) {
        const std::vector<StatModifierRef>& entries = block->modifiers().entries();
        // Positions index straight into `entries`, which holds only while the store and its index
        // are changed together.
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
            // Registry modifiers must also match the item by scope; the item's own above need no
            // such test.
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
    // Must come before the base is read and the index asked, as it makes or refreshes the block
    // both rely on.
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

// Under OTHER the answer covers all unlisted stats together, since no name is compared.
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
    // Without an item the base comes back as given, and even run-wide modifiers are not applied.
    if (item == nullptr) {
        return base;
    }
    Accumulator acc;
    add_item_and_registry(acc, item, key, stat, registry);
    return acc.finish(base);
}

// Neither stat nor target scope is checked here, so the list must already be narrowed to one stat
// and one item, as `get_matching_modifiers` does when given a stat.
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
