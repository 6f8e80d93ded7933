/*
 * Sends gameplay commands through dispatchers from CommandHandlerRegistry and reads their effect
 * from a fake board: its log of calls, shown texts, queued mutations, score and wallet, and the
 * run's items. Flags on the board, set before a commit, choose the path a handler takes, such as
 * queue_world and queue_generation for queueing. Most tests share the fixture's board and
 * dispatcher; two build boards of their own to compare committing with carrying out. Log, texts
 * and flags last until a test resets them, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/actions/action_frame.h"
#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/actions/command_dispatch/command_handler.h"
#include "game/actions/commands/add_cash_command.h"
#include "game/actions/commands/add_imperishable_command.h"
#include "game/actions/commands/add_item_to_bag_command.h"
#include "game/actions/commands/add_regeneration_command.h"
#include "game/actions/commands/add_round_generated_ball_regeneration_command.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/commands/apply_demon_contract_buckets_command.h"
#include "game/actions/commands/command_handler_registry.h"
#include "game/actions/commands/consume_escape_pod_bucket_command.h"
#include "game/actions/commands/consume_imperishable_command.h"
#include "game/actions/commands/consume_imperishable_guard_command.h"
#include "game/actions/commands/consume_marked_bucket_multiplier_command.h"
#include "game/actions/commands/damage_peg_command.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/commands/empty_lowest_positive_buckets_command.h"
#include "game/actions/commands/level_all_gems_command.h"
#include "game/actions/commands/level_minerals_command.h"
#include "game/actions/commands/level_random_gem_command.h"
#include "game/actions/commands/mark_bucket_multiplier_command.h"
#include "game/actions/commands/modify_run_state_command.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/commands/queue_neutron_star_pulse_command.h"
#include "game/actions/commands/queue_relay_chain_command.h"
#include "game/actions/commands/refire_ball_command.h"
#include "game/actions/commands/remove_buckets_from_deck_command.h"
#include "game/actions/commands/remove_item_command.h"
#include "game/actions/commands/set_ball_physics_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/commands/transform_peg_command.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_deck.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "tests/support/log_capture.h"
#include "tests/support/resolver_fake_board.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using game::ActionValue;

// Options for a commit that must act at once where the board's flags would have it queued. The
// tests use it to play the part of the flush, committing again a command that was queued before.
eng::Dictionary immediate() {
    return eng::Dictionary{{"immediate", true}};
}

// Gives each test a new board with the full set of board handlers on it. GoogleTest builds the
// fixture anew per test, so flags and logs don't leak from one test into the next.
class CommandHandlersTest : public ::testing::Test {
protected:
    void SetUp() override { dispatcher = game::CommandHandlerRegistry::make_board_dispatcher(&board); }

    // Commits without an action frame. The command is only lent, so a test can keep it, change a
    // field and commit the same one again.
    ActionValue commit(const game::GameplayCommandRef& command, const eng::Dictionary& options = {}) {
        return dispatcher->commit(command, nullptr, options);
    }

    // Fills a peg, puts it on the board and returns its item, so the test can watch the level. The
    // board stores the bare address of the peg: it must live for as long as commands walk
    // peg_container.
    std::shared_ptr<game::PegItem> place_peg(test::ResolverFakePeg& peg, int64_t level, bool gem,
                                             bool mine = false) {
        auto item = std::make_shared<game::PegItem>();
        item->catalog_id = gem ? "peg.gem" : "peg.mineral";
        item->level = level;
        if (gem) {
            item->tags.push_back(game::Item::Tag::GEM);
        }
        if (mine) {
            item->tags.push_back(game::Item::Tag::MINE);
        }
        peg.item = item;
        // The size is read before the peg is added, so the first peg gets slot 0 and the next slot
        // 1. Taken after push_back, each slot would be one too high.
        peg.slot = static_cast<int64_t>(board.peg_container.size());
        board.peg_container.push_back(&peg);
        return item;
    }

    // Declared before the dispatcher, which was given its address: members are destroyed in
    // reverse order, so the board outlives the dispatcher.
    test::ResolverFakeBoard board;
    game::CommandDispatcherRef dispatcher;
};

// Overrides nothing, so the base class answers for it: it has no command type to be registered
// under, and its commit can only report that it was not overridden.
class NamelessHandler : public game::CommandHandler {};

TEST_F(CommandHandlersTest, DispatchersRegisterTheirHandlersAndReportGaps) {
    // Both counts are exact: adding a handler to the registry or taking one out means changing
    // them here too. The loadout set is the small one, 4 against 36, and the loop below names its
    // four kinds.
    EXPECT_EQ(dispatcher->handler_count(), 36u);
    auto loadout = game::CommandHandlerRegistry::make_loadout_dispatcher(&board);
    EXPECT_EQ(loadout->handler_count(), 4u);
    // The list owns the commands while the loop runs; can_commit gets a bare pointer and so keeps
    // none of them alive.
    for (const game::GameplayCommandRef& command : std::vector<game::GameplayCommandRef>{
             game::ModifyRunStateCommand::make("balls_per_run", 1.0),
             game::ModifyValueCommand::remove_global("k"), game::RemoveItemCommand::make(nullptr),
             game::RemoveBucketsFromDeckCommand::make("bucket.empty")}) {
        EXPECT_TRUE(loadout->can_commit(command.get())) << command->type_name();
    }

    test::ScopedLogCapture log;
    auto spawn = game::SpawnBallCommand::make(std::make_shared<game::BallItem>());
    EXPECT_TRUE(loadout->commit(spawn, nullptr).is_none());
    EXPECT_TRUE(log.contains("CommandDispatcher: no handler registered for spawn_ball"));

    // The log already holds the spawn_ball message, so silence is shown by a count that doesn't
    // grow, not by an empty log.
    const size_t before = log.lines.size();
    EXPECT_TRUE(loadout->commit(nullptr, nullptr).is_none());
    EXPECT_EQ(log.lines.size(), before) << "no command, no message";

    auto nameless = std::make_shared<NamelessHandler>();
    loadout->register_handler(nameless);
    EXPECT_TRUE(log.contains("CommandDispatcher: handler has no command type"));
    EXPECT_EQ(loadout->handler_count(), 4u);
    // Called directly, because registration turned the handler down: the count stayed at 4, and
    // the dispatcher would never lead to it.
    EXPECT_TRUE(nameless->commit(spawn, nullptr, {}).is_none());
    EXPECT_TRUE(log.contains("CommandHandler.commit not overridden: "));

    // The loadout runtime has no action runtime: flushing reaches nothing.
    board.has_actions = false;
    loadout->flush_rule_participants_changed();
    EXPECT_FALSE(board.logged("flush_participants"));
    board.has_actions = true;
    dispatcher->flush_rule_participants_changed();
    EXPECT_TRUE(board.logged("flush_participants"));
}

TEST_F(CommandHandlersTest, ScoreAndCashReachThePresenter) {
    // An amount this close to zero counts as no score: neither the total nor the texts change,
    // rather than a text with nothing to say.
    commit(game::AddScoreCommand::make(0.000004, {1.0f, 1.0f}));
    EXPECT_EQ(board.score, 0.0);
    EXPECT_TRUE(board.texts.empty());

    // The feedback style decides how the presenter shows the score, and the attribution entries
    // travel with the command: one entry in gives one record on the board.
    auto speed = game::AddScoreCommand::make(40.0, {1.0f, 1.0f});
    speed->feedback_style = "speed_score";
    speed->score_attribution_entries = {eng::Dictionary{{"delta", 40.0}}};
    commit(speed);
    EXPECT_TRUE(board.logged("speed_score"));
    ASSERT_EQ(board.attribution_records.size(), 1u);

    struct Case {
        const char* label;
        double amount;
        bool capped;
        eng::Vector2 position;
        double wallet_before;
        // How much more cash the board will take. It limits a capped command only: 10 with room
        // for 4 pays 4, while the uncapped row pays the full 10.
        double room;
        double wallet_after;
        const char* text;  // "" for none
    };
    const eng::Vector2 at{10.0f, 20.0f};
    const eng::Vector2 zero{0.0f, 0.0f};
    // The text gives the change that was really made, not the amount asked for: taking 20 from a
    // wallet of 5 stops at 0 and shows -5. A position of (0, 0) means no place to show it, and a
    // change cut to nothing shows no text either.
    for (const Case& c : {Case{"cut to the cap", 10.0, true, at, 0.0, 4.0, 4.0, "money 4"},
                          Case{"no text at (0, 0)", 10.0, true, zero, 0.0, 4.0, 4.0, ""},
                          Case{"uncapped ignores the cap", 10.0, false, at, 0.0, 4.0, 10.0, "money 10"},
                          Case{"never below 0", -20.0, true, at, 5.0, 4.0, 0.0, "money -5"},
                          Case{"nothing left", 3.0, true, at, 0.0, 0.0, 0.0, ""}}) {
        // The rows share one board, so what the row before left behind is wiped and the wallet and
        // room are set anew.
        board.texts.clear();
        board.wallet = c.wallet_before;
        board.cash_room = c.room;
        commit(game::AddCashCommand::make(c.amount, c.capped, c.position));
        EXPECT_DOUBLE_EQ(board.wallet, c.wallet_after) << c.label;
        if (std::string(c.text).empty()) {
            EXPECT_TRUE(board.texts.empty()) << c.label;
        } else {
            // Ends the test if no text came, since the next line reads the first one.
            ASSERT_EQ(board.texts.size(), 1u) << c.label;
            EXPECT_EQ(board.texts[0].text, c.text) << c.label;
        }
    }
}

// Follows one modifier on an item and one run-wide modifier through stacking and replacing or
// removal. The two stores differ in what they accept: cap_max is taken run-wide and refused on an
// item.
TEST_F(CommandHandlersTest, ModifyValueStacksReplacesAndRefusesUnsupportedItemOperations) {
    auto item = std::make_shared<game::BallItem>();
    auto source = game::ActionSource::from_item(std::make_shared<game::RelicItem>());
    commit(game::ModifyValueCommand::make_stat(item, "score", "flat_add", 2.0, "bonus", "run", source));
    commit(game::ModifyValueCommand::make_stat(item, "score", "flat_add", 2.0, "bonus", "run", source));
    // Built only to ask for its key and never committed. Its value of 0.0 differs from the 2.0
    // committed above, yet the key still finds that modifier: the amount is no part of it.
    auto key = game::ModifyValueCommand::make_stat(item, "score", "flat_add", 0.0, "bonus", "run", source)
                   ->stat_modifier_key();
    ASSERT_NE(item->ensure_stat_block().get_modifier(key), nullptr);
    // Two commits with the same key end in one modifier of 2.0 + 2.0 = 4.0, not in two entries.
    EXPECT_DOUBLE_EQ(item->ensure_stat_block().get_modifier(key)->value, 4.0);
    // The last argument asks to replace: the 4.0 held so far gives way to 2.0, where stacking
    // would have made 6.0.
    commit(game::ModifyValueCommand::make_stat(item, "score", "flat_add", 2.0, "bonus", "run", source, true));
    EXPECT_DOUBLE_EQ(item->ensure_stat_block().get_modifier(key)->value, 2.0);

    // Run-wide stacking adds whatever the operation: 1.5 twice holds 3.0.
    auto& registry = board.run.ensure_stat_modifier_registry();
    commit(game::ModifyValueCommand::make_global("multiplier", "multiply", 1.5, "relic_x", "all"));
    commit(game::ModifyValueCommand::make_global("multiplier", "multiply", 1.5, "relic_x", "all"));
    ASSERT_NE(registry.get_global_modifier("relic_x"), nullptr);
    EXPECT_DOUBLE_EQ(registry.get_global_modifier("relic_x")->value, 3.0);
    // Accepted here, in contrast to the same operation on an item further down.
    commit(game::ModifyValueCommand::make_global("multiplier", "cap_max", 5.0, "relic_cap", "all"));
    EXPECT_NE(registry.get_global_modifier("relic_cap"), nullptr);
    commit(game::ModifyValueCommand::remove_global("relic_x"));
    EXPECT_EQ(registry.get_global_modifier("relic_x"), nullptr);

    test::ScopedLogCapture log;
    // The refusal is logged and stores nothing: the score list still holds the one "bonus"
    // modifier from above.
    commit(game::ModifyValueCommand::make_stat(item, "score", "cap_max", 2.0, "cap", "run", source));
    EXPECT_TRUE(log.contains("ModifyValueCommandHandler: unsupported operation cap_max"));
    EXPECT_EQ(item->ensure_stat_block().get_modifiers("score").size(), 1u);
}

TEST_F(CommandHandlersTest, RunStateBagAndItemRemoval) {
    const int64_t bonus = board.run.ball_slot_bonus;
    // The fraction is cut off toward zero: -1.7 takes one slot away, where rounding or flooring
    // would take two.
    commit(game::ModifyRunStateCommand::make("balls_per_run", -1.7));
    EXPECT_EQ(board.run.ball_slot_bonus, bonus - 1);
    test::ScopedLogCapture log;
    commit(game::ModifyRunStateCommand::make("luck", 1.0));
    EXPECT_TRUE(log.contains("ModifyRunStateCommandHandler: unsupported run_state property luck"));

    auto unique = std::make_shared<game::RelicItem>();
    unique->catalog_id = "relic.one_of_a_kind";
    unique->unique = true;
    // The owned copy makes the first add a refusal: a unique item that the run's pool already has
    // isn't added again.
    auto owned = unique->clone_item();
    board.run.item_pool.push_back(owned);
    commit(game::AddItemToBagCommand::make(unique, {5.0f, 5.0f}));
    EXPECT_TRUE(board.added_items.empty());
    // With the mark lifted, the same item is accepted although the copy is still owned, so it was
    // uniqueness that blocked it and not the shared catalog id.
    unique->unique = false;
    commit(game::AddItemToBagCommand::make(unique, {5.0f, 5.0f}));
    ASSERT_EQ(board.added_items.size(), 1u);
    // The new item must not share an id with the owned one, since items are looked up and removed
    // by id.
    EXPECT_NE(board.added_items[0]->id(), owned->id());
    EXPECT_TRUE(board.logged("rebuild_rules"));
    EXPECT_TRUE(board.logged("fly_to_bag"));

    auto peg = std::make_shared<game::PegItem>();
    board.run.item_pool.push_back(peg);
    // The peg stands in both the pool and the layout. Removal has to clear both, or the layout
    // would go on naming an item that can't be found.
    board.run.peg_layout.push_back({peg->id(), 4});
    commit(game::RemoveItemCommand::make(peg));
    EXPECT_TRUE(board.run.peg_layout.empty());
    EXPECT_EQ(board.find_item_by_id(peg->id()), nullptr);
    EXPECT_TRUE(board.logged("participants_changed"));
    // A relic leaves by another way than a peg: the board is asked to remove it by its id.
    commit(game::RemoveItemCommand::make(owned));
    EXPECT_TRUE(board.logged("remove_relic:" + owned->id()));
}

// Shows the two ways to fill a text effect, by a params dictionary or by typed fields, and that
// both reach the presenter. Then it covers what a commit hands back and when an effect is queued.
TEST_F(CommandHandlersTest, EffectsAndTextsThroughEmitVfx) {
    // Without parameters the text effect still reaches the presenter: one text is recorded, with
    // nothing in it.
    commit(game::EmitVfxCommand::make("ui.feedback_text", {3.0f, 4.0f}));
    ASSERT_EQ(board.texts.size(), 1u);
    EXPECT_EQ(board.texts[0].text, "");
    commit(
        game::EmitVfxCommand::make("ui.multiplier_text", {3.0f, 4.0f}, eng::Dictionary{{"multiplier", 2.5}}));
    EXPECT_TRUE(board.shown("multiplier 2.5"));
    auto typed = game::EmitVfxCommand::make_in_place("ui.multiplier_text", {3.0f, 4.0f});
    typed->show_multiplier_of(3.5);
    commit(typed);
    EXPECT_TRUE(board.shown("multiplier 3.5")) << "the typed multiplier";
    // The typed multiplier was never put in a dictionary by the test, yet a reader of "params"
    // finds it there as if it had been.
    EXPECT_EQ(typed->get_field("params"), game::ActionValue(eng::Dictionary{{"multiplier", 3.5}}));
    auto typed_text = game::EmitVfxCommand::make_in_place("ui.feedback_text", {3.0f, 4.0f});
    const eng::Color blue(0.2f, 0.4f, 1.0f);
    typed_text->show_text_of("Fast!", blue, "impact");
    commit(typed_text);
    EXPECT_EQ(board.texts.back().text, "Fast!") << "the typed text";
    EXPECT_EQ(typed_text->get_field("params"),
              game::ActionValue(eng::Dictionary{{"color", blue}, {"style", "impact"}, {"text", "Fast!"}}))
        << "read as the parameters it stands for, in their order";
    EXPECT_TRUE(commit(game::EmitVfxCommand::make("peg.relay_lightning")).is_none()) << "nothing awaited";
    auto awaited = game::EmitVfxCommand::make("peg.relay_lightning");
    // Only an awaited effect gives its handle back; the same effect without this flag answered
    // none just above.
    awaited->await_completion = true;
    const game::ActionValue handle = commit(awaited);
    ASSERT_NE(board.last_vfx_handle, nullptr);
    EXPECT_EQ(handle.object<game::VfxHandle>(), board.last_vfx_handle) << "the presenter's own handle";
    auto gated = game::EmitVfxCommand::make("peg.sparkle");
    // The flag ties the effect to queue_generation: while that is on, a plain commit queues the
    // effect and answers none. The log names the entry queue_world all the same.
    gated->generation_gated = true;
    board.queue_generation = true;
    EXPECT_TRUE(commit(gated).is_none());
    EXPECT_TRUE(board.logged("queue_world:emit_vfx"));
    // The same command as the queued one; this time the option takes it past the queue and it
    // plays.
    commit(gated, immediate());
    EXPECT_TRUE(board.logged("vfx:peg.sparkle"));
}

// An effect drawn between two points hands them on as its last two parameters, both to the
// effect played and to whoever reads the command's fields.
TEST_F(CommandHandlersTest, AnEffectBetweenTwoPointsHandsThemOnAsParameters) {
    auto line = game::EmitVfxCommand::make_in_place("peg.coil_counter_lightning", {1.0f, 2.0f});
    line->params.emplace("width", 3.0);
    line->draw_between({1.0f, 2.0f}, {5.0f, 6.0f});
    commit(line);
    EXPECT_TRUE(board.logged("vfx:peg.coil_counter_lightning"));
    // Three is the command's own width plus the two points, added when the effect is handed on.
    ASSERT_EQ(board.last_vfx_params.size(), 3u);
    EXPECT_EQ(board.last_vfx_params.get("width").as_float(), 3.0);
    EXPECT_EQ(board.last_vfx_params.get("origin").as_vector2(), eng::Vector2(1.0f, 2.0f));
    EXPECT_EQ(board.last_vfx_params.get("target").as_vector2(), eng::Vector2(5.0f, 6.0f));
    EXPECT_EQ(game::ActionValue(board.last_vfx_params), line->get_field("params"));
    EXPECT_EQ(line->params.size(), 1u) << "the command's own parameters are left as they were";
}

// The resolver carries its commands out without reading an answer: each kind it commits on every
// hit does on the board exactly what its commit does, refusals and queued effects included, and
// only the commit hands back an awaited effect's handle.
TEST(CarriedOutCommands, DoOnTheBoardWhatTheirCommitDoes) {
    struct Case {
        const char* label;
        // A function and not a finished command: each way needs a new one aimed at its own item,
        // or the stacking of one run would show up in the next.
        std::function<game::GameplayCommandRef(const game::ItemRef& item)> make;
        eng::Dictionary options;
        bool queue_generation = false;
    };
    // Shared by all the stat cases, whose lambdas hold it by reference, so it has to outlive the
    // list of cases.
    const auto source = game::ActionSource::from_item(std::make_shared<game::RelicItem>());
    const auto speed = [](const game::ItemRef&) -> game::GameplayCommandRef {
        auto command = game::AddScoreCommand::make(40.0, {1.0f, 1.0f});
        command->feedback_style = "speed_score";
        command->score_attribution_entries = {eng::Dictionary{{"delta", 40.0}}};
        return command;
    };
    const auto awaited = [](const game::ItemRef&) -> game::GameplayCommandRef {
        auto command = game::EmitVfxCommand::make("peg.relay_lightning", {2.0f, 3.0f});
        command->await_completion = true;
        return command;
    };
    const auto gated = [](const game::ItemRef&) -> game::GameplayCommandRef {
        auto command = game::EmitVfxCommand::make("peg.sparkle");
        command->generation_gated = true;
        return command;
    };
    // Covers the branches that the carrying path could get wrong: a score too small to count, a
    // refused operation with its warning, typed parameters, and a gated effect both queued and
    // played. A new case needs only a label and a way to make its command.
    const std::vector<Case> cases = {
        {"hit score",
         [](const game::ItemRef&) {
             return game::AddScoreCommand::make(12.0, {1.0f, 2.0f});
         }},
        {"no score",
         [](const game::ItemRef&) {
             return game::AddScoreCommand::make(0.000004, {1.0f, 2.0f});
         }},
        {"speed score", speed},
        {"stat grown",
         [&](const game::ItemRef& item) {
             return game::ModifyValueCommand::make_stat(item, "score", "flat_add", 2.0, "bonus", "run",
                                                        source);
         }},
        {"stat multiplied",
         [&](const game::ItemRef& item) {
             return game::ModifyValueCommand::make_stat(item, "score", "multiply", 1.5, "bonus", "run",
                                                        source);
         }},
        {"stat set",
         [&](const game::ItemRef& item) {
             return game::ModifyValueCommand::make_stat(item, "score", "flat_add", 2.0, "bonus", "run",
                                                        source, true);
         }},
        {"unsupported operation",
         [&](const game::ItemRef& item) {
             return game::ModifyValueCommand::make_stat(item, "score", "cap_max", 2.0, "cap", "run", source);
         }},
        {"run-wide value",
         [](const game::ItemRef&) {
             return game::ModifyValueCommand::make_global("multiplier", "multiply", 1.5, "relic_x", "all");
         }},
        {"typed multiplier",
         [](const game::ItemRef&) -> game::GameplayCommandRef {
             auto command = game::EmitVfxCommand::make_in_place("ui.multiplier_text", {3.0f, 4.0f});
             command->show_multiplier_of(3.5);
             return command;
         }},
        {"typed text",
         [](const game::ItemRef&) -> game::GameplayCommandRef {
             auto command = game::EmitVfxCommand::make_in_place("ui.feedback_text", {3.0f, 4.0f});
             command->show_text_of("Fast!", eng::Color(0.2f, 0.4f, 1.0f), "impact");
             return command;
         }},
        {"effect between two points",
         [](const game::ItemRef&) -> game::GameplayCommandRef {
             auto command = game::EmitVfxCommand::make_in_place("peg.coil_counter_lightning", {1.0f, 2.0f});
             command->params.emplace("width", 3.0);
             command->draw_between({1.0f, 2.0f}, {5.0f, 6.0f});
             return command;
         }},
        {"awaited effect", awaited},
        {"gated effect queued", gated, {}, true},
        {"gated effect played at once", gated, immediate(), true},
    };
    for (const Case& c : cases) {
        // All that one way of running can change. Keeping board, item and warnings apart is what
        // makes a difference between two sides mean something.
        struct Side {
            test::ResolverFakeBoard board;
            game::CommandDispatcherRef dispatcher;
            std::shared_ptr<game::BallItem> item = std::make_shared<game::BallItem>();
            std::vector<std::string> warnings;
        };
        // The order of the three doesn't matter, as no side reads another's state until the loop
        // below is done.
        Side committed;
        Side carried;
        Side listed;
        ActionValue answer;
        for (Side* side : {&committed, &carried, &listed}) {
            side->dispatcher = game::CommandHandlerRegistry::make_board_dispatcher(&side->board);
            side->board.queue_generation = c.queue_generation;
            // Opened after the dispatcher is built, so it holds just the lines that come from
            // making and running the command.
            test::ScopedLogCapture log;
            game::GameplayCommandRef command = c.make(side->item);
            if (side == &committed) {
                answer = side->dispatcher->commit(command, nullptr, c.options);
            } else if (side == &carried) {
                side->dispatcher->carry_out(std::move(command), nullptr, c.options);
            } else {
                // Lent from a list that goes on holding it: a handler that keeps it (a queued
                // effect) holds a share of its own, any other has let go of it.
                const std::vector<game::GameplayCommandRef> list{std::move(command)};
                side->dispatcher->carry_out_listed(list.front(), nullptr, c.options);
                // The list's share is one, and the handle moved into it counts for nothing more.
                // The gated effect that is queued makes it 2; a command left behind in some other
                // place would also show here.
                EXPECT_EQ(list.front().use_count(), side->board.mutations.empty() ? 1 : 2) << c.label;
            }
            // Copied out before the capture ends with this pass of the loop.
            side->warnings = log.lines;
        }
        EXPECT_EQ(listed.board.log, committed.board.log) << c.label;
        EXPECT_EQ(listed.warnings, committed.warnings) << c.label;
        EXPECT_DOUBLE_EQ(listed.board.score, committed.board.score) << c.label;
        EXPECT_EQ(listed.board.mutations.size(), committed.board.mutations.size()) << c.label;
        EXPECT_EQ(listed.item->ensure_stat_block().get_modifiers("score").size(),
                  committed.item->ensure_stat_block().get_modifiers("score").size())
            << c.label;
        EXPECT_EQ(carried.board.log, committed.board.log) << c.label;
        EXPECT_EQ(carried.warnings, committed.warnings) << c.label;
        // The sizes have to match before the loop walks both lists by one index.
        ASSERT_EQ(carried.board.texts.size(), committed.board.texts.size()) << c.label;
        for (size_t i = 0; i < carried.board.texts.size(); ++i) {
            EXPECT_EQ(carried.board.texts[i].text, committed.board.texts[i].text) << c.label;
            EXPECT_EQ(carried.board.texts[i].position, committed.board.texts[i].position) << c.label;
        }
        EXPECT_DOUBLE_EQ(carried.board.score, committed.board.score) << c.label;
        EXPECT_EQ(carried.board.attribution_records.size(), committed.board.attribution_records.size())
            << c.label;
        EXPECT_EQ(carried.board.mutations.size(), committed.board.mutations.size()) << c.label;
        EXPECT_EQ(ActionValue(carried.board.last_vfx_params), ActionValue(committed.board.last_vfx_params))
            << c.label;
        const auto carried_modifiers = carried.item->ensure_stat_block().get_modifiers("score");
        const auto committed_modifiers = committed.item->ensure_stat_block().get_modifiers("score");
        ASSERT_EQ(carried_modifiers.size(), committed_modifiers.size()) << c.label;
        for (size_t i = 0; i < carried_modifiers.size(); ++i) {
            EXPECT_DOUBLE_EQ(carried_modifiers[i]->value, committed_modifiers[i]->value) << c.label;
        }
        const auto carried_global =
            carried.board.run.ensure_stat_modifier_registry().get_global_modifier("relic_x");
        const auto committed_global =
            committed.board.run.ensure_stat_modifier_registry().get_global_modifier("relic_x");
        // Checks first that both sides have the modifier or both lack it; only then can the values
        // be read from one as from the other. Only the "run-wide value" case creates it.
        ASSERT_EQ(carried_global != nullptr, committed_global != nullptr) << c.label;
        if (carried_global != nullptr) {
            EXPECT_DOUBLE_EQ(carried_global->value, committed_global->value) << c.label;
        }
        // Compares the characters and not the addresses of two literals. The label selects this
        // branch: rename it in the list alone, and the awaited effect falls to the other branch,
        // where an answer of none is expected.
        if (std::string_view(c.label) == "awaited effect") {
            ASSERT_NE(committed.board.last_vfx_handle, nullptr);
            EXPECT_NE(carried.board.last_vfx_handle, nullptr) << "the effect is played all the same";
            EXPECT_EQ(answer.object<game::VfxHandle>(), committed.board.last_vfx_handle);
        } else {
            EXPECT_TRUE(answer.is_none()) << c.label;
        }
    }
}

// A score is shown as a landing's expression only in a landing's frame that names both its ball
// and its bucket, and never when it is told to pass the expression by; committed or carried out,
// it is counted the same.
TEST(AddScoreCommands, ShowALandingsExpressionOnlyForALandingWithItsBallAndBucket) {
    // The payloads hold the addresses of these two, so they stand ahead of the frames that refer
    // to them.
    test::ResolverFakeBall ball;
    test::ResolverFakeBucket bucket;
    // Builds a frame that is already running the given action. The payload is taken by value, so
    // one prepared payload can serve several rows.
    const auto frame_of = [](const char* type, game::ActionPayload payload) {
        auto frame = std::make_shared<game::ActionFrame>();
        frame->reset(game::GameplayAction::make(type, std::move(payload)));
        return frame;
    };
    const game::ActionPayload both{{"ball", ActionValue(&ball)}, {"bucket", ActionValue(&bucket)}};
    struct Case {
        const char* label;
        std::shared_ptr<game::ActionFrame> frame;
        bool bypass;
        const char* shown;
    };
    // Each row after the landing spoils one condition of it: the flag, the bucket or the ball. The
    // hit row has both actors but another action type, which shows that the actors alone are not
    // enough.
    const std::vector<Case> cases = {
        {"no frame", nullptr, false, "score:plain"},
        {"hit naming a ball and a bucket", frame_of("peg_hit", both), false, "score:plain"},
        {"landing", frame_of("bucket_land", both), false, "score:plain:landing"},
        {"landing passed by", frame_of("bucket_land", both), true, "score:plain"},
        {"landing with no bucket", frame_of("bucket_land", {{"ball", ActionValue(&ball)}}), false,
         "score:plain"},
        {"landing with no ball", frame_of("bucket_land", {{"bucket", ActionValue(&bucket)}}), false,
         "score:plain"},
    };
    for (const Case& c : cases) {
        for (const bool carried : {false, true}) {
            test::ResolverFakeBoard board;
            const game::CommandDispatcherRef dispatcher =
                game::CommandHandlerRegistry::make_board_dispatcher(&board);
            auto command = game::AddScoreCommand::make(12.0, {1.0f, 2.0f});
            command->bypass_bucket_expression = c.bypass;
            if (carried) {
                dispatcher->carry_out(std::move(command), c.frame, {});
            } else {
                dispatcher->commit(command, c.frame, {});
            }
            // Compares the whole log, so an extra call fails as well as a missing one, and the HUD
            // update has to come after the score.
            EXPECT_EQ(board.log, (std::vector<std::string>{c.shown, "hud:animated"}))
                << c.label << " carried " << carried;
            EXPECT_DOUBLE_EQ(board.score, 12.0) << c.label;
        }
    }
}

// A command let go and handed out again reads exactly as a new one, whatever the last user set.
TEST_F(CommandHandlersTest, AReusedCommandRecordReadsAsANewOne) {
    const auto source =
        game::ActionSource::from_item(std::make_shared<game::PegItem>(), "target_peg", "rule.used");
    // Flattens a command into a list of values, so two can be compared in one step. The source is
    // read from its members besides the named fields, as it could be left over too.
    const auto fields_of = [](const game::GameplayCommand& command,
                              std::initializer_list<const char*> names) {
        std::vector<game::ActionValue> read;
        for (const char* name : names) {
            read.push_back(command.get_field(name));
        }
        read.emplace_back(command.describe());
        read.emplace_back(command.source_catalog_id + "|" + command.source_rule_id);
        // One flag for both pointers: a new command has neither, so either one left behind changes
        // it.
        read.emplace_back(command.source != nullptr || command.source_item != nullptr);
        return read;
    };
    const auto vfx_names = {"vfx_id", "canvas_position", "params", "await_completion", "generation_gated"};
    // Built by make_shared and not by the factory, so the yardstick can't itself be a record
    // handed out again.
    const auto blank_vfx = fields_of(*std::make_shared<game::EmitVfxCommand>(), vfx_names);
    // Outlives the record's use and serves only as an address to compare with; it isn't followed.
    game::EmitVfxCommand* used_vfx = nullptr;
    {
        // The last handle goes at the end of this block, which lets the record go. Points,
        // multiplier, text and both flags are set, so each has something to leave behind.
        auto used = game::EmitVfxCommand::make_in_place("peg.used", {7.0f, 8.0f}, source);
        used->params.emplace("text", "left over");
        used->draw_between({1.0f, 1.0f}, {2.0f, 2.0f});
        used->show_multiplier_of(4.0);
        used->show_text_of("shown", eng::Color(0.1f, 0.2f, 0.3f), "impact");
        used->await_completion = true;
        used->generation_gated = true;
        used_vfx = used.get();
    }
    auto again = game::EmitVfxCommand::make_in_place("", {0.0f, 0.0f});
    // Without this the comparison could pass on a record that had never been used, and would then
    // prove nothing about resetting.
    ASSERT_EQ(again.get(), used_vfx) << "the record let go is the one handed out";
    EXPECT_EQ(fields_of(*again, vfx_names), blank_vfx);
    EXPECT_FALSE(again->has_points || again->has_multiplier || again->has_text);

    const auto value_names = {"target_item",       "stat_id",          "operation",      "value",
                              "key_suffix",        "duration",         "target_scope",   "global_key",
                              "source_rule_index", "replace_existing", "remove_existing"};
    const auto blank_value = fields_of(*std::make_shared<game::ModifyValueCommand>(), value_names);
    game::ModifyValueCommand* used_value = nullptr;
    {
        // What the factory takes no argument for is set by hand below: the scope, the global key
        // and the removal flag. A reset that relied on the arguments alone would miss those.
        auto used = game::ModifyValueCommand::make_stat(std::make_shared<game::BallItem>(), "multiplier",
                                                        "flat_add", 2.0, "suffix", "launch", source, true);
        used->target_scope = "board";
        used->global_key = "left.over";
        used->remove_existing = true;
        used_value = used.get();
    }
    // These arguments repeat what a new command holds already, "run" among them, so whatever
    // differs in the comparison is left over from the last use.
    auto reused = game::ModifyValueCommand::make_stat(nullptr, "", "", 0.0, "", "run");
    ASSERT_EQ(reused.get(), used_value);
    EXPECT_EQ(fields_of(*reused, value_names), blank_value);
}

// Walks charges through adding, spending and guarding, then counts regeneration. Numbers carry
// over from step to step: the peg gets 2 and 2 more, and the guard later takes one of those 4.
TEST_F(CommandHandlersTest, KeywordCharges) {
    // Has to live as long as the commits: the labels checked below contain words that no command
    // here was given.
    test::ScopedShippedTexts shipped_texts;
    auto peg = std::make_shared<game::PegItem>();
    auto added = game::AddImperishableCommand::make(peg, 2);
    commit(added);
    EXPECT_EQ(peg->imperishable_charges, 2);
    EXPECT_TRUE(board.texts.empty());
    // The position is what turns the text on. The first commit had none and added its 2 charges
    // silently.
    added->feedback_position = {1.0f, 1.0f};
    commit(added);
    EXPECT_TRUE(board.shown("Imperishable +2"));

    auto ball = std::make_shared<game::BallItem>();
    auto spend = game::ConsumeImperishableCommand::make(ball);
    spend->feedback_position = {2.0f, 2.0f};
    board.texts.clear();
    commit(spend);
    EXPECT_TRUE(board.texts.empty()) << "nothing to spend, nothing shown";
    EXPECT_FALSE(board.logged("vfx:imperishable_shield"));
    // With 2 charges the command that did nothing a moment ago spends one, leaves 1, and brings
    // the text, the shield and the HUD update with it.
    ball->add_imperishable_charges(2);
    commit(spend);
    EXPECT_EQ(ball->imperishable_charges, 1);
    EXPECT_TRUE(board.logged("hud:animated"));
    EXPECT_TRUE(board.shown("Imperishable -1"));
    EXPECT_TRUE(board.logged("vfx:imperishable_shield"));

    board.texts.clear();
    auto guard = game::ConsumeImperishableGuardCommand::make(peg, nullptr);
    guard->feedback_position = {2.0f, 2.0f};
    commit(guard);
    // The two adds above made 4, and the guard took one.
    EXPECT_EQ(peg->imperishable_charges, 3);
    EXPECT_TRUE(board.logged("refresh_peg_by_item"));
    EXPECT_TRUE(board.texts.empty()) << "a guard shows the shield only";

    // Refires already done count against what may be granted: with 97 behind it, the ball gets 2
    // of the 5 asked for, which makes 99 in all.
    ball->regeneration_refires_this_round = 97;
    commit(game::AddRegenerationCommand::make(ball, 5));
    EXPECT_EQ(ball->pending_regeneration_refires, 2);
    // Layers add up over commits, 3 + 3, and the commit of 0 leaves the sum at 6.
    commit(game::AddRoundGeneratedBallRegenerationCommand::make(3));
    commit(game::AddRoundGeneratedBallRegenerationCommand::make(3));
    commit(game::AddRoundGeneratedBallRegenerationCommand::make(0));
    EXPECT_EQ(board.generated_layers, 6);
}

// One damage command of 3 is committed three times while the peg's health is changed between the
// commits. Each commit takes the amount off again and decides by the health at that moment, so
// being queued for destruction doesn't settle the peg's fate.
TEST_F(CommandHandlersTest, QueuedDamageRunsAgainWhenTheFlushCommitsIt) {
    test::ResolverFakePeg peg;
    auto item = std::make_shared<game::PegItem>();
    item->health = 3.0;
    peg.item = item;
    auto damage = game::DamagePegCommand::make(&peg, 3.0);
    board.queue_world = true;
    // 3 - 3 = 0: the health changes at once, though the board is queueing. Only the destruction is
    // put off, so the item stays in its slot until the flush.
    commit(damage);
    EXPECT_DOUBLE_EQ(item->health, 0.0);
    ASSERT_EQ(board.mutations.size(), 1u) << "emptied inside an action: destroy waits for the flush";
    EXPECT_EQ(peg.item, item);

    // Healed above the amount before the flush: the amount comes off again and the peg survives.
    item->health = 4.0;
    board.queue_world = false;
    // 4 - 3 = 1: above zero, so nothing is destroyed even though the queued mutation came from an
    // earlier zero.
    commit(damage, immediate());
    EXPECT_DOUBLE_EQ(item->health, 1.0);
    EXPECT_EQ(peg.item, item);

    // Still at zero at the flush: taken off once more (stays at 0) and destroyed.
    item->health = 0.0;
    // Health doesn't go below 0, and a peg found there is still destroyed. If a commit on an empty
    // peg did nothing, the queued destruction would be lost.
    commit(damage, immediate());
    EXPECT_TRUE(board.logged("destroy_peg_temp:3:shown:self"))
        << "destroyed with source BALL, the peg as source peg";
    EXPECT_EQ(peg.item, nullptr);
    // Earlier steps filled the log, so the length is compared before and after instead of looking
    // for an empty one.
    const size_t calls = board.log.size();
    commit(game::DamagePegCommand::make(&peg, 1.0), immediate());
    EXPECT_EQ(board.log.size(), calls) << "a cleared slot takes no damage";

    // Its health was never set, so it holds the starting 1.0, and 5 damage has to leave that
    // number as it is.
    auto plain = std::make_shared<game::PegItem>();
    peg.item = plain;
    commit(game::DamagePegCommand::make(&peg, 5.0));
    EXPECT_DOUBLE_EQ(plain->health, 1.0) << "a peg without health takes no damage";
}

// Commits each destruction twice, first while the board is queueing and then when it isn't, and
// then follows one transform of slot 0 through its four outcomes.
TEST_F(CommandHandlersTest, PegDestroyKindsAndTransforms) {
    struct Case {
        game::DestroyKind kind;
        bool show;
        const char* expected;
    };
    using enum game::DestroyKind;
    for (const Case& c :
         {Case{PERM, false, "destroy_peg_perm:3"}, Case{ROUND, false, "destroy_peg_round:3:silent"},
          Case{TEMP, false, "destroy_peg_temp:3:silent"}, Case{TEMP, true, "destroy_peg_temp:3:shown"}}) {
        test::ResolverFakePeg peg;
        peg.item = std::make_shared<game::PegItem>();
        auto command = game::DestroyPegCommand::make(&peg, c.kind);
        command->source_kind = game::PegDestroyEvent::Source::BALL;
        // Decides between "shown" and "silent" for the TEMP kind; the entry of the PERM kind
        // carries neither word.
        command->show_feedback = c.show;
        board.queue_world = true;
        commit(command);
        EXPECT_TRUE(board.logged("queue_world:destroy_peg")) << c.expected;
        board.queue_world = false;
        // The same command again, with no option needed: once queue_world is off, a plain commit
        // destroys the peg.
        commit(command);
        EXPECT_TRUE(board.logged(c.expected)) << c.expected;
    }

    test::ResolverFakePeg slot;
    auto current = std::make_shared<game::PegItem>();
    current->catalog_id = "peg.gold";
    slot.item = current;
    // Replaces the list outright, so slot 0 is this peg whatever the container held before.
    board.peg_container = {&slot};
    board.run.item_pool.push_back(current);
    auto gold = std::make_shared<game::PegItem>();
    gold->catalog_id = "peg.gold";
    gold->unique = true;
    auto transform = game::TransformPegCommand::make(0, gold);
    transform->mark_temp = false;
    // The target is unique and the run already owns a "peg.gold", but that one is the peg being
    // replaced. It doesn't count as a second owner, so the transform goes through for good.
    commit(transform);
    EXPECT_TRUE(board.logged("perm_transform:0")) << "the slot's own peg is the only owner";
    auto other = std::make_shared<game::PegItem>();
    other->catalog_id = "peg.gold";
    // Now another peg in the pool has the same catalog id, and the slot turns empty instead of
    // taking a second unique one.
    board.run.item_pool.push_back(other);
    commit(transform);
    EXPECT_TRUE(board.logged("transform_to_empty:0"));
    // Lifting the mark removes the ownership rule, which leaves only the queueing and the
    // temporary kind to be tested below.
    gold->unique = false;
    transform->mark_temp = true;
    board.queue_generation = true;
    commit(transform);
    EXPECT_TRUE(board.logged("queue_world:transform_peg"));
    commit(transform, immediate());
    EXPECT_TRUE(board.logged("temp_transform:0:shown:temp"));
}

// Levels gems all together and then one picked at random. The board is emptied in between, so the
// second part has a single gem to pick and a certain result.
TEST_F(CommandHandlersTest, GemLevelsAndTheirTexts) {
    test::ScopedShippedTexts shipped_texts;
    test::ResolverFakePeg a, b, c;
    auto low = place_peg(a, 1, true);
    auto even = place_peg(b, 3, true);
    auto high = place_peg(c, 5, true);
    board.extra_gem_levels = 1;
    // The gems at 1, 3 and 5 are brought to 3. The one that rises also gets the board's extra
    // level and ends at 4; the one at 3 stays, and the one at 5 comes down to 3.
    auto all = game::LevelAllGemsCommand::make(3);
    all->feedback_position = {9.0f, 9.0f};
    commit(all);
    EXPECT_EQ(low->level, 4);
    EXPECT_EQ(even->level, 3);
    EXPECT_EQ(high->level, 3);
    // This is the low gem's rise from 1 to 4. The two levels lost by the high gem are not taken
    // off it, and neither it nor the unchanged one is announced as upgraded.
    EXPECT_EQ(board.gem_level_gain, 3);
    ASSERT_EQ(board.upgraded.size(), 1u);
    EXPECT_EQ(board.upgraded[0], low);
    EXPECT_TRUE(board.shown("+Gem Lv"));

    // Takes out the pointers to the first three pegs, so the random pick can't land on them.
    board.peg_container.clear();
    board.texts.clear();
    board.upgraded.clear();
    board.extra_gem_levels = 0;
    test::ResolverFakePeg only;
    auto gem = place_peg(only, 1, true);
    // One level, three times over: the only gem goes from 1 to 4 and is announced once for each
    // step, not once for the total.
    auto random = game::LevelRandomGemCommand::make(1, 3);
    random->feedback_position = {9.0f, 9.0f};
    commit(random);
    EXPECT_EQ(gem->level, 4);
    EXPECT_EQ(board.upgraded.size(), 3u);
    EXPECT_TRUE(board.shown("+Gem Lv"));

    // An empty board still marks the trigger; nothing is announced as upgraded.
    board.peg_container.clear();
    board.texts.clear();
    board.upgraded.clear();
    commit(random);
    EXPECT_TRUE(board.shown("+Gem Lv"));
    EXPECT_TRUE(board.upgraded.empty());
}

TEST_F(CommandHandlersTest, MineralLevelsShowTheirTextWhateverTheGain) {
    test::ScopedShippedTexts shipped_texts;
    test::ResolverFakePeg a, b;
    auto first = place_peg(a, 1, false, true);
    auto second = place_peg(b, 3, false, true);
    // Lowering stops at level 1: the first mineral stays at 1 and the second goes from 3 to 2.
    // Both are announced, also the one that didn't change.
    auto lower = game::LevelMineralsCommand::make(-1);
    lower->feedback_position = {9.0f, 9.0f};
    commit(lower);
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(second->level, 2);
    EXPECT_EQ(board.upgraded.size(), 2u) << "every mineral touched is announced";
    EXPECT_TRUE(board.shown("+Lv")) << "a lowering still marks the trigger";
    // Wiped because the text of the lowering would otherwise still be found by the checks that
    // follow.
    board.texts.clear();
    commit(game::LevelMineralsCommand::make(0));
    EXPECT_EQ(second->level, 2);
    EXPECT_FALSE(board.shown("+Lv")) << "a zero amount does nothing at all";
    auto raise = game::LevelMineralsCommand::make(1);
    raise->feedback_position = {9.0f, 9.0f};
    commit(raise);
    EXPECT_EQ(first->level, 2);
    EXPECT_TRUE(board.shown("+Lv"));
}

// Takes the bucket commands in turn on one board: marking and consuming the mark, the contract,
// the escape pod, emptying, and removal from the deck. Texts are cleared before most steps, so a
// label found belongs to the step just run.
TEST_F(CommandHandlersTest, BucketCommands) {
    test::ScopedShippedTexts shipped_texts;
    test::ResolverFakeBucket empty;
    empty.item = std::make_shared<game::BucketItem>();
    empty.item->catalog_id = "bucket.empty";
    test::ResolverFakeBucket reward;
    reward.item = std::make_shared<game::BucketItem>();
    reward.item->catalog_id = "bucket.ten";

    struct Case {
        game::BucketActor* bucket;
        double multiplier;
        const char* text;
        bool marked;
    };
    // A refused bucket is not marked, but the roll is still shown at it.
    for (const Case& c : {Case{&empty, 15.0, "Marked x15", false}, Case{&reward, 15.0, "Marked x15", true},
                          Case{&reward, 2.5, "Marked x2.5", true}}) {
        board.texts.clear();
        commit(game::MarkBucketMultiplierCommand::make(c.bucket, c.multiplier));
        EXPECT_TRUE(board.shown(c.text)) << c.text;
        EXPECT_EQ(board.marked_bucket, c.marked ? c.bucket : nullptr) << c.text;
    }
    // A bucket that isn't the marked one can't use up the mark; the mark waits for its own bucket,
    // which comes next.
    commit(game::ConsumeMarkedBucketMultiplierCommand::make(&empty));
    EXPECT_EQ(board.marked_bucket, &reward);
    commit(game::ConsumeMarkedBucketMultiplierCommand::make(&reward));
    EXPECT_EQ(board.marked_bucket, nullptr);

    board.texts.clear();
    commit(game::ApplyDemonContractBucketsCommand::make({}, 15));
    EXPECT_TRUE(board.texts.empty());
    // The counts of what the contract changed decide on the text: the same command was silent
    // while the board had no result to report.
    board.demon_result = eng::Dictionary{{"removed", int64_t{15}}, {"added", int64_t{2}}};
    commit(game::ApplyDemonContractBucketsCommand::make({}, 15));
    EXPECT_TRUE(board.shown("Contract"));

    test::ResolverFakePeg pod;
    pod.item = std::make_shared<game::PegItem>();
    board.texts.clear();
    commit(game::ConsumeEscapePodBucketCommand::make(&pod, &reward));
    EXPECT_TRUE(board.logged("destroy_peg_round:0:shown"));
    EXPECT_TRUE(board.logged("consume_field_bucket"));
    // Two things go at once, the pod's peg and the bucket, but there is only one text, and it
    // stands at the bucket.
    ASSERT_EQ(board.texts.size(), 1u);
    EXPECT_EQ(board.texts[0].text, "Escape");
    EXPECT_EQ(board.texts[0].position, reward.get_score_feedback_position());

    auto lowest = game::EmptyLowestPositiveBucketsCommand::make(2);
    lowest->feedback_text = "Emptied";
    board.texts.clear();
    commit(lowest);
    EXPECT_TRUE(board.texts.empty()) << "none emptied, nothing shown";
    // The text depends on buckets really having been emptied, not on the command having run. It
    // stands at the launch point, as no single bucket stands for the lot.
    board.emptied_buckets = {&reward};
    commit(lowest);
    ASSERT_EQ(board.texts.size(), 1u);
    EXPECT_EQ(board.texts[0].position, board.get_board_launch_point());

    board.run.bucket_deck = std::make_shared<game::BucketDeck>();
    board.run.bucket_deck->draw_pile = {"bucket.empty", "bucket.ten", "bucket.empty"};
    board.bucket_container = {&empty, &reward};
    board.log.clear();
    auto loadout = game::CommandHandlerRegistry::make_loadout_dispatcher(&board);
    // With buckets and actions both off, the board plays a loadout screen: there is a deck to
    // change but no field to update. The log was cleared above so that it can be checked to be
    // empty.
    board.has_buckets = false;
    board.has_actions = false;
    loadout->commit(game::RemoveBucketsFromDeckCommand::make("bucket.empty"), nullptr);
    // Removal takes all the entries of that id, two here, and leaves the rest of the pile.
    EXPECT_EQ(board.run.bucket_deck->draw_pile, std::vector<std::string>{"bucket.ten"});
    EXPECT_TRUE(board.log.empty()) << "the loadout runtime only changes the deck";
    board.has_buckets = true;
    board.has_actions = true;
    // Put back so that the board's own dispatcher has something to remove as well. There the
    // bucket standing on the field is cleared too, and the participants are told.
    board.run.bucket_deck->draw_pile.push_back("bucket.empty");
    commit(game::RemoveBucketsFromDeckCommand::make("bucket.empty"));
    EXPECT_TRUE(board.logged("clear_bucket"));
    EXPECT_TRUE(board.logged("participants_changed"));
}

// With a minimum of 15, a deck of 20 loses 15 because half would be only 10, and a deck of 40
// loses its half, 20. A deck of 10 can't give more than it has and loses all 10.
TEST_F(CommandHandlersTest, DemonContractRemovesAboutHalfTheDeckAndAtLeastTheMinimum) {
    test::ScopedShippedTexts shipped_texts;
    struct Case {
        size_t deck_size;
        int64_t removed;
    };
    for (const Case& c : {Case{20, 15}, Case{40, 20}, Case{10, 10}}) {
        board.run.bucket_deck = std::make_shared<game::BucketDeck>();
        board.run.bucket_deck->draw_pile = std::vector<std::string>(c.deck_size, "bucket.ten");
        board.run.bucket_deck->initialized = true;
        board.texts.clear();
        commit(
            game::ApplyDemonContractBucketsCommand::make(eng::Dictionary{{"bucket.demon", int64_t{3}}}, 15));
        const auto& pile = board.run.bucket_deck->draw_pile;
        // The 3 demon buckets come on top of what is left: 20 - 15 + 3 = 8, 40 - 20 + 3 = 23 and
        // 10 - 10 + 3 = 3.
        EXPECT_EQ(static_cast<int64_t>(pile.size()), static_cast<int64_t>(c.deck_size) - c.removed + 3)
            << c.deck_size;
        EXPECT_EQ(std::count(pile.begin(), pile.end(), "bucket.demon"), 3) << c.deck_size;
        EXPECT_TRUE(board.shown("Contract")) << c.deck_size;
    }
}

// Goes through the ways a spawn can end, in turn: refused, started with a launch effect, dropped,
// queued and carried out. The flags stay on from one step to the next, so later commits pass the
// immediate option to get by them.
TEST_F(CommandHandlersTest, BallSpawnsFollowTheGenerationRules) {
    auto item = std::make_shared<game::BallItem>();
    auto split = game::SpawnBallCommand::make(item);
    split->generation_kind = "split";
    board.split_over_limit = true;
    // Past the split limit the spawn is refused without a trace: no ball and no entry in the log.
    EXPECT_TRUE(commit(split).is_none());
    EXPECT_TRUE(board.log.empty());
    board.split_over_limit = false;

    auto flare = game::SpawnBallCommand::make(item);
    flare->launch_vfx_id = "sun.flare";
    board.queue_world = true;
    commit(flare);
    EXPECT_TRUE(board.logged("delayed_spawn")) << "a launch effect starts at once, even inside an action";

    auto full = game::SpawnBallCommand::make(item);
    // This flag picks dropping over waiting: queue_world is still on here, yet no mutation is
    // queued.
    full->drop_when_generation_full = true;
    board.generation_pressure = true;
    commit(full);
    EXPECT_TRUE(board.logged("saturation_drop"));
    EXPECT_TRUE(board.mutations.empty());

    board.generation_pressure = false;
    board.queue_generation = true;
    board.current_action_id = 12;
    commit(game::SpawnBallCommand::make(item));
    ASSERT_EQ(board.mutations.size(), 1u);
    // The id of the running action is stored with the queued spawn, as another action may be
    // current when the flush comes.
    EXPECT_EQ(board.mutations[0].source_action_id, 12);

    test::ResolverFakeBall spawned;
    spawned.bounce = 0.8;
    board.next_spawned_ball = &spawned;
    auto copy = game::SpawnBallCommand::make(item);
    copy->clone_ball_item_on_commit = true;
    copy->gravity_scale = 0.0;
    // The ball had a bounce of 0.8 and ends at 0.5, not at 0.8 × 0.5 = 0.4, and a second commit
    // leaves it there: the value is set on the ball, not multiplied in.
    copy->bounce_multiplier = 0.5;
    copy->initial_velocity = {10.0f, -20.0f};
    // The source id given here wins over the board's current action, which is still 12. Deferring
    // the restore leaves the new ball's collisions suspended, for whoever asked for it to lift.
    eng::Dictionary options{
        {"immediate", true}, {"defer_collision_restore", true}, {"source_action_id", int64_t{33}}};
    EXPECT_EQ(commit(copy, options).actor<game::BallActor>(), &spawned);
    // Copied as a string, because the next commit overwrites last_spawn.
    const std::string first_id = board.last_spawn.ball_item->id();
    EXPECT_EQ(board.last_spawn.source_action_id, 33);
    commit(copy, options);
    EXPECT_NE(board.last_spawn.ball_item->id(), first_id) << "each commit spawns its own clone";
    EXPECT_NE(board.last_spawn.ball_item, item);
    EXPECT_TRUE(spawned.collisions_suspended);
    EXPECT_DOUBLE_EQ(spawned.gravity, 0.0);
    EXPECT_DOUBLE_EQ(spawned.bounce, 0.5);
    EXPECT_EQ(spawned.velocity, eng::Vector2(10.0f, -20.0f));

    auto keeper = game::SpawnBallCommand::make(item);
    // Not temporary, so the ball is added for good; the spawns above left the flag alone.
    keeper->is_temp = false;
    commit(keeper, immediate());
    EXPECT_TRUE(board.logged("perm_ball"));
}

// Covers refiring, destroying and pausing a ball, and ends with two commands that have nothing to
// work on. Both queue flags are on for the last part, which shows which commands wait for them and
// which don't.
TEST_F(CommandHandlersTest, BallRefiresDestroysAndPhysics) {
    test::ScopedShippedTexts shipped_texts;
    auto item = std::make_shared<game::BallItem>();
    auto refire = game::RefireBallCommand::make(item);
    refire->feedback_position = {4.0f, 4.0f};
    board.queue_world = true;
    commit(refire);
    ASSERT_EQ(board.mutations.size(), 1u);
    // Queued inside an action, it is the very command that waits, so a change made to it before
    // the flush would still count. Under generation pressure, below, a copy is queued instead.
    EXPECT_EQ(board.mutations[0].command, refire);
    board.queue_world = false;
    board.queue_generation = true;
    commit(refire);
    ASSERT_EQ(board.mutations.size(), 2u);
    EXPECT_NE(board.mutations[1].command, refire) << "queued as a copy under pressure";
    // Two refires are queued by now, but the text belongs to the refire itself and not to the
    // queueing.
    EXPECT_FALSE(board.shown("Refire"));
    commit(refire, immediate());
    EXPECT_TRUE(board.logged("echo_refire:exclude"));
    EXPECT_TRUE(board.shown("Refire"));

    test::ResolverFakeBall ball;
    ball.carried_item = item;
    auto destroy = game::DestroyBallCommand::make(&ball, game::DestroyKind::PERM);
    destroy->feedback_text = "ignored";
    board.queue_world = true;
    commit(destroy);
    EXPECT_TRUE(board.logged("queue_world:destroy_ball"));
    commit(destroy, immediate());
    EXPECT_TRUE(board.logged("destroy_ball_perm:0"));
    // No kind is named here, and the entry shows that this means the temporary one.
    commit(game::DestroyBallCommand::make(&ball), immediate());
    EXPECT_TRUE(board.logged("destroy_ball_temp::0"));

    ball.velocity = {1.0f, 2.0f};
    auto pause = game::SetBallPhysicsCommand::make(&ball);
    pause->pause_duration = 0.5;
    pause->gravity_scale = 0.0;
    pause->linear_velocity = {0.0f, 0.0f};
    pause->resume_linear_velocity = {5.0f, 6.0f};
    // Takes effect without the immediate option although both queue flags are on: physics changes
    // don't wait for a flush.
    commit(pause);
    EXPECT_DOUBLE_EQ(ball.paused_for, 0.5);
    // The velocity to resume with is handed over with the pause, while the ball keeps (1, 2) for
    // now. Gravity is not held back and drops to 0 at once.
    EXPECT_EQ(ball.resume_velocity, eng::Vector2(5.0f, 6.0f));
    EXPECT_EQ(ball.velocity, eng::Vector2(1.0f, 2.0f)) << "the velocity waits for the pause to end";
    EXPECT_DOUBLE_EQ(ball.gravity, 0.0);

    board.log.clear();
    // The ball alone is not enough for a chain: without a source and targets nothing is queued.
    // The pulse gets nothing at all and is passed over just as quietly.
    commit(game::QueueRelayChainCommand::make(nullptr, {}, &ball, nullptr));
    commit(game::QueueNeutronStarPulseCommand::make(nullptr, nullptr, nullptr));
    EXPECT_TRUE(board.log.empty());
}

}  // namespace
