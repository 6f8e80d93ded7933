#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// A peg whose valid hits land the hitting ball once more, in a random paying bucket, while the
/// ball itself goes on falling: a full landing with score, cash and every landing rule. The ball's
/// echo engine refires nothing from such a landing, the ball being still in play.
class TriggerPositiveBucketOnHit : public RuleKind<TriggerPositiveBucketOnHit> {
public:
    static constexpr const char* BINDING_ID = "trigger_positive_bucket_on_hit";
    static constexpr const char* RULE_CLASS = "TriggerPositiveBucketOnHit";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.trigger_positive_bucket_on_hit";
    static constexpr const char* PICK_STREAM_KEY = "trigger_positive_bucket";
    static constexpr const char* FEEDBACK_KEY = FeedbackText::BUCKET;

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
