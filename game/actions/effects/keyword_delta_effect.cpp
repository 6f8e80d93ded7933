/*
 * Builds and applies the effect that adds a keyword delta to the running action. Applying it
 * records the delta on the frame through the context, then emits a fact with the same target,
 * keyword and amount for rules to react to.
 */
#include "game/actions/effects/keyword_delta_effect.h"

#include <utility>

#include "game/actions/action_payload.h"
#include "game/actions/rule_context.h"

namespace game {

std::shared_ptr<KeywordDeltaEffect> KeywordDeltaEffect::make(ItemRef target_item, std::string keyword_id,
                                                             int64_t amount, ActionSourceRef source) {
    auto effect = std::make_shared<KeywordDeltaEffect>();
    effect->target_item = std::move(target_item);
    effect->keyword_id = std::move(keyword_id);
    effect->amount = amount;
    effect->_with_source(std::move(source));
    return effect;
}

void KeywordDeltaEffect::apply(RuleContext& ctx) {
    // Only zero is refused, so a negative amount goes through like a positive one. The target test
    // also protects the id reads below.
    if (!target_item || keyword_id.empty() || amount == 0) {
        return;
    }
    // Must precede the fact, so that a rule reacting to it finds the delta already on the frame.
    ctx.add_frame_keyword_delta(target_item, keyword_id, amount, source, feedback_position, feedback_text);
    ctx.emit_fact(ActionPayload{
        {"type", FACT_APPLIED},
        {"keyword_id", keyword_id},
        {"amount", amount},
        {"target_item", target_item},
        {"target_item_id", target_item->id()},
        {"target_catalog_id", target_item->catalog_id},
        {"feedback_position", feedback_position},
        {"source_catalog_id", source_catalog_id},
        {"source_rule_id", source_rule_id},
    });
}

const std::vector<DirectiveField>& KeywordDeltaEffect::_fields() const {
    using enum DirectiveField::Use;
    // All three are DESCRIBE only, so get_field does not answer them from this list.
    static const std::vector<DirectiveField> fields{
        {"target_catalog_id", DirectiveField::catalog_id_of(&KeywordDeltaEffect::target_item), DESCRIBE},
        {"keyword_id", &KeywordDeltaEffect::keyword_id, DESCRIBE},
        {"amount", &KeywordDeltaEffect::amount, DESCRIBE},
    };
    return fields;
}

}  // namespace game
