#pragma once

#include <memory>
#include <string>

#include "engine/core/variant.h"

namespace game {

/// One status badge under an item's rule lines in the detail view ("Stacks 3/5"). Made by a
/// rule's `get_state_badges` for one rendering.
class RuleStateBadge {
public:
    enum class StatKey {
        PROGRESS = 0,
        STACKS = 1,
        BONUS_SCORE = 2,
        BONUS_MULT = 3,
        REMAINING = 4,
        STATUS = 5,
        LEVEL = 6,
        IMPERISHABLE = 7,
        ECHO = 8,
        HIT_SCORE = 9,
    };

    StatKey key = StatKey::PROGRESS;
    eng::Variant current_value;
    /// Null for a badge without a maximum.
    eng::Variant max_value;
    /// Replaces the key's label when set.
    std::string override_label;
    bool hide_when_zero = true;
    /// A colour text ("#ff5b5b"); "" for the theme's colour.
    std::string custom_color;

    static std::shared_ptr<RuleStateBadge> make(StatKey key, eng::Variant current, eng::Variant max = {});
    std::shared_ptr<RuleStateBadge> with_hide_when_zero(bool hide);
    std::shared_ptr<RuleStateBadge> with_custom_color(std::string color);

    /// The translation key of the badge's label ("badge.stacks").
    static const char* label_key(StatKey key);

private:
    std::weak_ptr<RuleStateBadge> _self;
};

using RuleStateBadgeRef = std::shared_ptr<RuleStateBadge>;

}  // namespace game
