#pragma once

#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/peg_texture_source.h"
#include "game/items/rules/state_badge_source.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// The orange peg: each valid hit gives the hitting ball echo and eats one of its slices; the
/// last slice takes the peg off the board for the round. Its picture shows the slices left.
/// "used_slices" and "remaining_slices" live in the peg's rule state and are erased at round start.
class OrangeRegenerationOnHit : public RuleKind<OrangeRegenerationOnHit>,
                                public StateBadgeSource,
                                public PegTextureSource {
public:
    static constexpr const char* BINDING_ID = "orange_regeneration_on_hit";
    static constexpr const char* RULE_CLASS = "OrangeRegenerationOnHit";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.orange_regeneration_on_hit";
    static constexpr const char* VALUE_TOTAL_SLICES = "total_slices";
    static constexpr const char* STATE_USED_SLICES = "used_slices";
    static constexpr const char* STATE_REMAINING_SLICES = "remaining_slices";
    static constexpr const char* FEEDBACK_KEY = FeedbackText::ECHO_GAIN;

    int64_t total_slices = 4;
    int64_t regeneration_per_hit = 1;
    /// Picture names (see OrangeSliceTextures); an empty name answers no picture.
    std::string texture_4;
    std::string texture_3;
    std::string texture_2;
    std::string texture_1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;
    eng::TextureRef get_runtime_peg_texture(PegItem& peg_item, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);
    void on_round_start(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
