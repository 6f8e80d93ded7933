#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/generated_rules_source.h"

namespace game {

class RuleContext;

/// The ocean star: before every rule registry build it copies the rules of the other equipped
/// gems onto its own peg (equal rubies folded into one copy that counts them), so it acts as each
/// of them at its own level; each hit elsewhere plays a beam from it to the gems; its detail text
/// names what it copied.
class OceanStarEquippedGemAura : public RuleKind<OceanStarEquippedGemAura>, public GeneratedRulesSource {
public:
    static constexpr const char* RULE_CLASS = "OceanStarEquippedGemAura";
    static constexpr const char* DEFAULT_RULE_ID = "ocean_star_equipped_gem_aura";
    static constexpr const char* TEXT_KEY = "rule.ocean_star_equipped_gem_aura";
    static constexpr const char* AURA_VFX_ID = "ocean_star_aura";
    static constexpr const char* AURA_CACHE_SHOT_SEQUENCE = "ocean_star_aura_cache_shot_sequence";
    static constexpr const char* AURA_CACHE_ORIGIN_SLOT = "ocean_star_aura_cache_origin_slot";
    static constexpr const char* AURA_CACHE_GEM_SLOTS = "ocean_star_aura_cache_gem_slots";
    static constexpr const char* COPIED_EFFECTS_KEY = "rule.ocean_star_equipped_gem_aura.copied_effects";
    static constexpr const char* COPIED_EFFECT_COUNT_KEY =
        "rule.ocean_star_equipped_gem_aura.copied_effect_count";
    static constexpr const char* JOIN_KEY = "rule.join.comma";

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit_after(RuleContext& ctx);

    /// The other equipped gems are found through the board's runtime (the same catalogue's
    /// owned items in peg-layout order); without a board the copies stay as they are.
    void refresh_generated_rules(PegItem& peg_item, ItemTemplateSource* catalogue,
                                 GameplayBoard* board) override;
    /// A copy made by a star: hidden from the item text and named after its source. Both marks
    /// live on the rule and are copied with it, so a cloned star still knows its copies.
    static bool is_generated(const ItemRule* rule);
    /// How many gems the copy stands for: a folded ruby's repeat count, else 1.
    static int64_t generated_count(const ItemRule* rule);

    std::string render_supplemental_description(RuleTextContext* context) override;
    std::string render_supplemental_rich_description(RuleTextContext* context) override;

private:
    std::string _supplemental(RuleTextContext* context, bool rich);
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
