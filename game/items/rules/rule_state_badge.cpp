/*
 * Builds a badge and maps its stat key to the translation key of its label. `make` stores a weak
 * reference to the badge inside the badge itself, and the `with_` setters lock it, so calls can be
 * chained on the result of `make`.
 */
#include "game/items/rules/rule_state_badge.h"

#include <utility>

namespace game {

std::shared_ptr<RuleStateBadge> RuleStateBadge::make(StatKey key, eng::Variant current, eng::Variant max) {
    auto badge = std::make_shared<RuleStateBadge>();
    // Weak, since a shared reference here would keep the badge alive for good. A badge built
    // without `make` has none, so its setters return null.
    badge->_self = badge;
    badge->key = key;
    badge->current_value = std::move(current);
    badge->max_value = std::move(max);
    return badge;
}

std::shared_ptr<RuleStateBadge> RuleStateBadge::with_hide_when_zero(bool hide) {
    hide_when_zero = hide;
    return _self.lock();
}

std::shared_ptr<RuleStateBadge> RuleStateBadge::with_custom_color(std::string color) {
    custom_color = std::move(color);
    return _self.lock();
}

const char* RuleStateBadge::label_key(StatKey key) {
    switch (key) {
        case StatKey::PROGRESS:
            return "badge.progress";
        case StatKey::STACKS:
            return "badge.stacks";
        case StatKey::BONUS_SCORE:
            return "badge.bonus_score";
        case StatKey::BONUS_MULT:
            return "badge.bonus_mult";
        case StatKey::REMAINING:
            return "badge.remaining";
        case StatKey::STATUS:
            return "badge.status";
        case StatKey::LEVEL:
            return "badge.level";
        case StatKey::IMPERISHABLE:
            return "badge.imperishable";
        case StatKey::ECHO:
            return "badge.echo";
        case StatKey::HIT_SCORE:
            return "keyword.hit_score_layer.title";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "badge.status";
}

}  // namespace game
