/*
 * Checks a store of named state dictionaries that has to survive being written as JSON. Reading
 * hands out copies, while ensure_state hands out a reference to the stored dictionary, so callers
 * can write to it directly. Defaults are cleaned on the way in; direct writes are cleaned when the
 * store is saved or explicitly made writable. Duplicating the store copies nested dictionaries
 * too.
 */
#include "game/items/gameplay_state_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/object_id.h"
#include "tests/support/log_capture.h"

namespace {

using game::GameplayStateStore;

TEST(GameplayStateStore, EnsureStoresACopyAndGetNeverStores) {
    GameplayStateStore store;
    // An absent key yields an empty dictionary that belongs to the caller. Writing to it must not
    // create the key.
    eng::Dictionary written = store.get_state("absent");
    written.set("x", 1);
    EXPECT_FALSE(store.has_state("absent"));
    EXPECT_TRUE(store.get_state("absent").empty());

    eng::Dictionary defaults{{"multiplier", 1.0}};
    eng::Dictionary& state = store.ensure_state("stimulant_bucket_extra_multiplier", defaults);
    // Changing the caller's defaults afterwards must leave the stored 1.0 alone, which shows that
    // the store took a copy.
    defaults.set("multiplier", 5.0);
    EXPECT_EQ(state.get("multiplier"), eng::Variant(1.0));

    state.set("multiplier", 2.0);
    store.ensure_state("other");
    state.set("count", 3);  // still the stored dictionary after another key was added
    const eng::Dictionary stored = store.get_state("stimulant_bucket_extra_multiplier");
    EXPECT_EQ(stored.get("multiplier"), eng::Variant(2.0));
    EXPECT_EQ(stored.get("count"), eng::Variant(3));
    // Defaults apply only when the key is new. They now hold 5.0, yet the existing 2.0 is
    // returned.
    EXPECT_EQ(store.ensure_state("stimulant_bucket_extra_multiplier", defaults).get("multiplier"),
              eng::Variant(2.0));

    store.erase_state("stimulant_bucket_extra_multiplier");
    EXPECT_FALSE(store.has_state("stimulant_bucket_extra_multiplier"));
    EXPECT_EQ(store.keys(), std::vector<std::string>{"other"});
}

TEST(GameplayStateStore, DuplicateIsDeep) {
    GameplayStateStore store;
    store.ensure_state("a").set("nested", eng::Dictionary{{"n", 1}});
    auto copy = store.duplicate_runtime();
    // Writes through the nested dictionary itself. A shallow copy would share it, and the original
    // would then read 2 instead of 1.
    copy->ensure_state("a").lookup("nested")->dict_ref()->set("n", 2);
    copy->ensure_state("b");
    EXPECT_EQ(store.get_state("a").get("nested").as_dictionary().get("n"), eng::Variant(1));
    EXPECT_FALSE(store.has_state("b"));
}

// Each case stores one value as a default under rule.value and states whether the field survives
// and in what form. Points, colours and packed reals become plain lists, while object ids and
// numbers that are not finite lose their field.
TEST(GameplayStateStore, KeepsOnlyWhatTheAutosaveCanWrite) {
    const double inf = std::numeric_limits<double>::infinity();
    const eng::ObjectId live_object(3, 1);
    struct Case {
        const char* name;
        eng::Variant value;
        bool kept;
        eng::Variant stored;
    };
    // Cleaning a list removes the bad element and closes the gap, so {1, id, "a"} becomes {1, "a"}
    // and later elements change index. The container itself is kept.
    const std::vector<Case> cases = {
        {"int", 3, true, 3},
        {"real", 2.5, true, 2.5},
        {"text", "x", true, "x"},
        {"flag", false, true, false},
        {"null", eng::Variant(), true, eng::Variant()},
        {"vector becomes a pair", eng::Vector2(1, 2), true, eng::Array{1.0, 2.0}},
        {"colour becomes four reals", eng::Color(1, 0, 0.5f, 1), true, eng::Array{1.0, 0.0, 0.5, 1.0}},
        {"packed reals become a list", eng::Float32Array{0.5f, 2.0f}, true, eng::Array{0.5, 2.0}},
        {"object id dropped", live_object, false, eng::Variant()},
        {"infinity dropped", inf, false, eng::Variant()},
        {"NaN dropped", std::nan(""), false, eng::Variant()},
        {"unset point dropped", eng::Vector2::unset(), false, eng::Variant()},
        {"lists are cleaned element by element", eng::Array{1, live_object, "a"}, true, eng::Array{1, "a"}},
        {"nested dictionaries are cleaned", eng::Dictionary{{"id", live_object}, {"n", 1}}, true,
         eng::Dictionary{{"n", 1}}},
    };
    for (const Case& c : cases) {
        GameplayStateStore store;
        test::ScopedLogCapture log;
        // A new store per case is needed, because defaults are ignored for a key that already
        // exists.
        store.ensure_state("rule", eng::Dictionary{{"value", c.value}});
        const eng::Dictionary state = store.get_state("rule");
        EXPECT_EQ(state.has("value"), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(state.get("value"), c.stored) << c.name;
        }
        if (!c.kept) {
            EXPECT_TRUE(log.contains("GameplayStateStore: dropped")) << c.name;
            // The warning names the state key and the field, so the dropped value can be traced to
            // whoever wrote it.
            EXPECT_TRUE(log.contains("rule.value")) << c.name;
        }
    }
}

TEST(GameplayStateStore, CleansWhatCallersWroteBeforeSaving) {
    GameplayStateStore store;
    eng::Dictionary& state = store.ensure_state("rule");
    // These writes go through the reference and bypass the cleaning done on defaults, so the
    // object id stays in the live state until it is saved or cleaned.
    state.set("ball", eng::ObjectId(1, 1));
    state.set(7, "seven");
    state.set("count", 2);

    test::ScopedLogCapture log;
    const eng::Dictionary saved = store.to_dictionary();
    const eng::Dictionary rule = saved.get("rule").as_dictionary();
    EXPECT_FALSE(rule.has("ball"));
    // The integer key 7 is saved as the text "7", so a lookup by number no longer finds it.
    EXPECT_EQ(rule.get("7"), eng::Variant("seven"));
    EXPECT_FALSE(rule.has(7));
    EXPECT_EQ(rule.get("count"), eng::Variant(2));
    EXPECT_TRUE(log.contains("GameplayStateStore: "));
    EXPECT_TRUE(state.has("ball"));  // the snapshot for the save does not touch the live state

    // Unlike to_dictionary, this cleans the stored state in place.
    store.make_json_writable();
    EXPECT_FALSE(store.get_state("rule").has("ball"));

    GameplayStateStore restored;
    // An entry whose value is not a dictionary is skipped, and the valid one beside it is still
    // restored.
    restored.restore_from_dictionary(eng::Dictionary{{"rule", rule}, {"broken", 3}});
    EXPECT_EQ(restored.keys(), std::vector<std::string>{"rule"});
    EXPECT_EQ(restored.get_state("rule").get("count"), eng::Variant(2));
}

}  // namespace
