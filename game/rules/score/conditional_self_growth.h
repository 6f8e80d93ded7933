#pragma once

#include <optional>
#include <string>

#include "game/items/item.h"
#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A peg that grows something whenever a matching ball hits it: this hit's score, its own
/// multiplier or shop cost for the run, or the hitting ball's score for the run. Content names
/// the condition and the target by their member names ("BALL_IS_STANDARD", "SCORE_VALUE").
class ConditionalSelfGrowth : public RuleKind<ConditionalSelfGrowth> {
public:
    static constexpr const char* BINDING_ID = "conditional_self_growth";
    static constexpr const char* RULE_CLASS = "ConditionalSelfGrowth";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* STANDARD_BALL_ID = "ball.standard";

    enum class Condition { ALWAYS, BALL_IS_STANDARD, BALL_IS_TEMP, BALL_HAS_TAG, BALL_CATALOG_ID_EQUALS };
    enum class Target { SCORE_VALUE, MULTIPLIER_VALUE, SHOP_COST, BALL_SCORE_VALUE };

    std::string condition = "BALL_IS_STANDARD";
    std::string condition_tag = "money";
    std::string condition_catalog_id;
    std::string target = "SCORE_VALUE";
    double amount = 5.0;
    /// A feedback key; empty shows nothing.
    std::string feedback_text;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);

    /// The named member; unknown names read as the defaults (BALL_IS_STANDARD, SCORE_VALUE).
    Condition condition_kind() const;
    Target target_kind() const;
    /// Whether `ball` (null matches nothing) meets the condition.
    bool matches(const BallItem* ball) const;

private:
    std::optional<Item::Tag> _tag() const;
    std::string _text_key(RuleTextContext* context) const override;
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
