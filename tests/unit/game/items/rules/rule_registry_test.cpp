#include "game/items/rules/rule_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/item.h"
#include "tests/support/rules_fixtures.h"

namespace {

using game::RuleBinding;
using game::RuleRegistry;

std::vector<std::string> ids(const game::RuleBindingListRef& list) {
    std::vector<std::string> result;
    for (const auto& binding : *list)
        result.push_back(binding->rule_id);
    return result;
}

// The peg-hit modify bindings of `role` that serve `item`, asked of the registry's index, and the
// same found by a walk of the role's whole list: what the index must answer.
std::vector<std::string> serving_ids(RuleRegistry& registry, game::ActionRole role, const game::Item* item) {
    return ids(registry.bindings_serving(game::ActionType::PEG_HIT, game::ActionPhase::MODIFY, role, item));
}
std::vector<std::string> walked_ids(RuleRegistry& registry, game::ActionRole role, const game::Item* item) {
    std::vector<std::string> kept;
    for (const auto& binding :
         *registry.bindings_for(game::ActionType::PEG_HIT, game::ActionPhase::MODIFY, role)) {
        if (binding->serves_item(item)) {
            kept.push_back(binding->rule_id);
        }
    }
    return kept;
}

TEST(RuleRegistry, QueriesComeBackInAscendingPriorityStableForEqualOnes) {
    RuleRegistry registry;
    registry.register_binding(test::rules_binding("zero_a", game::ActionType::PEG_DESTROY_REQUEST,
                                                  game::ActionPhase::GUARD, game::ActionRole::TARGET_PEG, 0));
    registry.register_binding(test::rules_binding("sturdy", game::ActionType::PEG_DESTROY_REQUEST,
                                                  game::ActionPhase::GUARD, game::ActionRole::TARGET_PEG,
                                                  -90));
    registry.register_binding(test::rules_binding("zero_b", game::ActionType::PEG_DESTROY_REQUEST,
                                                  game::ActionPhase::GUARD, game::ActionRole::ANY, 0));
    registry.register_binding(test::rules_binding("imperishable", game::ActionType::PEG_DESTROY_REQUEST,
                                                  game::ActionPhase::GUARD, game::ActionRole::TARGET_PEG,
                                                  -100));
    registry.register_binding(test::rules_binding("zero_c", game::ActionType::PEG_DESTROY_REQUEST,
                                                  game::ActionPhase::GUARD, game::ActionRole::TARGET_PEG, 0));

    EXPECT_EQ(ids(registry.bindings_for("peg_destroy_request", "guard", "target_peg")),
              (std::vector<std::string>{"imperishable", "sturdy", "zero_a", "zero_b", "zero_c"}));
    // An empty-role binding serves every role; another role sees only it.
    EXPECT_EQ(ids(registry.bindings_for("peg_destroy_request", "guard", "source_ball")),
              (std::vector<std::string>{"zero_b"}));
    // A query without role takes every binding of the key.
    EXPECT_EQ(registry.bindings_for("peg_destroy_request", "guard")->size(), 5u);
    EXPECT_TRUE(registry.bindings_for("peg_destroy_request", "modify", "target_peg")->empty());
}

TEST(RuleRegistry, CachedListsAreSharedUntilTheirKeyChanges) {
    RuleRegistry registry;
    registry.register_binding(test::rules_binding("a", game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                                  game::ActionRole::TARGET_PEG, 0));
    auto first = registry.bindings_for("peg_hit", "modify", "target_peg");
    auto other_role = registry.bindings_for("peg_hit", "modify", "source_ball");
    auto empty = registry.bindings_for("bucket_land", "modify", "");
    EXPECT_EQ(registry.bindings_for("peg_hit", "modify", "target_peg"), first);  // the same list
    EXPECT_EQ(registry.bindings_for("bucket_land", "modify", ""), empty);        // empty answers are cached

    // Another phase of the same type leaves this key's cache alone.
    registry.register_binding(test::rules_binding("b", game::ActionType::PEG_HIT, game::ActionPhase::AFTER,
                                                  game::ActionRole::ANY, 0));
    EXPECT_EQ(registry.bindings_for("peg_hit", "modify", "target_peg"), first);

    // Same type and phase, another role: both cached lists are dropped, the old one untouched.
    registry.register_binding(test::rules_binding("c", game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                                  game::ActionRole::SOURCE_BALL, -1));
    auto refreshed = registry.bindings_for("peg_hit", "modify", "target_peg");
    EXPECT_NE(refreshed, first);
    EXPECT_EQ(first->size(), 1u);
    EXPECT_EQ(ids(registry.bindings_for("peg_hit", "modify", "source_ball")),
              (std::vector<std::string>{"c"}));
    EXPECT_NE(registry.bindings_for("peg_hit", "modify", "source_ball"), other_role);

    registry.register_binding(test::rules_binding("d", game::ActionType::BUCKET_LAND,
                                                  game::ActionPhase::MODIFY, game::ActionRole::ANY, 0));
    EXPECT_EQ(registry.bindings_for("bucket_land", "modify", "")->size(), 1u);
}

TEST(RuleRegistry, FactBindingsLiveInTheirOwnTable) {
    RuleRegistry registry;
    registry.register_binding(RuleBinding::make_fact("fact_rule", "keyword_delta_applied",
                                                     game::RuleContext::handler([](game::RuleContext&) {}),
                                                     game::ActionRole::SOURCE_BALL));
    registry.register_fact(
        RuleBinding::make_fact("no_type", "", game::RuleContext::handler([](game::RuleContext&) {})));

    EXPECT_FALSE(registry.has_bindings_for_action(""));
    EXPECT_TRUE(registry.bindings_for("", "", "")->empty());
    EXPECT_EQ(ids(registry.fact_bindings_for("keyword_delta_applied", "source_ball")),
              (std::vector<std::string>{"fact_rule"}));
    EXPECT_TRUE(registry.fact_bindings_for("keyword_delta_applied", "target_peg")->empty());
    EXPECT_EQ(registry.all_bindings().size(), 1u);
}

TEST(RuleRegistry, UnregisterOwnerRemovesByIdentityAndRefreshesPresence) {
    RuleRegistry registry;
    auto ball = test::rules_item("ball_1");
    auto twin = test::rules_item("ball_1");  // same id, another object
    registry.register_binding(test::rules_binding("mine", game::ActionType::ITEM_UPGRADED,
                                                  game::ActionPhase::AFTER, game::ActionRole::ANY, 0)
                                  ->with_owner(ball.get()));
    registry.register_binding(RuleBinding::make_fact("mine_fact", "keyword_delta_applied",
                                                     game::RuleContext::handler([](game::RuleContext&) {}))
                                  ->with_owner(ball.get()));
    registry.register_binding(test::rules_binding("theirs", game::ActionType::PEG_HIT,
                                                  game::ActionPhase::MODIFY, game::ActionRole::ANY, 0)
                                  ->with_owner(twin.get()));

    EXPECT_TRUE(registry.has_bindings_for_action("item_upgraded"));
    EXPECT_EQ(registry.fact_bindings_for("keyword_delta_applied")->size(), 1u);
    EXPECT_EQ(registry.unregister_owner(nullptr), 0u);
    EXPECT_EQ(registry.unregister_owner(ball.get()), 2u);
    EXPECT_FALSE(registry.has_bindings_for_action("item_upgraded"));
    EXPECT_TRUE(registry.fact_bindings_for("keyword_delta_applied")->empty());
    EXPECT_TRUE(registry.has_bindings_for_action("peg_hit"));
    EXPECT_EQ(registry.unregister_owner(ball.get()), 0u);
    EXPECT_EQ(ids(registry.bindings_for("peg_hit", "modify")), (std::vector<std::string>{"theirs"}));
}

// A binding's owner is held weakly: once the item is freed the binding serves nobody, and an item
// made afterwards (the allocator may hand it the very same address) is never taken for the old one.
TEST(RuleRegistry, AFreedOwnerIsNeverMistakenForANewItem) {
    RuleRegistry registry;
    auto ball = test::rules_item("ball_1");
    const game::Item* old_address = ball.get();
    auto binding = test::rules_binding("mine", game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                       game::ActionRole::ANY, 0)
                       ->with_owner(ball.get());
    registry.register_binding(binding);
    auto unowned = test::rules_binding("system", game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                       game::ActionRole::ANY, 0);
    ASSERT_TRUE(binding->serves_item(ball.get()));
    EXPECT_EQ(binding->owner(), ball);

    ball.reset();
    auto newcomer = test::rules_item("ball_2");
    EXPECT_TRUE(binding->has_owner());
    EXPECT_EQ(binding->owner(), nullptr);
    EXPECT_FALSE(binding->serves_item(newcomer.get()));
    EXPECT_FALSE(binding->serves_item(old_address));
    EXPECT_EQ(registry.unregister_owner(newcomer.get()), 0u);
    EXPECT_TRUE(unowned->serves_item(newcomer.get())) << "a binding without owner serves everyone";
}

// What the resolver runs for one participant: the role's list with everything that cannot
// serve the participant's item left out, order kept, current through registrations and removals.
TEST(RuleRegistry, BindingsServingAnItemAreTheRolesListFilteredByOwner) {
    using game::ActionPhase;
    using game::ActionRole;
    using game::ActionType;
    RuleRegistry registry;
    auto ruby = test::rules_item("ruby");
    auto coil = test::rules_item("coil");
    auto loner = test::rules_item("loner");
    auto add = [&](const std::string& id, int64_t priority, game::Item* owner) {
        auto binding = test::rules_binding(id, ActionType::PEG_HIT, ActionPhase::MODIFY,
                                           ActionRole::BOARD_PEG, priority);
        registry.register_binding(owner != nullptr ? binding->with_owner(owner) : binding);
    };
    auto serving = [&](const game::Item* item) { return serving_ids(registry, ActionRole::BOARD_PEG, item); };
    auto walked = [&](const game::Item* item) { return walked_ids(registry, ActionRole::BOARD_PEG, item); };
    EXPECT_TRUE(serving(ruby.get()).empty());

    add("ruby_late", 5, ruby.get());
    add("coil_first", 0, coil.get());
    add("system", 2, nullptr);
    add("ruby_early", 1, ruby.get());
    EXPECT_EQ(serving(ruby.get()), (std::vector<std::string>{"ruby_early", "system", "ruby_late"}));
    EXPECT_EQ(serving(coil.get()), (std::vector<std::string>{"coil_first", "system"}));
    EXPECT_EQ(serving(loner.get()), (std::vector<std::string>{"system"}));
    for (const auto& item : {ruby, coil, loner}) {
        EXPECT_EQ(serving(item.get()), walked(item.get())) << item->item_instance_id;
    }

    registry.unregister_owner(ruby.get());
    add("loner_rule", 3, loner.get());
    EXPECT_EQ(serving(ruby.get()), (std::vector<std::string>{"system"}));
    EXPECT_EQ(serving(loner.get()), (std::vector<std::string>{"system", "loner_rule"}));
    EXPECT_TRUE(ids(registry.bindings_serving(ActionType::PEG_HIT, ActionPhase::MODIFY,
                                              ActionRole::SOURCE_BALL, coil.get()))
                    .empty());
}

// Owner searches are kept by address in a few places: with many owners and items asked about
// in turn, places are shared and taken over, and every answer must still be the walk's, before
// and after the registry changes.
// `item_count` items take turns, every other one owning a binding, before and after the owners
// change: the index's kept owner searches answer as a walk of the whole list does.
void expect_kept_owner_searches_answer_like_the_walk(int item_count) {
    using game::ActionPhase;
    using game::ActionRole;
    using game::ActionType;
    RuleRegistry registry;
    std::vector<std::shared_ptr<game::Item>> items;
    for (int i = 0; i < item_count; ++i) {
        items.push_back(test::rules_item("item_" + std::to_string(i)));
    }
    auto add = [&](const std::string& id, game::Item* owner) {
        auto binding =
            test::rules_binding(id, ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::TARGET_PEG, 0);
        registry.register_binding(owner != nullptr ? binding->with_owner(owner) : binding);
    };
    // Every other item owns a binding; the rest are asked about too.
    for (size_t i = 0; i < items.size(); i += 2) {
        add("own_" + std::to_string(i), items[i].get());
    }
    add("system", nullptr);
    auto serving = [&](const game::Item* item) {
        return serving_ids(registry, ActionRole::TARGET_PEG, item);
    };
    auto walked = [&](const game::Item* item) { return walked_ids(registry, ActionRole::TARGET_PEG, item); };
    auto all_agree = [&](const char* when) {
        // Twice round, forwards then backwards: the second asks find places the first kept.
        for (int round = 0; round < 2; ++round) {
            for (size_t k = 0; k < items.size(); ++k) {
                const game::Item* item = items[round == 0 ? k : items.size() - 1 - k].get();
                EXPECT_EQ(serving(item), walked(item)) << when << ": " << item->item_instance_id;
            }
        }
    };
    all_agree("first asked");
    // Owners change: the kept searches of the old index must not answer for the new one.
    for (size_t i = 0; i < items.size(); i += 4) {
        registry.unregister_owner(items[i].get());
    }
    add("late_owner", items[1].get());
    all_agree("after a change");
}

TEST(RuleRegistry, KeptOwnerSearchesAnswerLikeTheWalkAsItemsTakeTurns) {
    expect_kept_owner_searches_answer_like_the_walk(96);
}

// More owners than the index keeps places for, at its largest: owners share places, and each
// search kept in one answers only for the item it was made for.
TEST(RuleRegistry, KeptOwnerSearchesOfMoreOwnersThanPlacesAnswerLikeTheWalk) {
    expect_kept_owner_searches_answer_like_the_walk(2200);
}

// A walk that runs bindings straight from the typed lists holds the registry instead of sharing
// each list: a list the registry replaces meanwhile lives on until the last hold ends, and no
// longer than that.
TEST(RuleRegistry, AHeldRegistryKeepsTheListsItReplacesUntilTheLastHoldEnds) {
    using game::ActionPhase;
    using game::ActionRole;
    using game::ActionType;
    auto ruby = test::rules_item("ruby");
    for (const int holds : {0, 1, 2}) {
        RuleRegistry registry;
        auto add = [&](const std::string& id, game::Item* owner) {
            auto binding =
                test::rules_binding(id, ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::BOARD_PEG, 0);
            registry.register_binding(owner != nullptr ? binding->with_owner(owner) : binding);
        };
        add("system", nullptr);
        add("ruby", ruby.get());
        for (int i = 0; i < holds; ++i) {
            registry.begin_hold();
        }
        const std::weak_ptr<const game::RuleBindingList> whole =
            registry.bindings_view(ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::BOARD_PEG);
        const std::weak_ptr<const game::RuleBindingList> owned = registry.bindings_serving(
            ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::BOARD_PEG, ruby.get());
        ASSERT_EQ(owned.lock()->size(), 2u);
        registry.unregister_owner(ruby.get());
        // Asked again, the typed table answers the new lists.
        EXPECT_EQ(ids(registry.bindings_serving(ActionType::PEG_HIT, ActionPhase::MODIFY,
                                                ActionRole::BOARD_PEG, ruby.get())),
                  (std::vector<std::string>{"system"}));
        EXPECT_EQ(whole.expired(), holds == 0) << holds;
        EXPECT_EQ(owned.expired(), holds == 0) << holds;
        for (int i = holds; i > 0; --i) {
            EXPECT_FALSE(owned.expired()) << "released before the last hold ended";
            registry.end_hold();
        }
        EXPECT_TRUE(whole.expired());
        EXPECT_TRUE(owned.expired());
    }
}

// The typed queries answer from their own table: the same lists as the text queries, current
// after every registration and removal, including answers cached before the change.
TEST(RuleRegistry, TypedQueriesAgreeWithTextQueriesThroughChanges) {
    using game::ActionPhase;
    using game::ActionRole;
    using game::ActionType;
    RuleRegistry registry;
    auto ball = test::rules_item("ball_1");
    auto typed = [&](ActionRole role) {
        return ids(registry.bindings_for(ActionType::PEG_HIT, ActionPhase::MODIFY, role));
    };
    EXPECT_FALSE(registry.has_bindings_for_action(ActionType::PEG_HIT));
    EXPECT_TRUE(typed(ActionRole::ANY).empty());

    registry.register_binding(
        test::rules_binding("peg_rule", ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::TARGET_PEG, 5));
    registry.register_binding(
        test::rules_binding("any_rule", ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::ANY, 1)
            ->with_owner(ball.get()));
    EXPECT_TRUE(registry.has_bindings_for_action(ActionType::PEG_HIT));
    EXPECT_FALSE(registry.has_bindings_for_action(ActionType::BUCKET_LAND));
    EXPECT_EQ(typed(ActionRole::ANY), (std::vector<std::string>{"any_rule", "peg_rule"}));
    EXPECT_EQ(typed(ActionRole::TARGET_PEG), ids(registry.bindings_for("peg_hit", "modify", "target_peg")));
    EXPECT_EQ(typed(ActionRole::SOURCE_BALL), (std::vector<std::string>{"any_rule"}));
    EXPECT_TRUE(ids(registry.bindings_for(ActionType::PEG_HIT, ActionPhase::AFTER, ActionRole::ANY)).empty());

    registry.unregister_owner(ball.get());
    EXPECT_EQ(typed(ActionRole::SOURCE_BALL), (std::vector<std::string>{}));
    EXPECT_EQ(typed(ActionRole::TARGET_PEG), (std::vector<std::string>{"peg_rule"}));
    registry.register_binding(test::rules_binding("late_rule", ActionType::PEG_HIT, ActionPhase::MODIFY,
                                                  ActionRole::TARGET_PEG, 0));
    EXPECT_EQ(typed(ActionRole::TARGET_PEG), (std::vector<std::string>{"late_rule", "peg_rule"}));
}

TEST(RuleRegistry, AllBindingsFollowKeyCreationThenRegistrationOrder) {
    RuleRegistry registry;
    registry.register_binding(test::rules_binding("hit_late", game::ActionType::PEG_HIT,
                                                  game::ActionPhase::MODIFY, game::ActionRole::ANY, 5));
    registry.register_binding(test::rules_binding("land", game::ActionType::BUCKET_LAND,
                                                  game::ActionPhase::MODIFY, game::ActionRole::ANY, 0));
    registry.register_binding(test::rules_binding("hit_early", game::ActionType::PEG_HIT,
                                                  game::ActionPhase::MODIFY, game::ActionRole::ANY, -5));
    registry.register_binding(RuleBinding::make_fact("fact", "keyword_delta_applied",
                                                     game::RuleContext::handler([](game::RuleContext&) {})));
    std::vector<std::string> order;
    for (const auto& binding : registry.all_bindings())
        order.push_back(binding->rule_id);
    EXPECT_EQ(order, (std::vector<std::string>{"hit_late", "hit_early", "land", "fact"}));
}

TEST(RuleRegistry, QueriesByViewsOfLargerTextsShareTheCachedAnswer) {
    RuleRegistry registry;
    registry.register_binding(test::rules_binding("a", game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                                  game::ActionRole::TARGET_PEG, 0));
    const std::string text = "peg_hit::modify::target_peg";
    const std::string_view view = text;
    auto by_views = registry.bindings_for(view.substr(0, 7), view.substr(9, 6), view.substr(17));
    EXPECT_EQ(ids(by_views), (std::vector<std::string>{"a"}));
    EXPECT_EQ(registry.bindings_for("peg_hit", "modify", "target_peg"), by_views);
    EXPECT_TRUE(registry.has_bindings_for_action(view.substr(0, 7)));
    EXPECT_FALSE(registry.has_bindings_for_action(view.substr(0, 3)));
}

}  // namespace
