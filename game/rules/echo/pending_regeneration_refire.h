#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// The echo engine of a ball: when its ball lands in a paying bucket, it spends one echo (a
/// "regeneration" delta of this landing first, else one of the ball's pending refires) and refires
/// the ball. The resolver finds its binding by BINDING_ID to refire balls whose landings settle
/// nothing else. Keeps no state: the ball item's two counters are its memory.
class PendingRegenerationRefire : public RuleKind<PendingRegenerationRefire> {
public:
    static constexpr const char* BINDING_ID = "pending_regeneration_refire";
    static constexpr const char* RULE_CLASS = "PendingRegenerationRefire";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* KEYWORD_REGENERATION = "regeneration";
    static constexpr const char* EMPTY_BUCKET_ID = "bucket.empty";
    static constexpr const char* FEEDBACK_KEY = FeedbackText::REFIRE;

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* /*context*/) override { return ""; }
    std::string render_rich_description(RuleTextContext* /*context*/) override { return ""; }

    void on_bucket_land(RuleContext& ctx);

    /// True for a landing in "bucket.empty" or in a bucket whose preview score is about zero; a
    /// landing without a bucket node or item is not empty.
    static bool is_empty_landing(const RuleContext& ctx);
};

}  // namespace game
