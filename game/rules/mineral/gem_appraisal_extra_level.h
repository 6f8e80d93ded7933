#pragma once

#include <string>

#include "game/actions/extra_gem_level_source.h"
#include "game/items/rule_kind.h"

namespace game {

/// While its relic is equipped (not from the bag), every gem level gain is one level larger: the
/// level commands add what the board's extra-level query sums over these hooks.
class GemAppraisalExtraLevel : public RuleKind<GemAppraisalExtraLevel>, public ExtraGemLevelSource {
public:
    static constexpr const char* RULE_CLASS = "GemAppraisalExtraLevel";
    static constexpr const char* DEFAULT_RULE_ID = "gem_appraisal_extra_level";
    static constexpr const char* TEXT_KEY = "rule.gem_appraisal_extra_level";

    int64_t get_extra_gem_levels(const GameplayCommand& /*command*/, GameplayBoard* /*board*/) override {
        return 1;
    }

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
