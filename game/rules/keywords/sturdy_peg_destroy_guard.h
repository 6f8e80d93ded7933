#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A sturdy peg cannot be destroyed: every destroy request for it is cancelled (no charge spent,
/// no destroy event; the board shows only the destroy feedback). Runs right after the
/// imperishable guard so a charge is spent first when the peg holds one.
class SturdyPegDestroyGuard : public RuleKind<SturdyPegDestroyGuard> {
public:
    static constexpr const char* RULE_CLASS = "SturdyPegDestroyGuard";
    static constexpr const char* DEFAULT_RULE_ID = "sturdy_peg_destroy_guard";
    static constexpr int64_t PRIORITY = -90;
    static constexpr const char* GUARD_REASON = "sturdy_peg";

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override { return ""; }

    static void guard_destroy(RuleContext& context);
};

}  // namespace game
