#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/items/item.h"
#include "game/items/rules/rule_context_view.h"

namespace game {

class ActionTarget;

/// Chooses the participant whose item a data-driven contribution targets. Content, read-only.
///
/// Selectors: "self" (the owner), "source_ball", "target_peg", "landed_bucket" (that role, no
/// filter), "current_target" (the first target-like participant passing the filter),
/// "board_peg", "field_bucket", "equipped_relic" (the first of that role passing), "all" (the
/// first of any role passing); any other selector is the owner. A text context has no action, so
/// every selector gives none there.
class TargetSelector {
public:
    std::string selector = "self";
    /// An Item::Tag number; -1 = no tag filter.
    int64_t tag = -1;
    /// "any", "ball", "peg", "bucket" or "relic"; other values accept every kind.
    std::string item_type = "any";

    static std::shared_ptr<TargetSelector> make(std::string selector);
    static std::shared_ptr<TargetSelector> from_dictionary(const eng::Dictionary& data);

    std::shared_ptr<ActionTarget> select_target(RuleContextView context) const;
    ItemRef select_item(RuleContextView context) const;
    /// The tag and kind filter.
    bool passes_filter(const Item* item) const;
};

using TargetSelectorRef = std::shared_ptr<TargetSelector>;

}  // namespace game
