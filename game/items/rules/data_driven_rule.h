#pragma once

#include <memory>

#include "game/items/rule_kind.h"

namespace game {

/// A rule with no code of its own: its bindings and text all come from its definitions. Content
/// names it with the class "ItemRule".
class DataDrivenRule final : public RuleKind<DataDrivenRule> {
public:
    static constexpr const char* RULE_CLASS = "ItemRule";
    static constexpr const char* DEFAULT_RULE_ID = "item_rule";
};

}  // namespace game
