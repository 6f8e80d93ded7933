/*
 * Counts valid hits on the star peg and, when the count is full, charges the ball that made the
 * last one, so that its next bucket landing is multiplied. Two values in the owner state carry
 * this: a progress counter shared by all balls, and a dictionary of charged balls keyed by item
 * id. The peg hit fills them, the bucket landing spends a charge, and the round start drops
 * charges whose ball can't use them.
 */
#include "game/rules/space/star_bucket_multiplier_charge.h"

#include <algorithm>
#include <cmath>

#include "game/actions/board/run_catalog.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/run_state.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void StarBucketMultiplierCharge::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_per_charge", &hits_per_charge);
    tunables.add("bucket_multiplier", &bucket_multiplier);
}

void StarBucketMultiplierCharge::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, HIT_BINDING_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG, &StarBucketMultiplierCharge::on_peg_hit);
    // The landing and round start handlers listen as a peg on the board, since neither action is a
    // hit on the star itself.
    RuleHelpers::bind(registry, owner, this, rule_index, BUCKET_BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG,
                      &StarBucketMultiplierCharge::on_bucket_land);
    RuleHelpers::bind(registry, owner, this, rule_index, ROUND_START_BINDING_ID, ActionType::ROUND_START,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG,
                      &StarBucketMultiplierCharge::on_round_start);
}

// The handler, the badge and the card text all take the hit count from here, so the number shown
// is resolved the same way as the one that triggers a charge.
int64_t StarBucketMultiplierCharge::_hits(RuleContextView context) const {
    return RuleHelpers::resolved_count(*this, context, VALUE_HITS_PER_CHARGE, hits_per_charge);
}

double StarBucketMultiplierCharge::_multiplier(RuleContextView context) const {
    return resolve_rule_real(context, VALUE_BUCKET_MULTIPLIER, bucket_multiplier);
}

// A missing or wrongly typed value reads as an empty dictionary. Callers that change the result
// write it back with set_owner_state.
eng::Dictionary StarBucketMultiplierCharge::_charged(RuleContext& ctx) {
    const eng::Variant stored = ctx.get_owner_state(STATE_CHARGED);
    return stored.is_dictionary() ? stored.as_dictionary() : eng::Dictionary{};
}

void StarBucketMultiplierCharge::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const std::shared_ptr<BallItem> ball_item = RuleHelpers::ball_item(ctx);
    if (!ball_item) {
        return;
    }
    int64_t progress = ctx.get_owner_state(STATE_PROGRESS, int64_t{0}).as_int() + 1;
    // With five hits per charge, hits one to four store 1 to 4, and the fifth charges its ball and
    // stores 0. The >= also covers a count that has dropped since: progress 4 with a new limit of
    // 3 charges on the next hit.
    if (progress >= _hits(ctx)) {
        progress = 0;
        eng::Dictionary charged = _charged(ctx);
        // Keyed by id, so charging a ball that is already charged leaves a single charge, not two.
        charged[ball_item->id()] = true;
        ctx.set_owner_state(STATE_CHARGED, charged);
        if (BallActor* ball = RuleHelpers::ball_node(ctx)) {
            RuleHelpers::show_text(ctx,
                                   FeedbackText::text(FeedbackText::NEXT_BUCKET,
                                                      {eng::Variant(format_number(_multiplier(ctx)))}),
                                   ball->get_global_position());
        }
    }
    ctx.set_owner_state(STATE_PROGRESS, progress);
}

void StarBucketMultiplierCharge::on_bucket_land(RuleContext& ctx) {
    const ItemRef ball_item = RuleHelpers::landing_ball_item(ctx);
    if (!ball_item) {
        return;
    }
    eng::Dictionary charged = _charged(ctx);
    if (!charged.has(ball_item->id())) {
        return;
    }
    // The multiplier is resolved at landing, so it can differ from the one shown when the ball was
    // charged.
    ctx.settlement().multiply_bucket_extra(_multiplier(ctx), ctx.owner ? ctx.owner->item : nullptr,
                                           ball_item);
    // Removing the entry makes the charge good for one landing; left in place, it would multiply
    // every later one too.
    charged.erase(ball_item->id());
    ctx.set_owner_state(STATE_CHARGED, charged);
}

void StarBucketMultiplierCharge::on_round_start(RuleContext& ctx) {
    // Only an owned ball of the run can land again; any other charge would stay in the save for
    // good.
    RunCatalog* runtime = RuleHelpers::catalog(ctx);
    const auto owned_ball = [&](const std::string& id) {
        ItemRef item = runtime != nullptr ? runtime->find_item_by_id(id) : nullptr;
        // The run's item pool is searched when there is no catalog or the catalog does not find
        // the id, so a ball known only to the pool keeps its charge.
        if (!item && ctx.run_state != nullptr) {
            for (const ItemRef& pooled : ctx.run_state->item_pool) {
                if (pooled && pooled->id() == id) {
                    item = pooled;
                    break;
                }
            }
        }
        const auto ball = std::dynamic_pointer_cast<BallItem>(item);
        // Temporary balls count as not owned, and an id that belongs to another kind of item fails
        // the cast.
        return ball != nullptr && !ball->temp;
    };
    const eng::Dictionary charged = _charged(ctx);
    eng::Dictionary kept;
    for (const auto& [key, value] : charged) {
        if (owned_ball(key.as_string())) {
            kept[key] = value;
        }
    }
    // The kept entries are a subset of the old ones, so equal sizes mean nothing was dropped and
    // the write can be skipped. A state that is not yet a dictionary is written anyway, which
    // leaves a valid empty one. The progress counter is not touched and carries over between
    // rounds.
    if (kept.size() != charged.size() || !ctx.get_owner_state(STATE_CHARGED).is_dictionary()) {
        ctx.set_owner_state(STATE_CHARGED, kept);
    }
}

std::vector<RuleStateBadgeRef> StarBucketMultiplierCharge::get_state_badges(RuleTextContext& context) {
    return RuleHelpers::progress_badge(context, STATE_PROGRESS, eng::Variant(_hits(&context)));
}

eng::Array StarBucketMultiplierCharge::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_hits(context)), eng::Variant(format_number(_multiplier(context)))};
}

}  // namespace game
