#pragma once

#include <string>

#include "engine/core/variant.h"
#include "game/items/rules/rule_state_badge.h"

namespace game {

/// Renders a rule's state badge ("[ Stacks: 3 ]") as rich text in the light or dark palette, and
/// decides when a badge value counts as zero. Static and stateless; labels are translated at
/// every call.
class BadgeText {
public:
    BadgeText() = delete;

    static constexpr const char* IMPERISHABLE_BADGE_COLOR = "#FFD35A";
    static constexpr const char* ECHO_BADGE_COLOR = "#5AF0D8";
    /// Used by an imperishable or echo badge that brings no colour of its own.
    static constexpr const char* IMPERISHABLE_FALLBACK_COLOR = "#ffd700";
    static constexpr const char* ECHO_FALLBACK_COLOR = "#33ffcc";

    /// "" for a hidden badge (hide-when-zero, no maximum, zero value). Label and values are not
    /// escaped: rules pass their own, already safe texts.
    static std::string render(const RuleStateBadge& badge, bool dark_background);

    /// Null, a numeric 0, an empty or blank text, or a text that reads "0", "0.0" or "00" after
    /// one leading "+", "-" or "x".
    static bool is_zero_value(const eng::Variant& value);

    /// An integer as its digits, a real with at least one decimal ("2.0", "1.5"), a text as is.
    static std::string value_text(const eng::Variant& value);
};

}  // namespace game
