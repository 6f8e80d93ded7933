#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

class ActionTarget;
class RuleContext;

/// A peg aura: every hit on another mineral of the board adds hit score from the ball's base,
/// more layers the higher the ruby's level.
class RubyMineralHitAura : public RuleKind<RubyMineralHitAura>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "RubyMineralHitAura";
    static constexpr const char* DEFAULT_RULE_ID = "ruby_mineral_hit_aura";
    static constexpr const char* TEXT_KEY = "rule.ruby_mineral_hit_aura";

    int64_t hit_score_layers_per_level = 1;
    /// How many rubies this one stands for (an ocean star folds equal copies into one).
    int64_t repeat_count = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    /// What `on_peg_hit` answers first, asked before its call: true when the hit is none of
    /// `participant`'s to score (no valid hit, no item, or the hit peg is no mineral). A "no" is
    /// kept for the call that follows it.
    bool turns_away(const RuleContext& ctx, const ActionTarget& participant) const;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

private:
    /// max(1, the owner's level) x `hit_score_layers_per_level`, the whole count of its layers.
    int64_t _layer_count(const Item* owner) const;
    double _layers(const Item* owner) const;
    /// `turns_away` without keeping its answer: the handler's own check.
    bool _turns_away(const RuleContext& ctx, const ActionTarget& participant) const;
    LetThrough _let_through;
    /// The score of a hit on a mineral, apart from the checks every hit makes: most hits are
    /// turned away, and then cost no more than those.
    void _score_mineral_hit(RuleContext& ctx, Item* owner);
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
