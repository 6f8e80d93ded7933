/*
 * Rewards a hit on the owning peg when the hitting ball meets a configured condition. The
 * condition and the target are kept as text and turned into enum values on each use. A matching
 * hit then either records score for that hit alone or commits a "run" modifier on the ball or on
 * the owner's item, and may show a floating text. The rule text goes through the same two
 * conversions, so its wording follows the branch a hit would take.
 */
#include "game/rules/score/conditional_self_growth.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/text_filler.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/peg_actor.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void ConditionalSelfGrowth::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("condition", &condition);
    // Read only when the condition is BALL_HAS_TAG, as the catalog id below is read only for
    // BALL_CATALOG_ID_EQUALS; the other conditions ignore both.
    tunables.add("condition_tag", &condition_tag);
    tunables.add("condition_catalog_id", &condition_catalog_id);
    tunables.add("target", &target);
    tunables.add("amount", &amount);
    tunables.add("feedback_text", &feedback_text);
}

void ConditionalSelfGrowth::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // Bound to the peg being hit, so the owner in the handler is that peg and the ball has to be
    // taken from the context.
    RuleHelpers::bind<&ConditionalSelfGrowth::on_peg_hit>(registry, owner, this, rule_index, BINDING_ID,
                                                          ActionType::PEG_HIT, ActionPhase::MODIFY,
                                                          ActionRole::TARGET_PEG);
}

// The match is exact and case-sensitive. A name not listed here, such as "always" in lower case,
// falls through to BALL_IS_STANDARD, so a new condition needs its own branch before the last
// return.
ConditionalSelfGrowth::Condition ConditionalSelfGrowth::condition_kind() const {
    // Compared as views, length first: every hit on the peg asks, and most names differ in length.
    const std::string_view name = condition;
    if (name == "ALWAYS") {
        return Condition::ALWAYS;
    }
    if (name == "BALL_IS_TEMP") {
        return Condition::BALL_IS_TEMP;
    }
    if (name == "BALL_HAS_TAG") {
        return Condition::BALL_HAS_TAG;
    }
    if (name == "BALL_CATALOG_ID_EQUALS") {
        return Condition::BALL_CATALOG_ID_EQUALS;
    }
    return Condition::BALL_IS_STANDARD;
}

// SCORE_VALUE has no branch of its own: it is the answer for its own name and for every unknown
// one.
ConditionalSelfGrowth::Target ConditionalSelfGrowth::target_kind() const {
    // As the condition: compared as views, length first.
    const std::string_view name = target;
    if (name == "MULTIPLIER_VALUE") {
        return Target::MULTIPLIER_VALUE;
    }
    if (name == "SHOP_COST") {
        return Target::SHOP_COST;
    }
    if (name == "BALL_SCORE_VALUE") {
        return Target::BALL_SCORE_VALUE;
    }
    return Target::SCORE_VALUE;
}

std::optional<Item::Tag> ConditionalSelfGrowth::_tag() const {
    std::string lower = condition_tag;
    // Lowercased in a copy, so the tunable keeps its spelling for the rule text. The lambda takes
    // an unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Item::tag_from_text(lower);
}

bool ConditionalSelfGrowth::matches(const BallItem* ball) const {
    // Tested before the condition, so even ALWAYS needs a ball. The handler relies on this: once a
    // match is given, it uses the ball without another null test.
    if (ball == nullptr) {
        return false;
    }
    switch (condition_kind()) {
        case Condition::ALWAYS:
            return true;
        case Condition::BALL_IS_STANDARD:
            return std::string_view(ball->catalog_id) == STANDARD_BALL_ID;
        case Condition::BALL_IS_TEMP:
            return ball->temp;
        case Condition::BALL_HAS_TAG: {
            const std::optional<Item::Tag> tag = _tag();
            // A tag text that names no tag matches no ball, rather than every ball.
            return tag && ball->has_tag(*tag);
        }
        case Condition::BALL_CATALOG_ID_EQUALS:
            return ball->catalog_id == condition_catalog_id;
    }
    // Not reached with the five values condition_kind returns; it gives the function a result
    // after a switch without a default.
    return false;
}

void ConditionalSelfGrowth::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    // Both read in place, not shared: the ball is the context's kept answer, and nothing below
    // asks the context for it again before its last use; the owner is the running participant.
    std::shared_ptr<BallItem> spare;
    const std::shared_ptr<BallItem>& ball = RuleHelpers::ball_item(ctx, spare);
    if (!matches(ball.get())) {
        return;
    }
    // A lasting empty reference for `owner` to bind to when the context has none, so the code
    // below can test it like any other.
    static const ItemRef no_owner;
    const ItemRef& owner = ctx.owner ? ctx.owner->item : no_owner;
    const Target kind = target_kind();
    // This is the one target that leaves no modifier behind: the amount counts for this hit, and
    // the next matching hit records it again.
    if (kind == Target::SCORE_VALUE) {
        // Recorded, not added: nothing keeps the entry, and a record keeps the hit's score
        // counted as it is written, where an entry makes the settlement compile its whole trace.
        ctx.settlement().record_hit_score(amount, owner, ItemRef(ball));
    } else if (kind == Target::BALL_SCORE_VALUE) {
        // The ball receives the growth while the source stays the owner. Each matching hit commits
        // another flat_add, so three hits with an amount of 5 commit 15 in total.
        ctx.commit_command(ModifyValueCommand::make_stat(ball, "score", "flat_add", amount,
                                                         "conditional_self_growth_ball_score", "run",
                                                         ctx.source_for_owner()));
    } else if (owner) {
        // Only MULTIPLIER_VALUE and SHOP_COST are left here, so one flag picks both the stat and
        // its modifier name; a further target would need more than this flag. Both change the
        // owner's item, not the ball.
        const bool multiplier = kind == Target::MULTIPLIER_VALUE;
        ctx.commit_command(ModifyValueCommand::make_stat(
            owner, multiplier ? "multiplier" : "shop_cost", "flat_add", amount,
            multiplier ? "conditional_self_growth_multiplier" : "conditional_self_growth_shop_cost", "run",
            ctx.source_for_owner()));
    }
    // RuleHelpers::show_text shows nothing for an empty text, whatever the position: a growth
    // without feedback reads no position.
    const std::string text = FeedbackText::text(feedback_text);
    if (text.empty()) {
        return;
    }
    // Stays unset when neither branch below finds a node to read a position from.
    eng::Vector2 position = eng::Vector2::unset();
    const BallActor* ball_node = RuleHelpers::ball_node(ctx);
    const PegActor* peg = RuleHelpers::owner_peg_node(ctx);
    // The text appears over whatever grew: the ball for its own score, else the peg. A ball target
    // whose node is gone falls back to the peg's position.
    if (kind == Target::BALL_SCORE_VALUE && ball_node != nullptr) {
        position = ball_node->get_global_position();
    } else if (peg != nullptr) {
        position = peg->get_global_position();
    }
    RuleHelpers::show_text(ctx, text, position);
}

std::string ConditionalSelfGrowth::_text_key(RuleTextContext* /*context*/) const {
    switch (target_kind()) {
        case Target::SCORE_VALUE:
            return "rule.conditional_self_growth.score_value";
        case Target::BALL_SCORE_VALUE:
            return "rule.conditional_self_growth.ball_score_value";
        // MULTIPLIER_VALUE and SHOP_COST share one sentence, which takes the field name as an
        // extra argument. The keys chosen here and the argument lists in `_text_args` have to
        // change together.
        default:
            return "rule.conditional_self_growth";
    }
}

eng::Array ConditionalSelfGrowth::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    std::string condition_text;
    switch (condition_kind()) {
        case Condition::ALWAYS:
            condition_text = _tr_rule("rule.condition.always");
            break;
        case Condition::BALL_IS_STANDARD:
            // The catalog id doubles as the translation key of the ball's name, here and for
            // BALL_CATALOG_ID_EQUALS.
            condition_text = eng::fill_text(_tr_rule("rule.condition.standard"),
                                            {eng::Variant(_tr_rule(STANDARD_BALL_ID))});
            break;
        case Condition::BALL_IS_TEMP:
            condition_text = _tr_rule("rule.condition.temp");
            break;
        case Condition::BALL_HAS_TAG: {
            const std::optional<Item::Tag> tag = _tag();
            // An unknown tag is shown as it was typed, although such a condition never matches.
            condition_text = eng::fill_text(_tr_rule("rule.condition.tag"),
                                            {eng::Variant(tag ? _tag_display_name(*tag) : condition_tag)});
            break;
        }
        case Condition::BALL_CATALOG_ID_EQUALS:
            condition_text = eng::fill_text(_tr_rule("rule.condition.name"),
                                            {eng::Variant(_tr_rule(condition_catalog_id))});
            break;
    }
    const Target kind = target_kind();
    // The two score targets have the field in their own sentence, so they take two arguments where
    // the shared sentence takes three.
    if (kind == Target::SCORE_VALUE || kind == Target::BALL_SCORE_VALUE) {
        return eng::Array{eng::Variant(condition_text), eng::Variant(format_number(amount))};
    }
    const char* field = kind == Target::MULTIPLIER_VALUE ? "rule.field.multiplier" : "rule.field.shop_cost";
    return eng::Array{eng::Variant(condition_text), eng::Variant(_tr_rule(field)),
                      eng::Variant(format_number(amount))};
}

}  // namespace game
