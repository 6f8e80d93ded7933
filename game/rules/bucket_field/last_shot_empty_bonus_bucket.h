#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// The round's last pending ball plays on a field of empty buckets with one jackpot bucket; once
/// a round, the deck untouched, so the next deal brings the deck's buckets back.
class LastShotEmptyBonusBucket : public RuleKind<LastShotEmptyBonusBucket> {
public:
    static constexpr const char* RULE_CLASS = "LastShotEmptyBonusBucket";
    static constexpr const char* DEFAULT_RULE_ID = "last_shot_empty_bonus_bucket";
    static constexpr const char* TEXT_KEY = "rule.last_shot_empty_bonus_bucket";
    static constexpr const char* STATE_USED = "used";
    static constexpr const char* JACKPOT_CATALOG_ID = "bucket.x100_jackpot";

    std::string empty_bucket_catalog_id = "bucket.empty";
    std::string bonus_bucket_catalog_id = JACKPOT_CATALOG_ID;
    /// A feedback key.
    std::string feedback_text = FeedbackText::JACKPOT;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_round_start(RuleContext& ctx);
    void on_player_launch_ready(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
