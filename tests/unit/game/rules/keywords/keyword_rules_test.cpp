/*
 * Exercises the keyword destroy guards and the KeywordRegistry, then plays one shipped peg on a
 * full board. The guard tests call the static guard functions on a hand-built action and read the
 * outcome from the shared destroy request and the action frame. The registry tests load JSON
 * keyword definitions through a rule factory and look at the bindings and passive modifiers that
 * setup produces, for an item or globally. KeywordRegistry is static state, so the fixture resets
 * it and hands it a factory before a load, and restores the start-up rules afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/actions/action_resolver.h"
#include "game/actions/commands/consume_imperishable_guard_command.h"
#include "game/actions/gameplay_action.h"
#include "game/board/actors/ball.h"
#include "game/flow/game_assembly.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/destroy_request.h"
#include "game/items/keywords/keyword_registry.h"
#include "game/items/peg_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_registry.h"
#include "game/rules/keywords/imperishable_destroy_guard.h"
#include "game/rules/keywords/keyword_rules.h"
#include "game/rules/keywords/regeneration_refire.h"
#include "game/rules/keywords/sturdy_peg_destroy_guard.h"
#include "game/rules/landing/landing_rules.h"
#include "game/run/items_database.h"
#include "tests/support/log_capture.h"
#include "tests/support/rules_fixtures.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/shipped_board.h"

namespace {

using game::ActionRole;
using game::ActionTarget;
using game::KeywordRegistry;

// One peg-destroy action with the peg as its target and a DestroyRequest under the "request"
// parameter. The action is declared last because members are built in declaration order and its
// initialiser reads peg and request; moved up, it would read members not yet built.
struct DestroyFixture {
    std::shared_ptr<game::PegItem> peg = test::rules_item<game::PegItem>("peg_1");
    std::shared_ptr<game::DestroyRequest> request = std::make_shared<game::DestroyRequest>();
    test::RulesActionFixture action;

    DestroyFixture()
        : action(game::ActionType::PEG_DESTROY_REQUEST,
                 {ActionTarget::from_item(ActionRole::TARGET_PEG, peg)}, {{"request", request}}) {
        // The action already holds this request through a shared pointer, so filling it in here
        // still reaches the guard, and the tests can read the guard's marks back through
        // f.request.
        request->target_kind = game::DestroyRequest::TargetKind::PEG;
        request->peg_item = peg;
        request->position = {40.0f, 80.0f};
    }
};

// The guard splits its work in two: it marks the request as blocked at once, but leaves the
// spending of the charge to a queued command.
TEST(ImperishableDestroyGuard, BlocksOneRequestPerChargeThroughItsCommand) {
    DestroyFixture f;
    auto guard = std::make_shared<game::ImperishableDestroyGuard>();
    f.action.bind(0, guard);

    game::ImperishableDestroyGuard::guard_destroy(f.action.ctx);  // no charge: nothing happens
    EXPECT_FALSE(f.request->actual_removal_blocked);
    EXPECT_TRUE(f.action.frame->commands.empty());

    // Two charges let the checks tell the price of one request, 1, from the whole stock.
    f.peg->add_imperishable_charges(2);
    game::ImperishableDestroyGuard::guard_destroy(f.action.ctx);
    EXPECT_TRUE(f.request->actual_removal_blocked);
    EXPECT_TRUE(f.request->blocked_by_imperishable);
    EXPECT_EQ(f.request->consumed_imperishable_charges, 1);
    ASSERT_EQ(f.action.frame->commands.size(), 1u);
    auto command =
        std::dynamic_pointer_cast<game::ConsumeImperishableGuardCommand>(f.action.frame->commands[0]);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->target_item, f.peg);
    EXPECT_EQ(command->request, f.request);
    EXPECT_EQ(command->feedback_position, f.request->get_target_position());
    EXPECT_EQ(f.peg->imperishable_charges, 2);  // spent by the command's handler, not the rule
}

// Unlike the imperishable guard, which marks the removal as blocked, this one cancels the destroy
// path, notes itself as the reason and leaves a guard on the frame.
TEST(SturdyPegDestroyGuard, CancelsTheDestroyPathWithItsReason) {
    DestroyFixture f;
    auto sturdy = std::make_shared<game::SturdyPegDestroyGuard>();
    f.action.bind(0, sturdy);
    game::SturdyPegDestroyGuard::guard_destroy(f.action.ctx);
    EXPECT_TRUE(f.request->destroy_path_cancelled);
    EXPECT_TRUE(f.request->cancelled_by_sturdy);
    EXPECT_TRUE(f.action.frame->has_guard());

    // The same peg in an action without a "request" parameter: the guard has nothing to cancel and
    // must leave the frame unguarded.
    test::RulesActionFixture without_request{game::ActionType::PEG_DESTROY_REQUEST,
                                             {ActionTarget::from_item(ActionRole::TARGET_PEG, f.peg)}};
    without_request.bind(0, sturdy);
    game::SturdyPegDestroyGuard::guard_destroy(without_request.ctx);
    EXPECT_FALSE(without_request.frame->has_guard());
}

TEST(KeywordGuards, ImperishableRunsBeforeSturdyBeforeOrdinaryGuards) {
    game::RuleRegistry registry;
    auto peg = test::rules_item<game::PegItem>("peg_1");
    // The three rules go in last-to-first compared with the order expected below, so insertion
    // order alone cannot pass the test.
    registry.register_binding(test::rules_binding("ordinary", game::ActionType::PEG_DESTROY_REQUEST,
                                                  game::ActionPhase::GUARD, game::ActionRole::TARGET_PEG, 0));
    std::make_shared<game::SturdyPegDestroyGuard>()->setup_rules(registry, peg.get(), 1);
    std::make_shared<game::ImperishableDestroyGuard>()->setup_rules(registry, peg.get(), 0);
    std::vector<std::string> order;
    for (const auto& binding : *registry.bindings_for("peg_destroy_request", "guard", "target_peg")) {
        order.push_back(binding->rule_id);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"imperishable_destroy_guard.peg", "sturdy_peg_destroy_guard",
                                               "ordinary"}));
    // The imperishable guard covers balls as well as pegs, so it adds a ball binding even though
    // its owner here is a peg.
    EXPECT_EQ(registry.bindings_for("ball_destroy_request", "guard", "target_ball")->size(), 1u);
}

/// A rule whose binding reports under the rule's own id.
class PlainKeywordRule : public game::ItemRule {
public:
    std::shared_ptr<game::ItemRule> clone() const override {
        return std::make_shared<PlainKeywordRule>(*this);
    }
    std::string default_rule_id() const override { return "plain_keyword_rule"; }
    const char* rule_class() const override { return "PlainKeywordRule"; }
    // The binding id equals default_rule_id, and the registry then puts the keyword's id in front:
    // under "critical" it becomes critical.plain_keyword_rule. An id that differs from the rule's
    // own is kept as it is, so the two strings here must stay the same.
    void setup_rules(game::RuleRegistry& registry, game::Item* owner, int64_t rule_index) override {
        registry.register_binding(test::rules_binding("plain_keyword_rule", game::ActionType::PEG_HIT,
                                                      game::ActionPhase::MODIFY, game::ActionRole::ANY, 0)
                                      ->with_owner(owner, _self_ref(), rule_index));
    }
};

/// A stand-in for the pending refire rule of the bucket-flow family.
class PendingRefireStandIn : public game::ItemRule {
public:
    std::shared_ptr<game::ItemRule> clone() const override {
        return std::make_shared<PendingRefireStandIn>(*this);
    }
    std::string default_rule_id() const override { return "pending_regeneration_refire"; }
    // The regeneration test reads this class name back from the binding's owner rule, which shows
    // that RegenerationRefire registers its inner rule and not itself.
    const char* rule_class() const override { return "PendingRegenerationRefire"; }
    void setup_rules(game::RuleRegistry& registry, game::Item* owner, int64_t rule_index) override {
        registry.register_binding(
            test::rules_binding("pending_regeneration_refire", game::ActionType::BUCKET_LAND,
                                game::ActionPhase::MODIFY, game::ActionRole::SOURCE_BALL, 0)
                ->with_owner(owner, _self_ref(), rule_index));
    }
};

// Gives each test an emptied KeywordRegistry, a factory that knows the rule classes named in the
// keyword files, and a temporary directory to write such files in.
class KeywordRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeywordRegistry::reset();
        game::register_rule_framework_rules(factory);
        game::register_keyword_rules(factory);
        factory.register_rule_class<PlainKeywordRule>();
        factory.register_rule_class<PendingRefireStandIn>();
        // The registry is given the address of a fixture member, so it must be pointed elsewhere
        // before the fixture is destroyed. TearDown runs before that and sees to it.
        KeywordRegistry::set_rule_factory(&factory);
    }
    void TearDown() override {
        KeywordRegistry::reset();
        game::GameAssembly::register_rules();  // as the test main left it
    }
    // Writes one keyword file, with name as the stem. The stream is a temporary that closes at the
    // end of the statement, so the text is written out before the test calls load_from.
    void write(const std::string& name, const std::string& json) {
        std::ofstream(dir.file(name + ".json")) << json;
    }

    game::RuleFactory factory;
    test::ScopedTempDir dir;
};

// Five files are written and four load: the last has no keyword_id and is left out. The rest cover
// the ways in which a rule gets bound: by the item listing the keyword, which needs no flag, by
// auto_register for items that pass the type filter, and by global_register without an owner.
TEST_F(KeywordRegistryTest, ItemAutoAndGlobalKeywordsRegisterByTheirFlags) {
    write("critical", R"({"keyword_id": "critical", "item_register": false, "auto_register": true,
                          "item_type_filter": "peg", "rules": [{"class": "PlainKeywordRule"}]})");
    write("imperishable",
          R"({"keyword_id": "imperishable", "rules": [{"class": "ImperishableDestroyGuard"}]})");
    write("isolated", R"({"keyword_id": "isolated", "global_register": true,
                          "rules": [{"class": "PlainKeywordRule"}]})");
    write("regeneration", R"({"keyword_id": "regeneration", "item_type_filter": "ball",
                              "rules": [{"class": "RegenerationRefire"}]})");
    write("stimulant_bucket_extra_multiplier_runtime", R"({"display_name": "no id"})");
    KeywordRegistry::load_from(dir.path());
    ASSERT_EQ(KeywordRegistry::definitions().size(), 4u);
    EXPECT_EQ(KeywordRegistry::get_definition("stimulant_bucket_extra_multiplier_runtime"), nullptr);

    auto peg = test::rules_item<game::PegItem>("peg_1");
    peg->behavior_keyword_ids = {"imperishable", "critical", "imperishable",
                                 "regeneration", "isolated", "unknown"};
    game::RuleRegistry registry;
    // One call covers both the keywords the peg lists and the auto-registered ones its type lets
    // through. Two listings of imperishable at two bindings each make four, and critical adds the
    // fifth.
    KeywordRegistry::setup_item_keyword_rules(registry, peg.get());
    std::vector<std::string> ids;
    for (const auto& binding : registry.all_bindings())
        ids.push_back(binding->rule_id);
    // Listed twice registers twice; "critical" is not item-registered but comes in the auto pass;
    // regeneration does not apply to a peg; "isolated" is global, so its global binding serves the
    // peg and an owned one would run it twice. The guard ids keep their own dotted names.
    // (all_bindings groups by the order in which each type and phase first appeared.)
    EXPECT_EQ(ids,
              (std::vector<std::string>{"imperishable_destroy_guard.ball", "imperishable_destroy_guard.ball",
                                        "imperishable_destroy_guard.peg", "imperishable_destroy_guard.peg",
                                        "critical.plain_keyword_rule"}));
    for (const auto& binding : registry.all_bindings()) {
        EXPECT_TRUE(binding->is_owned_by(peg.get()));
        // An index of -1 says that the rule does not sit in the item's own rules list, where
        // indexes start at 0; the owner is still set.
        EXPECT_EQ(binding->owner_rule_index, -1);
    }

    auto ball = test::rules_item<game::BallItem>("ball_1");
    ball->behavior_keyword_ids = {"regeneration"};
    game::RuleRegistry ball_registry;
    KeywordRegistry::setup_item_keyword_rules(ball_registry, ball.get());
    auto refire = ball_registry.bindings_for("bucket_land", "modify", "source_ball");
    ASSERT_EQ(refire->size(), 1u);
    EXPECT_EQ((*refire)[0]->rule_id,
              "pending_regeneration_refire");  // differs from "regeneration_refire": kept
    EXPECT_STREQ((*refire)[0]->owner_rule->rule_class(), "PendingRegenerationRefire");

    // Of the four definitions only isolated carries global_register, so it is the one binding
    // here. It gets the keyword's prefix like an owned binding but has no owner.
    game::RuleRegistry global;
    KeywordRegistry::setup_global_keyword_rules(global);
    ASSERT_EQ(global.all_bindings().size(), 1u);
    EXPECT_EQ(global.all_bindings()[0]->rule_id, "isolated.plain_keyword_rule");
    EXPECT_FALSE(global.all_bindings()[0]->has_owner());
}

// A bad value costs as little as possible: the one definition is dropped, while its rule and the
// keyword remain. The message has to lead an author to the place, so it gives the file path, the
// indexes down to the field and the word it did not know.
TEST_F(KeywordRegistryTest, AMisspeltActionTypeInAKeywordFileNamesTheFileAndField) {
    write("critical", R"({"keyword_id": "critical", "rules": [{"class": "ItemRule", "definitions": [
        {"action_type": "bucket_lnd", "phase": "modify", "role": "source_ball"}]}]})");
    test::ScopedLogCapture log;
    KeywordRegistry::load_from(dir.path());
    EXPECT_TRUE(log.contains(dir.file("critical.json") +
                             ": rules[0].definitions[0].action_type: unknown action type \"bucket_lnd\""));
    auto critical = KeywordRegistry::get_definition("critical");
    ASSERT_NE(critical, nullptr) << "the keyword still loads";
    ASSERT_EQ(critical->rules.size(), 1u);
    EXPECT_TRUE(critical->rules[0]->definitions.empty());
}

// Three modifiers leave different gaps: one has no key, one has a fixed key but no target, and one
// names its key, target and source. Setup fills missing fields from the owner and leaves named
// ones alone.
TEST_F(KeywordRegistryTest, PassiveModifiersAreKeyedPerOwnerOrShared) {
    write("regeneration",
          R"({"keyword_id": "regeneration", "global_register": true, "passive_value_modifiers": [
        {"value_key": "refires", "value": 1},
        {"key": "shared_key", "value_key": "refires", "value": 2},
        {"key": "aimed", "value_key": "refires", "value": 3, "target_catalog_id": "ball.other",
         "source_item_id": "relic_1", "source_rule_id": "aimed_rule"}]})");
    KeywordRegistry::load_from(dir.path());
    auto definition = KeywordRegistry::get_definition("regeneration");
    ASSERT_NE(definition, nullptr);

    game::RuleValueStore store;
    auto ball = test::rules_item<game::BallItem>("ball_7");
    ball->catalog_id = "ball.seven";
    ball->behavior_keyword_ids = {"regeneration"};
    KeywordRegistry::setup_item_keyword_passives(&store, ball.get());
    // A modifier without a key gets one built from the keyword id, the owner's instance id and its
    // position in the list: regeneration, ball_7 and 0 give keyword.regeneration.ball_7.0. Two
    // balls with the keyword thus keep separate entries.
    auto own = store.get_modifier("keyword.regeneration.ball_7.0");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->target_item_id, "ball_7");
    EXPECT_EQ(own->target_catalog_id, "ball.seven");
    EXPECT_EQ(own->source_item_id, "ball_7");
    // Later owners share this definition; had the derived key been written into it, the next ball
    // would reuse ball_7's key.
    EXPECT_TRUE(definition->passive_value_modifiers[0]->key.empty());  // the asset is untouched
    // Fields the asset names are kept: an aimed target is not redirected to the owner.
    auto aimed = store.get_modifier("aimed");
    ASSERT_NE(aimed, nullptr);
    EXPECT_EQ(aimed->target_item_id, "");
    EXPECT_EQ(aimed->target_catalog_id, "ball.other");
    EXPECT_EQ(aimed->source_item_id, "relic_1");
    EXPECT_EQ(aimed->source_rule_id, "aimed_rule");

    KeywordRegistry::setup_global_keyword_passives(&store);
    // The global pass puts the word global where the owner's instance id would stand and leaves
    // the target empty, as there is no owner to aim at.
    ASSERT_NE(store.get_modifier("keyword.regeneration.global.0"), nullptr);
    EXPECT_EQ(store.get_modifier("keyword.regeneration.global.0")->target_item_id, "");

    // A fixed key is shared: the last owner set up wins, and a rebuild replaces instead of adding.
    auto other = test::rules_item<game::BallItem>("ball_8");
    other->behavior_keyword_ids = {"regeneration"};
    KeywordRegistry::setup_item_keyword_passives(&store, other.get());
    KeywordRegistry::setup_item_keyword_passives(&store, other.get());
    EXPECT_EQ(store.get_modifier("shared_key")->target_item_id, "ball_8");
    // The five are the keyless entry for ball_7, for ball_8 and for the global pass, plus
    // shared_key and aimed, which are stored once however many owners were set up.
    EXPECT_EQ(store.size(), 5u);
}

TEST_F(KeywordRegistryTest, TheShippedDefinitionsLoadWithoutComplaint) {
    game::register_landing_rules(factory);  // as start-up's factory has it
    test::ScopedLogCapture log;
    KeywordRegistry::load_from(std::string(BRIMWOLD_SOURCE_DIR) +
                               "/content/items/_shared/keywords/definitions");
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    std::vector<std::string> ids;
    for (const auto& definition : KeywordRegistry::definitions())
        ids.push_back(definition->keyword_id);
    // Compares order as well as content: a definition file added or removed must be matched in
    // builtin_definition_names, at the same place.
    EXPECT_EQ(ids, KeywordRegistry::builtin_definition_names());
    auto imperishable = KeywordRegistry::get_definition("imperishable");
    ASSERT_EQ(imperishable->rules.size(), 1u);
    EXPECT_TRUE(imperishable->rules[0]->is_rule_class("ImperishableDestroyGuard"));
    auto regeneration = std::dynamic_pointer_cast<game::RegenerationRefire>(
        KeywordRegistry::get_definition("regeneration")->rules.at(0));
    ASSERT_NE(regeneration, nullptr);
    EXPECT_NE(regeneration->inner_rule, nullptr);
    // The round multiplier registers once, without owner, for every board.
    auto stimulant = KeywordRegistry::get_definition("stimulant_bucket_extra_multiplier_runtime");
    ASSERT_EQ(stimulant->rules.size(), 1u);
    EXPECT_TRUE(stimulant->rules[0]->is_rule_class("StimulantBucketExtraMultiplierRuntime"));
    game::RuleRegistry global;
    KeywordRegistry::setup_global_keyword_rules(global);
    std::vector<std::string> global_ids;
    for (const auto& binding : global.all_bindings())
        global_ids.push_back(binding->rule_id);
    // The imperishable guard too, since any ball or peg may be given charges, and regeneration's
    // echo engine, so that every ball spends the echo it is given: both once, for every item.
    EXPECT_EQ(global_ids,
              (std::vector<std::string>{"imperishable_destroy_guard.ball", "imperishable_destroy_guard.peg",
                                        "pending_regeneration_refire",
                                        "stimulant_bucket_extra_multiplier_runtime.bucket",
                                        "stimulant_bucket_extra_multiplier_runtime.reset"}));
    // Both listed keywords were bound by the global pass above; an owned binding on top would run
    // their rules twice for this ball.
    auto ball = test::rules_item<game::BallItem>("ball_1");
    ball->behavior_keyword_ids = {"regeneration", "imperishable"};
    game::RuleRegistry owned;
    KeywordRegistry::setup_item_keyword_rules(owned, ball.get());
    EXPECT_TRUE(owned.all_bindings().empty()) << "listing a global keyword binds nothing more";
}

TEST_F(KeywordRegistryTest, WithoutAFactoryNothingLoadsUntilOneIsSet) {
    // The families live above the registry: it cannot make rules before it is handed a factory.
    KeywordRegistry::set_rule_factory(nullptr);
    const std::string directory =
        std::string(BRIMWOLD_SOURCE_DIR) + "/content/items/_shared/keywords/definitions";
    {
        test::ScopedLogCapture log;
        KeywordRegistry::load_from(directory);
        EXPECT_TRUE(log.contains("KeywordRegistry: no rule factory set"));
        EXPECT_TRUE(KeywordRegistry::definitions().empty());
    }
    // register_rules hands the registry a factory again, and the same directory then loads without
    // a reset: the failed load left nothing behind that stands in the way.
    game::GameAssembly::register_rules();
    KeywordRegistry::load_from(directory);
    EXPECT_EQ(KeywordRegistry::get_definition("stimulant_bucket_extra_multiplier_runtime")->rules.size(), 1u);
}

}  // namespace

namespace {

/// The product of a landing's "bucket_extra_multiplier" entries that no item is credited with.
double sourceless_extra_multiplier(const game::ActionFrameRef& frame) {
    // Starts at 1, the neutral factor, so a landing without such entries reads 1. Leaving out
    // entries with a source item keeps factors credited to the bucket or to other items out of the
    // result.
    double product = 1.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        if (entry->lane == "bucket_extra_multiplier" && !entry->source_item) {
            product *= entry->value;
        }
    }
    return product;
}

// The coffee peg only switches the round multiplier on; the landings it multiplies come from the
// keyword's global registration, so this plays the shipped coffee peg on a board the game builds.
TEST(ShippedStimulant, TheShippedCoffeePegStimulatesTheRestOfTheRound) {
    test::ShippedBoard board;
    board.place_peg("peg.coffee", 1);
    auto ball = board.add_ball("ball.standard");  // the round-start reset runs per equipped ball
    board.set_bucket(0, "bucket.x2_1");
    board.start_round();
    const auto registry = board.registry();
    ASSERT_NE(registry, nullptr);
    // Asks for a missing owner as well as the id, since an owned binding would mean that the
    // keyword came in through an item and not through the global pass.
    const auto has_binding = [&](const char* type, const char* phase, const std::string& id) {
        for (const auto& binding : *registry->bindings_for(type, phase, "source_ball")) {
            if (binding->rule_id == id && !binding->has_owner()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has_binding("bucket_land", "modify", "stimulant_bucket_extra_multiplier_runtime.bucket"));
    EXPECT_TRUE(has_binding("round_start", "after", "stimulant_bucket_extra_multiplier_runtime.reset"));

    game::Ball* node = board.launch(ball);
    ASSERT_NE(node, nullptr);
    const auto land = [&]() {
        const auto landings = board.land(node, 0).of("bucket_land");
        return landings.empty() ? nullptr : landings.front();
    };
    // The peg triggers on landing 15, so landings 1 to 14 must still read 1.
    for (int index = 0; index < 14; ++index) {
        const auto landing = land();
        ASSERT_NE(landing, nullptr);
        EXPECT_DOUBLE_EQ(sourceless_extra_multiplier(landing), 1.0) << index;
    }
    land();
    EXPECT_EQ(board.controller.pegs()->round_destroyed_peg_slots.count(1), 1u)
        << "the fifteenth landing exhausts the peg for the round";
    EXPECT_DOUBLE_EQ(sourceless_extra_multiplier(land()), 1.5);

    // The round-start notice is sent on the same board, so the drop back to 1 comes from the reset
    // binding found above.
    board.record([&] { board.controller.actions()->notify_round_start(); });
    EXPECT_DOUBLE_EQ(sourceless_extra_multiplier(land()), 1.0) << "the next round starts at 1";
}

}  // namespace
