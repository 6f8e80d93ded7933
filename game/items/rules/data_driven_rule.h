#pragma once

#include <memory>

#include "game/items/item_rule.h"

namespace game {

/// A rule with no code of its own: its bindings and text all come from its definitions. Content
/// names it with the class "ItemRule".
class DataDrivenRule final : public ItemRule {
public:
    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<DataDrivenRule>(*this); }
    const char* rule_class() const override { return "ItemRule"; }
};

}  // namespace game
