/*
 * Pins how a stat modifier picks the items it applies to and how a registry keeps such modifiers
 * under their keys. A table drives lone modifiers through the scope names; the registry tests then
 * write, filter, copy and clear stored entries. Writing to a known key changes the stored object,
 * so a reference handed out earlier sees the new values. Each registry is local to its test, and
 * later checks read what the earlier calls left, so the steps cannot be reordered.
 */
#include "game/items/stat_modifier_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"

namespace {

using game::Item;
using game::StatModifier;

// The items stand in the order of the expected flags. The ball alone is given tags, so a tag scope
// that reached another item would show at once.
TEST(StatModifier, MatchesTargetsByScope) {
    auto ball = std::make_shared<game::BallItem>();
    auto peg = std::make_shared<game::PegItem>();
    auto relic = std::make_shared<game::RelicItem>();
    auto bucket = std::make_shared<game::BucketItem>();
    ball->tags = {Item::Tag::MONEY, Item::Tag::GEM};
    std::vector<Item*> items = {ball.get(), peg.get(), relic.get(), bucket.get()};

    struct Case {
        std::string scope;
        std::vector<std::string> tags;
        std::string target_id;
        std::vector<bool> expected;  // ball, peg, relic, bucket
    };
    // One shared tag is enough: {"food", "gem"} takes the ball through "gem". Case counts, so
    // "Money" takes nothing, and a tag scope with no tags matches nothing rather than everything.
    // A scope that is not known also matches nothing.
    const std::vector<Case> cases = {
        {"self", {}, "", {false, false, false, false}},
        {"all", {}, "", {true, true, true, true}},
        {"all_items", {}, "", {true, true, true, true}},
        {"equipped_items", {}, "", {true, true, true, true}},
        {"all_balls", {}, "", {true, false, false, false}},
        {"equipped_balls", {}, "", {true, false, false, false}},
        {"all_pegs", {}, "", {false, true, false, false}},
        {"equipped_pegs", {}, "", {false, true, false, false}},
        {"all_buckets", {}, "", {false, false, false, true}},
        {"all_relics", {}, "", {false, false, true, false}},
        {"equipped_relics", {}, "", {false, false, true, false}},
        {"item_id", {}, peg->id(), {false, true, false, false}},
        {"tag", {"money"}, "", {true, false, false, false}},
        {"tag", {"9"}, "", {true, false, false, false}},
        {"tag", {"food", "gem"}, "", {true, false, false, false}},
        {"tag", {"Money"}, "", {false, false, false, false}},
        {"tag", {}, "", {false, false, false, false}},
        {"everything", {}, "", {false, false, false, false}},
        // Same lengths as real scopes, one letter off.
        {"alx", {}, "", {false, false, false, false}},
        {"all_itemz", {}, "", {false, false, false, false}},
        {"all_bxlls", {}, "", {false, false, false, false}},
        {"equipped_ballz", {}, "", {false, false, false, false}},
        {"equipped_itemz", {}, "", {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // A new modifier for each row keeps the tags and target id of one case out of the next.
        auto modifier = StatModifier::make("k", "score", "flat_add", 1, "run", nullptr, -1, c.scope);
        modifier->set_tags(c.tags);
        modifier->set_target_item_id(c.target_id);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(modifier->matches_target(items[i]), c.expected[i]) << c.scope << " item " << i;
        }
        // A null item is refused under each scope, "all" included.
        EXPECT_FALSE(modifier->matches_target(nullptr)) << c.scope;
    }
}

TEST(StatModifierRegistry, DefaultsToRunWideModifiersForAllItems) {
    game::StatModifierRegistry registry;
    auto modifier = registry.increment_global_modifier("bonus", "score", "flat_add", 2);
    EXPECT_EQ(modifier->duration, "global_run");
    EXPECT_EQ(modifier->target_scope, "all");
    EXPECT_EQ(modifier->stacks, 1);

    // The trailing 2 after the scope counts too: a factor of 2 is stored as 4.
    auto doubled =
        registry.multiply_global_modifier("double", "score", 2, "global_run", nullptr, -1, "all", 2);
    EXPECT_DOUBLE_EQ(doubled->value, 4);

    // The key "bonus" is already stored, so scope, duration and rule index are overwritten in
    // place, and the reference from the first call shows them.
    registry.set_global_modifier_value("bonus", "score", "flat_add", 7, "round", nullptr, 2, "all_pegs");
    EXPECT_EQ(modifier->target_scope, "all_pegs");
    EXPECT_EQ(modifier->duration, "round");
    EXPECT_EQ(modifier->source_rule_index, 2);
}

TEST(StatModifierRegistry, ListsMatchingModifiersAndClearsByDuration) {
    game::StatModifierRegistry registry;
    auto peg = std::make_shared<game::PegItem>();
    registry.set_global_modifier_value("a", "health", "flat_add", 1, "round", nullptr, -1, "all_pegs");
    registry.set_global_modifier_value("b", "health", "flat_add", 1, "global_run", nullptr, -1, "all_balls");
    registry.set_global_modifier_value("c", "score", "flat_add", 1, "run", nullptr, -1, "all");
    registry.set_global_modifier_value("d", "health", "flat_add", 1, "global_run", nullptr, -1, "all");

    // Keys are one letter long, so a single string compare checks both which modifiers came back
    // and in which order.
    auto keys = [](const std::vector<game::StatModifierRef>& list) {
        std::string joined;
        for (const auto& modifier : list) {
            joined += modifier->key;
        }
        return joined;
    };
    // The peg drops "b" by scope and the stat name drops "c", which leaves "ad". Without a stat
    // name "c" comes back in.
    EXPECT_EQ(keys(registry.get_matching_modifiers(peg.get(), "health")), "ad");
    EXPECT_EQ(keys(registry.get_matching_modifiers(peg.get())), "acd");

    // The copy is taken before the clearing, so it still holds "a" afterwards.
    auto copy = registry.duplicate_with_modifiers();
    registry.clear_modifiers_by_duration("round");
    EXPECT_EQ(keys(registry.get_matching_modifiers(peg.get())), "cd");
    EXPECT_EQ(keys(copy->get_matching_modifiers(peg.get())), "acd");
    // The copy owns its modifiers: 50 written there leaves the 1 in the source registry.
    copy->get_global_modifier("c")->set_value(50);
    EXPECT_DOUBLE_EQ(registry.get_global_modifier("c")->value, 1);

    registry.clear_all();
    EXPECT_TRUE(registry.global_modifiers().empty());
}

}  // namespace
