/*
 * When a ball that may refire lands in a bucket, this looks through the board's pegs in slot order
 * for one with an imperishable charge, then commits two commands: one that spends the charge and
 * one that refires the ball. If no peg qualifies, nothing is committed and the landing goes on
 * unchanged.
 */
#include "game/rules/echo/refire_on_bucket_if_any_peg_imperishable.h"

#include <algorithm>

#include "game/actions/commands/consume_imperishable_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/echo/echo_refire.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void RefireOnBucketIfAnyPegImperishable::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("feedback_text", &feedback_text);
}

void RefireOnBucketIfAnyPegImperishable::setup_rules(RuleRegistry& registry, Item* owner,
                                                     int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG,
                      &RefireOnBucketIfAnyPegImperishable::on_bucket_land);
}

void RefireOnBucketIfAnyPegImperishable::on_bucket_land(RuleContext& ctx) {
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    // Asked before the search, so no charge is spent on a ball that may not refire.
    if (!ball || !EchoRefire::may_refire(ctx, ball.get())) {
        return;
    }
    std::vector<PegActor*> pegs = ctx.board_peg_nodes();
    // The order decides which peg pays. Null pegs sort as slot 0 so the comparison never
    // dereferences them, and the stable sort keeps pegs with equal slots in the order the board
    // gave them: slots 5, 2, 0 are tried as 0, 2, 5.
    std::stable_sort(pegs.begin(), pegs.end(), [](const PegActor* a, const PegActor* b) {
        return (a != nullptr ? a->slot_index() : 0) < (b != nullptr ? b->slot_index() : 0);
    });
    PegActor* holder = nullptr;
    for (PegActor* peg : pegs) {
        std::shared_ptr<PegItem> item = peg != nullptr ? peg->peg_item() : nullptr;
        // Null pegs left in by the sort have a null item here, which ends the test before the peg
        // is used.
        if (item && !peg->is_board_empty_slot() && item->has_imperishable_charges()) {
            holder = peg;
            break;
        }
    }
    if (holder == nullptr) {
        return;
    }
    // The charge goes at the landing's commit, where its peg is redrawn and shows its shield.
    auto spend = ConsumeImperishableCommand::make(holder->peg_item(), ctx.source_for_owner());
    spend->feedback_position = holder->get_global_position();
    ctx.commit_command(spend);
    EchoRefire::commit_refire(ctx, ball, RuleHelpers::landed_feedback_position(ctx),
                              FeedbackText::text(feedback_text));
}

}  // namespace game
