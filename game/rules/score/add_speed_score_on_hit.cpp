#include "game/rules/score/add_speed_score_on_hit.h"

#include <utility>

#include "engine/core/translation.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/itemtext/feedback_text.h"
#include "game/itemtext/item_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AddSpeedScoreOnHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("speed_score_layers", &speed_score_layers);
    tunables.add("feedback_text", &feedback_text);
}

void AddSpeedScoreOnHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind<&AddSpeedScoreOnHit::on_peg_hit>(registry, owner, this, rule_index, BINDING_ID,
                                                       ActionType::PEG_HIT, ActionPhase::MODIFY,
                                                       ActionRole::TARGET_PEG);
}

void AddSpeedScoreOnHit::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    // One source for both commands: the context hands out the one it keeps for the owner, and
    // queueing the first changes nothing it is made from.
    ActionSourceRef source = ctx.source_for_owner();
    // The ball's last use: handed over, not shared again.
    ctx.commit_command(ModifyValueCommand::make_stat(std::move(ball), "speed_score_layers", "flat_add",
                                                     static_cast<double>(speed_score_layers),
                                                     "speed_score_layers", "launch", source));
    if (BallActor* node = RuleHelpers::ball_node(ctx)) {
        // What RuleHelpers::show_text commits, its parameters written straight into a record let
        // go earlier: every hit on this peg shows it.
        // FeedbackText::text of a key without arguments: the translation as it is, taken without
        // a second copy.
        std::string text =
            feedback_text.empty() ? std::string() : eng::Translation::instance().tr(feedback_text);
        const eng::Vector2 position = node->get_global_position();
        if (!text.empty() && !position.is_unset()) {
            EmitVfxCommandRef command =
                EmitVfxCommand::make_in_place("ui.feedback_text", position, std::move(source));
            // Typed: the parameters are made only where they are read.
            command->show_text_of(std::move(text), ItemText::feedback_speed_score_color(), "impact");
            ctx.commit_command(std::move(command));
        }
    }
}

eng::Array AddSpeedScoreOnHit::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(speed_score_layers)};
}

}  // namespace game
