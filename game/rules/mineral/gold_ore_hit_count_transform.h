#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/peg_texture_source.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// A gold ore: pays cash every few hits, shows how far it is dug in its own picture, and after
/// `hits_to_transform` hits turns for good into `target_template`, possibly with a relic for the bag.
class GoldOreHitCountTransform : public RuleKind<GoldOreHitCountTransform>,
                                 public StateBadgeSource,
                                 public PegTextureSource {
public:
    static constexpr const char* RULE_CLASS = "GoldOreHitCountTransform";
    static constexpr const char* DEFAULT_RULE_ID = "gold_ore_hit_count_transform";
    static constexpr const char* TEXT_KEY = "rule.gold_ore_hit_count_transform.card";
    static constexpr const char* VALUE_HITS_TO_TRANSFORM = "hits_to_transform";
    static constexpr const char* STATE_HIT_PROGRESS = "hit_progress";
    static constexpr const char* STATE_CASH_PROGRESS = "cash_progress";

    int64_t hits_to_transform = 300;
    int64_t cash_every_hits = 3;
    double cash_per_trigger = 1.0;
    /// Catalogue ids; empty for none.
    std::string target_template;
    std::string bonus_relic_template;
    /// Picture names, first stage first (see GoldOreStageTextures).
    std::vector<std::string> progression_textures;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;
    eng::TextureRef get_runtime_peg_texture(PegItem& peg_item, int64_t rule_index) override;

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
