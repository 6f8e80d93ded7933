/*
 * Lets the best bucket of the field pay as if it held every positive score. On a landing, one pass
 * over the field gathers the sum of the positive scores, the highest one and how many buckets
 * share it. The settlement is multiplied only if the landed bucket holds that top score alone. The
 * same factor then goes to the settlement as an animation term.
 */
#include "game/rules/landing/unique_top_bucket_absorb_others.h"

#include "engine/core/joined_text.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/rule_context.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void UniqueTopBucketAbsorbOthers::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
}

void UniqueTopBucketAbsorbOthers::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::EQUIPPED_RELIC,
                      &UniqueTopBucketAbsorbOthers::on_bucket_land);
}

void UniqueTopBucketAbsorbOthers::on_bucket_land(RuleContext& ctx) {
    BoardFields* runtime = RuleHelpers::fields(ctx);
    BoardBucketField* field = runtime != nullptr ? runtime->buckets() : nullptr;
    BucketActor* landed = RuleHelpers::landed_bucket_node(ctx);
    if (field == nullptr || landed == nullptr) {
        return;
    }
    double sum = 0.0;
    double top_value = 0.0;
    BucketActor* top = nullptr;
    int64_t top_count = 0;
    for (BucketActor* node : field->bucket_nodes()) {
        // Only buckets with a reward item and a positive preview score take part, so a negative
        // score can't lower the sum.
        auto item = node != nullptr && node->has_reward_item() ? node->bucket_item() : nullptr;
        const double value = item ? item->get_preview_score_value(ctx.stat_registry()) : 0.0;
        if (!item || value <= 0.0) {
            continue;
        }
        sum += value;
        // A new top must exceed the old one by more than the approximate comparison allows, so
        // rounding noise counts as a tie. Scores 10, 30, 30 end with a top of 30 and a count of 2,
        // which pays nothing.
        if (value > top_value && !RuleHelpers::approx_equal(value, top_value)) {
            top_value = value;
            top = node;
            top_count = 1;
        } else if (RuleHelpers::approx_equal(value, top_value)) {
            ++top_count;
        }
    }
    // Also keeps the division below away from a zero top when no bucket qualified.
    if (top != landed || top_count != 1 || top_value <= 0.0) {
        return;
    }
    // Scores 10, 30 and 20 with a landing on the 30 give 60 / 30 = 2, which lifts that score to
    // the full sum of 60.
    const double factor = sum / top_value;
    // The factor is 1 when the landed bucket is the only positive one; there is nothing to absorb
    // or show.
    if (RuleHelpers::approx_equal(factor, 1.0)) {
        return;
    }
    const ItemRef relic = ctx.owner ? ctx.owner->item : nullptr;
    ctx.settlement().multiply_bucket_extra(factor, relic, RuleHelpers::ball_item(ctx));
    ctx.settlement().add_animation_term(factor, eng::joined_text({"x", format_number(factor)}),
                                        landed->get_score_feedback_position(), "multiplier", "normal", relic);
}

eng::Array UniqueTopBucketAbsorbOthers::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return {};
}

}  // namespace game
