/*
 * A valid peg hit by the owning ball becomes a blast centred on the hit peg, not on the ball. The
 * handler commits a pause, a visual effect, one destroy command per peg in range and finally one
 * for the ball itself. The two kinds differ: pegs go with ROUND, the ball with TEMP.
 */
#include "game/rules/destroy/area_destroy_on_first_hit.h"

#include "game/actions/board/board_fields.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/destroy_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/ball_motion.h"
#include "game/rules/support/board_peg_scan.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AreaDestroyOnFirstHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("radius", &radius);
    tunables.add("feedback_text", &feedback_text);
    tunables.add("destroy_feedback_text", &destroy_feedback_text);
    tunables.add("pause_seconds", &pause_seconds);
}

void AreaDestroyOnFirstHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::SOURCE_BALL, &AreaDestroyOnFirstHit::on_peg_hit);
}

void AreaDestroyOnFirstHit::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    PegActor* hit_peg = hit ? hit->peg.get() : nullptr;
    // Without a hit peg there is no centre, and without board fields no board to search.
    if (hit_peg == nullptr || RuleHelpers::fields(ctx) == nullptr) {
        return;
    }
    BallActor* ball = RuleHelpers::ball_node(ctx);
    BallMotion::commit_pause(ctx, ball, pause_seconds);
    // Held by value, so the text after the loop does not depend on the hit peg, which may itself
    // be among the targets.
    const eng::Vector2 centre = hit_peg->get_global_position();
    ctx.commit_command(EmitVfxCommand::make("ball.bomb_explosion", centre,
                                            eng::Dictionary{{"radius", radius}}, ctx.source_for_owner()));
    int64_t targets = 0;
    for (PegActor* peg : BoardPegScan::reachable_pegs(ctx)) {
        // Comparing squares avoids a root, and the edge counts as inside. At radius 120 the limit
        // is 14400: an offset of (72, 96) gives exactly 14400 and is destroyed, while (100, 70)
        // gives 14900 and is skipped.
        if ((peg->get_global_position() - centre).length_squared() > radius * radius) {
            continue;
        }
        auto destroy = DestroyPegCommand::make(peg, DestroyKind::ROUND, ctx.source_for_owner());
        destroy->source_kind = PegDestroyEvent::Source::BALL;
        destroy->source_ball = ball;
        destroy->source_peg = hit_peg;
        // Each peg stays silent because one text at the centre speaks for the whole blast.
        destroy->show_feedback = false;
        ctx.commit_command(destroy);
        ++targets;
    }
    // This counts the commands committed, not the pegs that really went.
    if (targets > 0) {
        RuleHelpers::show_text(ctx, FeedbackText::text(feedback_text), centre);
    }
    if (ball != nullptr) {
        auto end = DestroyBallCommand::make(ball, DestroyKind::TEMP, ctx.source_for_owner());
        end->feedback_text = FeedbackText::text(destroy_feedback_text);
        end->source_kind = DestroyEvent::Source::BALL_SELF;
        end->source_ball = ball;
        ctx.commit_command(end);
    }
}

}  // namespace game
