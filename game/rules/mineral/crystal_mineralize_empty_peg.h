#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// A ball that, on a plain empty peg, scores, turns the peg into a mineral of a random level and
/// is lost from the run.
class CrystalMineralizeEmptyPeg : public RuleKind<CrystalMineralizeEmptyPeg> {
public:
    static constexpr const char* RULE_CLASS = "CrystalMineralizeEmptyPeg";
    static constexpr const char* DEFAULT_RULE_ID = "crystal_mineralize_empty_peg";
    static constexpr const char* TEXT_KEY = "rule.crystal_mineralize_empty_peg";
    static constexpr const char* EMPTY_PEG_CATALOG_ID = "peg.empty";

    int64_t hit_score_layers = 20;
    int64_t min_level = 1;
    int64_t max_level = 3;
    std::vector<std::string> mineral_templates;
    std::vector<std::string> first_discovery_order = {"peg.crystal", "peg.ruby", "peg.sapphire",
                                                      "peg.emerald"};
    /// A feedback key, shown with the new level.
    std::string feedback_text = FeedbackText::MINERAL;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
