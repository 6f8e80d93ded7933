#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "game/actions/effects/gameplay_effect.h"

namespace game {

/// Grants pending charges of a keyword ("imperishable", "regeneration") to an item within the
/// running action, and announces it with the fact "keyword_delta_applied" so that relics can take
/// the charges back and grant something else. Whatever is still pending at the commit step
/// becomes charge commands.
class KeywordDeltaEffect : public GameplayEffect {
public:
    static constexpr const char* FACT_APPLIED = "keyword_delta_applied";

    ItemRef target_item;
    std::string keyword_id;
    int64_t amount = 0;
    /// The producer may set it after `make`.
    eng::Vector2 feedback_position = eng::Vector2::unset();
    std::string feedback_text;

    static std::shared_ptr<KeywordDeltaEffect> make(ItemRef target_item, std::string keyword_id,
                                                    int64_t amount, ActionSourceRef source = nullptr);

    /// Adds the delta to the frame and emits the fact; nothing without a target, with an empty
    /// keyword or with amount 0.
    void apply(RuleContext& ctx) override;
    std::string type_name() const override { return "keyword_delta"; }

    KeywordDeltaEffect() = default;

protected:
    /// Described: "target_catalog_id", "keyword_id" and "amount".
    const std::vector<DirectiveField>& _fields() const override;
};

using KeywordDeltaEffectRef = std::shared_ptr<KeywordDeltaEffect>;

}  // namespace game
