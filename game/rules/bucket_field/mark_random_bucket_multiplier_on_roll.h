#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// A ball that marks one random paying bucket with `multiplier` every time it is put into play;
/// the next landing in the marked bucket, of any ball, takes the mark.
class MarkRandomBucketMultiplierOnRoll : public RuleKind<MarkRandomBucketMultiplierOnRoll> {
public:
    static constexpr const char* BINDING_ID = "mark_random_bucket_multiplier_on_roll";
    static constexpr const char* RULE_CLASS = "MarkRandomBucketMultiplierOnRoll";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.mark_random_bucket_multiplier_on_roll";
    static constexpr const char* VALUE_MULTIPLIER = "multiplier";
    static constexpr const char* PICK_STREAM_KEY = "marked_bucket_multiplier";
    static constexpr const char* FEEDBACK_KEY = FeedbackText::MARKED;

    double multiplier = 15.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_ball_roll(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool /*rich*/) const override {
        return eng::Array{
            eng::Variant(format_number(resolve_rule_real(context, VALUE_MULTIPLIER, multiplier)))};
    }
};

}  // namespace game
