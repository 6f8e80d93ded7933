#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/tag_grant_source.h"

namespace game {

/// While its relic is equipped or active in the bag, every item counts as a gem: the board's
/// effective-tag query asks this hook. It grants GEM only, never MINE.
class AlchemyAllItemsGemTag : public RuleKind<AlchemyAllItemsGemTag>, public TagGrantSource {
public:
    static constexpr const char* RULE_CLASS = "AlchemyAllItemsGemTag";
    static constexpr const char* DEFAULT_RULE_ID = "alchemy_all_items_gem_tag";
    static constexpr const char* TEXT_KEY = "rule.alchemy_all_items_gem_tag";

    bool grants_effective_tag(Item::Tag tag, const Item* /*item*/, GameplayBoard* /*board*/) const override {
        return tag == Item::Tag::GEM;
    }

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
