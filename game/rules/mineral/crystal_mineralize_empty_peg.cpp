/*
 * Lets a ball turn an empty peg into a mineral at the cost of the ball itself. on_peg_hit checks
 * the peg, makes and levels the mineral, scores the hit, swaps the peg's item, then commits the
 * ball's destruction and shows feedback. Each check that can fail comes before the first lasting
 * effect, so a hit that yields no mineral costs nothing.
 */
#include "game/rules/mineral/crystal_mineralize_empty_peg.h"

#include <algorithm>

#include "engine/core/rng.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/mineral/mineral_rule_support.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void CrystalMineralizeEmptyPeg::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers", &hit_score_layers);
    tunables.add("min_level", &min_level);
    tunables.add("max_level", &max_level);
    tunables.add("mineral_templates", &mineral_templates);
    tunables.add("first_discovery_order", &first_discovery_order);
    tunables.add("feedback_text", &feedback_text);
}

void CrystalMineralizeEmptyPeg::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL, &CrystalMineralizeEmptyPeg::on_peg_hit);
}

void CrystalMineralizeEmptyPeg::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    PegActor* peg = MineralRuleSupport::hit_peg_node(ctx);
    const std::shared_ptr<PegItem> hit_item = peg != nullptr ? peg->peg_item() : nullptr;
    // The catalogue id must match exactly; a peg that already became a mineral no longer matches,
    // so a later ball passes it by.
    if (!hit_item || hit_item->catalog_id != EMPTY_PEG_CATALOG_ID) {
        return;
    }
    std::shared_ptr<PegItem> mineral =
        MineralRuleSupport::make_mineral(ctx, mineral_templates, first_discovery_order);
    if (!mineral) {
        return;
    }
    // With a run state the roll is weighted by luck, high being good. Without one it is a plain
    // roll whose upper bound is lifted to at least min_level: 3 and 1 would give the range 3 to 3.
    mineral->level =
        ctx.run_state != nullptr
            ? RunState::roll_int_with_luck(min_level, max_level, RunState::LuckDirection::HIGH_ROLL_GOOD,
                                           ctx.run_state->luck)
            : eng::Rng::global().randi_range(min_level, std::max(min_level, max_level));
    mineral->health = 0.0;
    if (const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx)) {
        const double factor =
            _hit_score_ball_score_factor(ctx, static_cast<double>(hit_score_layers), ball.get());
        _add_hit_score_from_ball_base(&ctx, ball, factor, ctx.owner ? ctx.owner->item : nullptr, ball);
    }
    // Position and level are taken before the transform, so the effects below show the spot and
    // the rolled level whatever the swap does to the peg.
    const eng::Vector2 position = peg->get_global_position();
    const int64_t level = mineral->level;
    // A second owning pointer keeps the mineral alive until emit_converge has used it.
    const std::shared_ptr<PegItem> made = mineral;
    MineralRuleSupport::transform_permanently(ctx, peg, mineral);
    // The ball is destroyed only if it still has a node; the mineral stays either way.
    if (BallActor* ball_node = RuleHelpers::ball_node(ctx)) {
        auto command = DestroyBallCommand::make(ball_node, DestroyKind::PERM, ctx.source_for_owner());
        command->source_kind = DestroyEvent::Source::BALL_SELF;
        command->source_ball = ball_node;
        command->source_peg = peg;
        ctx.commit_command(command);
    }
    MineralRuleSupport::emit_converge(ctx, position, made.get());
    RuleHelpers::show_text(
        ctx,
        FeedbackText::text(FeedbackText::WITH_LEVEL,
                           {eng::Variant(FeedbackText::text(feedback_text)), eng::Variant(level)}),
        position);
}

eng::Array CrystalMineralizeEmptyPeg::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(
        format_number(_hit_score_ball_score_factor(context, static_cast<double>(hit_score_layers))))};
}

}  // namespace game
