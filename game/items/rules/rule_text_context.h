#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"

namespace game {

class Item;
class ItemRule;
class RunState;
class StatModifierRegistry;

/// What the item text hands a rule's description operations: the item shown, the run (if any),
/// the rule and its index, the rule's state slot and whether a card or the full detail is shown.
/// Made per rule for one rendering by the item text and dropped afterwards; not owning.
class RuleTextContext {
public:
    enum class Mode { DETAIL = 0, CARD = 1 };

    /// The item whose text is shown (may be null for a definition preview).
    Item* item = nullptr;
    RunState* run_state = nullptr;
    int64_t rule_index = -1;
    std::shared_ptr<ItemRule> rule;
    Mode mode = Mode::DETAIL;

    /// `item`, `rule` and `run_state` may be null. The state is the item's own slot when
    /// `rule_index` lies inside its slots, else a dictionary private to the context.
    static std::shared_ptr<RuleTextContext> make(Item* item, std::shared_ptr<ItemRule> rule,
                                                 int64_t rule_index, RunState* run_state,
                                                 Mode mode = Mode::DETAIL);

    bool is_card_view() const { return mode == Mode::CARD; }
    /// The rule's state: what a text operation writes here stays in the item's slot. Valid until
    /// the item gains slots.
    eng::Dictionary& state();
    eng::Variant get_state(std::string_view key, const eng::Variant& fallback = {});
    /// `base` through the run's rule value store for `target` (else `item`); the base without a
    /// run state or store.
    eng::Variant resolve_rule_value(const ItemRule* rule, std::string_view value_key,
                                    const eng::Variant& base, const Item* target = nullptr) const;
    /// The run's stat modifier registry, or null without a run state.
    StatModifierRegistry* stat_registry() const;

private:
    eng::Dictionary* _slot = nullptr;
    eng::Dictionary _private_state;
};

using RuleTextContextRef = std::shared_ptr<RuleTextContext>;

}  // namespace game
