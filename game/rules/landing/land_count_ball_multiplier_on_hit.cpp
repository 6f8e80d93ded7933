/*
 * Counts bucket landings in the owning peg's rule state and pays that count out as ball multiplier
 * when the peg is hit. The landing handler only writes the count; the hit handler and the badges
 * only read it, so a hit is paid for the landings counted before it. Rule text and landing handler
 * take their layer count from the same helper, so the number shown is the number added.
 */
#include "game/rules/landing/land_count_ball_multiplier_on_hit.h"

#include <cmath>
#include <utility>

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void LandCountBallMultiplierOnHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("layers_per_land", &layers_per_land);
    tunables.add("multiplier_per_land", &multiplier_per_land);
}

void LandCountBallMultiplierOnHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // The two bindings differ in role: the count one runs as a board peg on a bucket landing, the
    // hit one only as the peg that was hit. Their suffixes keep the two ids distinct.
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".count",
                      ActionType::BUCKET_LAND, ActionPhase::MODIFY, ActionRole::BOARD_PEG,
                      &LandCountBallMultiplierOnHit::on_bucket_land);
    RuleHelpers::bind<&LandCountBallMultiplierOnHit::on_peg_hit>(
        registry, owner, this, rule_index, std::string(BINDING_ID) + ".hit", ActionType::PEG_HIT,
        ActionPhase::MODIFY, ActionRole::TARGET_PEG);
}

int64_t LandCountBallMultiplierOnHit::_layers(RuleContextView view) const {
    const double layers =
        resolve_rule_real(view, VALUE_LAYERS_PER_LAND, static_cast<double>(layers_per_land));
    // Rounds to the nearest whole layer before the x-effect step, so a resolved 1.4 goes in as 1
    // and 1.5 as 2.
    return _x_effect_layers(view, static_cast<double>(std::llround(layers)));
}

void LandCountBallMultiplierOnHit::on_bucket_land(RuleContext& ctx) {
    ctx.bump_owner_state(STATE_LAND_COUNT, _layers(ctx));
}

void LandCountBallMultiplierOnHit::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    // Until the first landing there is nothing to add, and the ball is not asked for. The count
    // is read in place under its text key, as get_owner_state finds it, without a copy.
    const eng::Variant* held = ctx.owner_state().lookup(STATE_LAND_COUNT);
    const int64_t count = held != nullptr ? held->as_int() : 0;
    if (count <= 0) {
        return;
    }
    std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    // With 3 counted layers at 0.05 each the bonus is 0.15, added flat to the ball's "multiplier"
    // stat.
    const double bonus =
        static_cast<double>(count) * resolve_rule_real(ctx, VALUE_MULTIPLIER_PER_LAND, multiplier_per_land);
    // The ball pointer is moved into the command, so `ball` must not be used after this line.
    ctx.commit_command(ModifyValueCommand::make_stat(std::move(ball), "multiplier", "flat_add", bonus,
                                                     MODIFIER_KEY, "launch", ctx.source_for_owner()));
    // Display only: without a ball node the bonus above still stands. The popup shows the whole
    // factor, 1.15 for a bonus of 0.15.
    if (BallActor* node = RuleHelpers::ball_node(ctx)) {
        RuleHelpers::show_multiplier(ctx, 1.0 + bonus, node->get_global_position());
    }
}

std::vector<RuleStateBadgeRef> LandCountBallMultiplierOnHit::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    // A count never written reads as 0, so the badges also appear before the first landing.
    const int64_t count = context.get_state(STATE_LAND_COUNT, int64_t{0}).as_int();
    const double per_land = resolve_rule_real(&context, VALUE_MULTIPLIER_PER_LAND, multiplier_per_land);
    return {RuleStateBadge::make(RuleStateBadge::StatKey::STACKS, eng::Variant(count)),
            RuleStateBadge::make(RuleStateBadge::StatKey::BONUS_MULT,
                                 eng::Variant(format_number(static_cast<double>(count) * per_land)))};
}

eng::Array LandCountBallMultiplierOnHit::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_layers(context)),
                      eng::Variant(format_number(
                          resolve_rule_real(context, VALUE_MULTIPLIER_PER_LAND, multiplier_per_land)))};
}

}  // namespace game
