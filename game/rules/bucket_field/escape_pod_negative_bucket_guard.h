#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The escape pod: a landing in a bucket of negative preview score is guarded (it settles
/// nothing) and the bucket consumed, at the cost of the pod for the round. Of several pods only
/// the first in board order acts on a landing.
class EscapePodNegativeBucketGuard : public RuleKind<EscapePodNegativeBucketGuard> {
public:
    static constexpr const char* BINDING_ID = "escape_pod_negative_bucket_guard";
    static constexpr const char* RULE_CLASS = "EscapePodNegativeBucketGuard";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.escape_pod_negative_bucket_guard";
    static constexpr const char* ONCE_KEY = "escape_pod_negative_bucket_guard";
    static constexpr const char* GUARD_REASON = "escape_pod";
    /// Ahead of the peg's other guards.
    static constexpr int64_t PRIORITY = -100;

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
