/*
 * Exercises the base item rule from two sides: how it words itself for the player and how it works
 * out hit score. The text tests go from a key, note or definition through templates and markup to
 * plain or rich output. The value tests build an action, bind a rule to one of its targets, call
 * the rule's helpers and read the result back from the settlement's trace. Binding comes before
 * those calls, and a new action stands for a new hit, because stats and peg shares are kept for
 * the length of one action.
 */
#include "game/items/item_rule.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/rule_definition.h"
#include "game/items/rules/rule_markup.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/run_state.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier_registry.h"
#include "game/itemtext/item_text.h"
#include "game/rules/support/rule_loadout_helper.h"
#include "tests/support/resolver_fake_board.h"
#include "tests/support/rules_fixtures.h"

namespace {

using game::ItemRule;

TEST(ItemRuleFormat, NumbersAndPercents) {
    struct Case {
        double value;
        const char* text;
    };
    // Numbers are rounded to two decimals and trailing zeros are dropped: 1.999999 becomes 2.00
    // and so "2", while 0.333333 becomes "0.33".
    for (const Case& c : std::vector<Case>{{3.0, "3"},
                                           {2.5, "2.5"},
                                           {1.25, "1.25"},
                                           {-2.0, "-2"},
                                           {1.999999, "2"},
                                           {1.26, "1.26"},
                                           {0.333333, "0.33"}}) {
        EXPECT_EQ(ItemRule::format_number(c.value), c.text) << c.value;
    }
    // Halves round away from zero on both sides: 0.125 is 12.5 percent and gives 13, and -0.125
    // gives -13 rather than -12.
    EXPECT_EQ(ItemRule::whole_percent(0.25), 25);
    EXPECT_EQ(ItemRule::whole_percent(0.125), 13);
    EXPECT_EQ(ItemRule::whole_percent(-0.125), -13);
}

TEST(ItemRuleText, TextKeyFallsBackToTheMissingTemplateThenTheKey) {
    test::RulesScopedTexts texts;
    auto rule = std::make_shared<test::RulesTextRule>();
    rule->text_key = "rule.gain";
    // With neither a template for the key nor the missing-detail template, the bare key is the
    // text, so a gap in the content shows up instead of an empty line.
    EXPECT_EQ(rule->render_description(nullptr), "rule.gain");
    texts.add("rule.missing_detail", "<kw>missing</kw> %s");
    // The missing-detail template takes the key as its argument, and its kw tags are stripped from
    // the plain text.
    EXPECT_EQ(rule->render_description(nullptr), "missing rule.gain");
    // The base rich text renders the plain description, whose markup is already gone; kinds that
    // want colour override it with _format_rich_detail.
    EXPECT_EQ(rule->render_rich_description(nullptr), "missing rule.gain");

    // The blanks before the comma and the full stop are there to be removed: rendering closes up
    // the space before punctuation. Arguments fill %s and %d in order, "2.5" first and then 3.
    texts.add("rule.gain", "Gain <score>%s</score> score , %d times .");
    rule->args = eng::Array{eng::Variant("2.5"), eng::Variant(3)};
    EXPECT_EQ(rule->render_description(nullptr), "Gain 2.5 score, 3 times.");
    // In rich text the score tag becomes bold colour around its argument, while the 3, which
    // stands outside a tag, stays plain.
    EXPECT_EQ(test::RulesTextRule::_format_rich_detail("rule.gain", rule->args),
              "Gain [color=#1559A8][b]2.5[/b][/color] score, 3 times.");
    // A template that looks like a printf format is filled, never formatted.
    texts.add("rule.gain", "%n%s%x %s");
    // One argument meets two %s: the first becomes "a" and the second stays as written, as do %n
    // and %x, so a short argument list is harmless to the output.
    rule->args = eng::Array{eng::Variant("a")};
    EXPECT_EQ(rule->render_description(nullptr), "%na%x %s");

    // The key for a tag's display name is "rule.tag." followed by the tag's text.
    texts.add("rule.tag.gem", "Gem");
    EXPECT_EQ(test::RulesTextRule::_tag_display_name(game::Item::Tag::GEM), "Gem");
}

TEST(ItemRuleText, NoteWinsInPlainTextDefinitionsWinInRichText) {
    test::RulesScopedTexts texts;
    auto rule = std::make_shared<test::RulesTextRule>();
    auto definition = std::make_shared<game::RuleDefinition>();
    definition->action_type = game::ActionType::PEG_HIT;
    definition->phase = game::ActionPhase::MODIFY;
    definition->contribution = std::make_shared<game::RuleContributionDefinition>();
    definition->contribution->kind = "score_modifier";
    definition->contribution->lane = "hit_base_score_add";
    definition->contribution->value = 2.0;
    rule->definitions.push_back(definition);

    // The generated text is saved before the note is set, because afterwards the plain description
    // returns the note and the generated text could no longer be read this way.
    const std::string plain = rule->render_description(nullptr);
    EXPECT_FALSE(plain.empty());
    rule->note = "A fixed note.";
    EXPECT_EQ(rule->render_description(nullptr), "A fixed note.");
    // The rich text passes over the note: it equals the markup of the text generated from the
    // definition.
    EXPECT_EQ(rule->render_rich_description(nullptr), game::RuleMarkup::format_rule_rich(plain));
}

TEST(ItemRuleValues, HitScoreLayersFollowTheRunsModifiers) {
    game::RunState run;
    auto item = test::rules_item("ball_1");
    auto rule = std::make_shared<test::RulesTextRule>();
    auto context = game::RuleTextContext::make(item.get(), rule, 0, &run);

    // The factor is a tenth for each layer: 2 layers give 0.2. A base of 0.5 is raised to the
    // minimum of 1 layer and so gives 0.1.
    EXPECT_DOUBLE_EQ(rule->_hit_score_ball_score_factor(context.get(), 2.0), 0.2);
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers(context.get(), 0.5), 1.0);
    EXPECT_DOUBLE_EQ(rule->_hit_score_ball_score_factor(context.get(), 0.5), 0.1);

    // With no item and no rule named, the modifier applies to any item and rule that reads
    // "x_effect". The context was made earlier but sees it, since the run is read at the time of
    // the call: 2 doubled is 4.
    run.ensure_rule_value_store().add_modifier("double_x", nullptr, nullptr, "x_effect", "multiply", 2.0);
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers(context.get(), 2.0), 4.0);
    // Without any context the base comes back unchanged.
    EXPECT_EQ(rule->resolve_rule_value({}, "x_effect", eng::Variant(2.0)).as_float(), 2.0);
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers({}, 2.0), 2.0);
}

// In an action, layers whose item and run carry nothing that changes them are not read through
// the stat resolver; a modifier added between two hits (on the item, run-wide, or on the run's rule
// values) counts from the next hit on.
TEST(ItemRuleValues, HitScoreLayersInAnActionFollowModifiersAddedBetweenHits) {
    game::RunState run;
    game::StatModifierRegistry registry;
    auto peg = test::rules_item<game::PegItem>("peg_1");
    peg->get_stat_value(game::StatKey::HIT_SCORE_LAYERS);  // the block stands, as on a board
    auto rule = std::make_shared<test::RulesTextRule>();
    // Builds a fresh action for each hit, all pointing at the same run and registry. These are raw
    // pointers, so both objects are declared first and outlive the actions.
    const auto hit = [&] {
        auto action = std::make_unique<test::RulesActionFixture>(
            "peg_hit", std::vector<game::ActionTargetRef>{game::ActionTarget::from_item("target_peg", peg)});
        action->ctx.run_state = &run;
        action->frame->stat_registry = &registry;
        action->bind(0, rule, 0);
        return action;
    };
    auto first = hit();
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers(&first->ctx, 2.0), 2.0);
    // Without a modifier the layers are the base's whole part, at least 1.
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions are cut off, not rounded: 2.5 gives 2. Anything below 1 is raised to 1, and NaN
    // and both infinities also end at 1, so a positive infinity does not become a huge number of
    // layers.
    for (const auto& [base, layers] :
         std::vector<std::pair<double, double>>{{3.0, 3.0},
                                                {2.5, 2.0},
                                                {0.0, 1.0},
                                                {-0.0, 1.0},
                                                {-3.0, 1.0},
                                                {-2.5, 1.0},
                                                {inf, 1.0},
                                                {-inf, 1.0},
                                                {std::numeric_limits<double>::quiet_NaN(), 1.0}}) {
        EXPECT_DOUBLE_EQ(rule->_hit_score_layers(&first->ctx, base), layers) << "base " << base;
    }

    // The peg's own flat bonus joins the base: 2 + 3 = 5.
    peg->add_stat_flat(game::StatId::HIT_SCORE_LAYERS, 3.0, "own_layers");
    auto second = hit();
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers(&second->ctx, 2.0), 5.0) << "the item's own";

    // A run-wide modifier lives in the registry, not on the peg, and adds to the peg's own: 2 + 3
    // + 1 = 6.
    registry.increment_global_modifier("run_layers", game::StatId::HIT_SCORE_LAYERS, "flat_add", 1.0);
    auto third = hit();
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers(&third->ctx, 2.0), 6.0) << "and the run's";

    // The order of the steps shows here: the rule value scales the base first and the stat bonuses
    // are added after, 2 × 2 + 3 + 1 = 8. Doubling the sum instead would give 12.
    run.ensure_rule_value_store().add_modifier("double_x", nullptr, nullptr, "x_effect", "multiply", 2.0);
    auto fourth = hit();
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers(&fourth->ctx, 2.0), 8.0) << "and its rule values";
}

TEST(ItemRuleValues, BallBaseHitScoreIsAddedOnlyWhenPositiveAndReadOncePerAction) {
    auto ball = test::rules_item<game::BallItem>("ball_1");
    auto peg = test::rules_item<game::PegItem>("peg_1");
    test::RulesActionFixture action{"peg_hit",
                                    {game::ActionTarget::from_item("target_peg", peg),
                                     game::ActionTarget::from_item("source_ball", ball)}};
    auto rule = std::make_shared<test::RulesTextRule>();
    action.bind(0, rule, 0);
    // Without a context or without a ball there is no score to add, and the call returns 0 instead
    // of failing.
    EXPECT_EQ(rule->_add_hit_score_from_ball_base(nullptr, ball, 0.2), 0.0);
    EXPECT_EQ(rule->_add_hit_score_from_ball_base(&action.ctx, nullptr, 0.2), 0.0);

    ball->score_value = 10.0;
    // The ball's 10 × 0.2 = 2 is both returned and recorded as one trace entry, so the caller's
    // number and the settlement agree.
    EXPECT_DOUBLE_EQ(rule->_add_hit_score_from_ball_base(&action.ctx, ball, 0.2, peg, peg), 2.0);
    const auto& entries = action.frame->settlement->trace->entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->lane, "hit_base_score_add");
    EXPECT_DOUBLE_EQ(entries[0]->value, 2.0);
    EXPECT_EQ(entries[0]->source_item, peg);

    // The stat is read once per action: a change inside the same action is not seen.
    ball->score_value = 50.0;
    // What is kept is the ball's stat, not the finished product: the kept 10 × 0.1 gives 1, where
    // a fresh read would give 50 × 0.1 = 5. The factor may thus differ between calls in one
    // action.
    EXPECT_DOUBLE_EQ(rule->_add_hit_score_from_ball_base(&action.ctx, ball, 0.1), 1.0);

    // A new action is needed for the changed stat to be read at all. The negative base then adds
    // nothing, where -5 × 0.2 would have taken a point away, and leaves no entry in the trace.
    test::RulesActionFixture next{"peg_hit", {game::ActionTarget::from_item("source_ball", ball)}};
    next.bind(0, rule, 0);
    ball->score_value = -5.0;
    EXPECT_EQ(rule->_add_hit_score_from_ball_base(&next.ctx, ball, 0.2), 0.0);
    EXPECT_TRUE(next.frame->settlement->trace->entries.empty());
}

TEST(ItemRuleValues, EachPegShareOfTheBallBaseIsCreditedToItsPeg) {
    test::ResolverFakeBoard board;
    // Owns the pegs while the board holds raw pointers to them. When the vector grows it moves the
    // unique_ptrs and not the pegs, so the board's pointers stay valid.
    std::vector<std::unique_ptr<test::ResolverFakePeg>> pegs;
    auto aura_a = std::make_shared<test::RulesAuraRule>(30.0);
    auto aura_b = std::make_shared<test::RulesAuraRule>(10.0);
    auto no_share = std::make_shared<test::RulesTextRule>();  // a rule without the share hook
    auto zero = std::make_shared<test::RulesAuraRule>(0.0);
    // The middle peg carries both cases that yield nothing, a rule without the hook and a share of
    // zero, so it must leave no entry between the two that count.
    const std::vector<std::vector<game::ItemRuleRef>> rule_lists = {{aura_a}, {no_share, zero}, {aura_b}};
    for (size_t i = 0; i < rule_lists.size(); ++i) {
        auto peg = std::make_unique<test::ResolverFakePeg>();
        peg->item = test::rules_item<game::PegItem>("peg_" + std::to_string(i));
        peg->item->rules = rule_lists[i];
        board.peg_container.push_back(peg.get());
        pegs.push_back(std::move(peg));
    }
    pegs.push_back(std::make_unique<test::ResolverFakePeg>());  // an empty slot
    board.peg_container.push_back(pegs.back().get());

    auto ball = test::rules_item<game::BallItem>("ball_1");
    ball->score_value = 0.0;  // no base share; the aura shares still come
    test::RulesActionFixture action{"peg_hit", {game::ActionTarget::from_item("source_ball", ball)}};
    action.ctx.board = &board;
    auto rule = std::make_shared<test::RulesTextRule>();
    action.bind(0, rule, 0);

    // Each share is scaled by the same factor as the ball's base: 30 × 0.5 = 15 and 10 × 0.5 = 5,
    // together 20. The entries follow the order of the pegs on the board.
    EXPECT_DOUBLE_EQ(rule->_add_hit_score_from_ball_base(&action.ctx, ball, 0.5, nullptr, ball), 20.0);
    const auto& entries = action.frame->settlement->trace->entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->source_item, pegs[0]->item);
    EXPECT_DOUBLE_EQ(entries[0]->value, 15.0);
    EXPECT_EQ(entries[1]->source_item, pegs[2]->item);
    EXPECT_DOUBLE_EQ(entries[1]->value, 5.0);

    // The scan runs once per action.
    rule->_add_hit_score_from_ball_base(&action.ctx, ball, 0.5, nullptr, ball);
    // The counter goes up when the rule is asked for its share. Two calls in one action leave it
    // at 1, so the second call used the kept shares.
    EXPECT_EQ(aura_a->asked, 1);

    // The next action scans again and sees the share as it now stands.
    aura_a->bonus = 50.0;
    test::RulesActionFixture next{"peg_hit", {game::ActionTarget::from_item("source_ball", ball)}};
    next.ctx.board = &board;
    next.bind(0, rule, 0);
    // 50 × 0.5 + 10 × 0.5 = 30, so the new share of the first peg is in and the other is
    // unchanged.
    EXPECT_DOUBLE_EQ(rule->_add_hit_score_from_ball_base(&next.ctx, ball, 0.5, nullptr, ball), 30.0);
    EXPECT_EQ(aura_a->asked, 2);

    // Read while the board has no pegs, nothing is kept: pegs standing later in the action count.
    test::ResolverFakeBoard bare;
    test::RulesActionFixture early{"peg_hit", {game::ActionTarget::from_item("source_ball", ball)}};
    early.ctx.board = &bare;
    early.bind(0, rule, 0);
    EXPECT_DOUBLE_EQ(rule->_add_hit_score_from_ball_base(&early.ctx, ball, 0.5, nullptr, ball), 0.0);
    bare.peg_container.push_back(pegs[0].get());
    // Only the first peg stands on this board now, with its raised share: 50 × 0.5 = 25. Had the
    // empty result been kept, this would still be 0.
    EXPECT_DOUBLE_EQ(rule->_add_hit_score_from_ball_base(&early.ctx, ball, 0.5, nullptr, ball), 25.0);

    // The shares are let go with their action: its cache, taken again by a later action, keeps no
    // peg item alive.
    const long held_before = pegs[2]->item.use_count();
    {
        // The block ends the action before the count is compared. Whatever the earlier, still
        // living actions hold is already in the count taken before it, so a difference could come
        // only from this action.
        test::RulesActionFixture brief{"peg_hit", {game::ActionTarget::from_item("source_ball", ball)}};
        brief.ctx.board = &board;
        brief.bind(0, rule, 0);
        rule->_add_hit_score_from_ball_base(&brief.ctx, ball, 0.5, nullptr, ball);
        brief.frame->settlement->reset();
    }
    EXPECT_EQ(pegs[2]->item.use_count(), held_before);

    // The isolated test reads the runtime's equipped balls.
    board.balls_equipped = {ball};
    // The ball is the sole one equipped, which makes it isolated.
    EXPECT_TRUE(game::RuleLoadoutHelper::is_item_isolated(&action.ctx, ball.get()));
    // Without a catalog the answer is no, even though the same single ball is still equipped.
    board.has_catalog = false;
    EXPECT_FALSE(game::RuleLoadoutHelper::is_isolated(&action.ctx));
}

TEST(ItemRuleText, TextContextStateIsTheItemsOwnSlot) {
    auto item = test::rules_item("peg_1");
    // Asking for slot 1 makes the item's state list two slots long, which the size check further
    // down relies on.
    item->ensure_state_slot(1).set("count", 4);
    auto rule = std::make_shared<test::RulesTextRule>();
    auto inside =
        game::RuleTextContext::make(item.get(), rule, 1, nullptr, game::RuleTextContext::Mode::CARD);
    EXPECT_TRUE(inside->is_card_view());
    EXPECT_EQ(inside->get_state("count").as_int(), 4);
    // state() gives access to the item's slot itself and not to a copy, so the write can be read
    // from the item.
    inside->state().set("seen", true);
    EXPECT_TRUE(item->rule_state[1].get("seen").as_bool());

    // Index 5 lies past the item's two slots. Writing is still allowed, but it must not grow the
    // item's list: a text being rendered leaves the item as it was.
    auto outside = game::RuleTextContext::make(item.get(), rule, 5, nullptr);
    outside->state().set("seen", true);
    EXPECT_EQ(item->rule_state.size(), 2u);
    // A key that is not set returns the default passed in.
    EXPECT_EQ(outside->get_state("missing", 9).as_int(), 9);
    EXPECT_EQ(outside->stat_registry(), nullptr);
}

}  // namespace
