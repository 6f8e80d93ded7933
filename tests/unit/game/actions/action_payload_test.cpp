#include "game/actions/action_payload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> keys_of(const game::ActionPayload& payload) {
    std::vector<std::string> keys;
    for (const auto& entry : payload) {
        keys.emplace_back(entry.key());
    }
    return keys;
}

// Keys written in the code are found by their place in the key table; a key set or asked for
// unchecked (a copied payload, a command field, a rule's cache key) must name the same entry.
TEST(ActionPayload, ACheckedAndAnUncheckedKeyOfOneNameAreOneEntry) {
    struct Case {
        const char* label;
        bool set_unchecked;
        bool ask_unchecked;
    };
    for (const Case& c :
         {Case{"checked, checked", false, false}, Case{"checked, unchecked", false, true},
          Case{"unchecked, checked", true, false}, Case{"unchecked, unchecked", true, true}}) {
        SCOPED_TRACE(c.label);
        const game::PayloadKey set_key = c.set_unchecked ? game::PayloadKey::unchecked("amount") : "amount";
        const game::PayloadKey ask_key = c.ask_unchecked ? game::PayloadKey::unchecked("amount") : "amount";
        game::ActionPayload payload{{"peg", game::ActionValue()}};
        payload.set(set_key, game::ActionValue(eng::Variant(2.0)));
        payload.set("kind", game::ActionValue(eng::Variant("round")));
        ASSERT_NE(payload.lookup(ask_key), nullptr);
        EXPECT_DOUBLE_EQ(payload.get(ask_key).as_float(), 2.0);

        // Replaced in place, never added twice, whichever way the key is written.
        payload.set(ask_key, game::ActionValue(eng::Variant(5.0)));
        EXPECT_EQ(keys_of(payload), (std::vector<std::string>{"peg", "amount", "kind"}));
        EXPECT_DOUBLE_EQ(payload.get(set_key).as_float(), 5.0);

        EXPECT_TRUE(payload.erase(ask_key));
        EXPECT_FALSE(payload.has(set_key));
        EXPECT_FALSE(payload.erase(set_key));
        EXPECT_EQ(keys_of(payload), (std::vector<std::string>{"peg", "kind"}));
    }
    // A key the table lacks is told by its text alone.
    game::ActionPayload cache;
    cache.set(game::PayloadKey::unchecked("rule.own_cache"), game::ActionValue(eng::Variant(int64_t{1})));
    EXPECT_TRUE(cache.has(game::PayloadKey::unchecked("rule.own_cache")));
    EXPECT_FALSE(cache.has(game::PayloadKey::unchecked("rule.other_cache")));
    EXPECT_FALSE(cache.has("amount"));
}

// A key the table lacks keeps its own text: a copy of the payload reads it after the payload it
// was copied from is gone, and a key the table has is found by either way of naming it.
TEST(ActionPayload, KeysTheTableLacksOutliveThePayloadTheyWereSetIn) {
    std::string long_name = "a_cache_key_well_past_the_short_string_length";
    game::ActionPayload copy;
    {
        game::ActionPayload original;
        original.set(game::PayloadKey::unchecked(long_name), int64_t{7});
        original.set(game::PayloadKey::unchecked("tiny"), int64_t{8});
        original.set(game::PayloadKey::unchecked("settlement_ball_item"), int64_t{9});
        copy = original;
    }
    long_name.assign(long_name.size(), 'x');
    EXPECT_EQ(keys_of(copy), (std::vector<std::string>{"a_cache_key_well_past_the_short_string_length",
                                                       "tiny", "settlement_ball_item"}));
    const game::ActionValue* found = copy.lookup(game::PayloadKey::unchecked("tiny"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value().as_int(), 8);
    ASSERT_NE(copy.lookup("settlement_ball_item"), nullptr);
    EXPECT_EQ(copy.lookup("settlement_ball_item")->value().as_int(), 9);
    EXPECT_EQ(copy.plain_values().size(), 3);
}

// A key of the table is found by the place its entry was stored at. Every way the entries move
// (an erase before it, a clear, a copy, a move, a list grown past what a place can tell) must
// leave each key finding its own value, as a plain list of keys and values would.
TEST(ActionPayload, EveryKeyFindsItsOwnValueWhateverMovedTheEntries) {
    using Model = std::vector<std::pair<std::string, int64_t>>;
    const std::vector<game::PayloadKey> keys = {"ball",
                                                "peg",
                                                "amount",
                                                "kind",
                                                "hit_event",
                                                game::PayloadKey::unchecked("peg_item"),
                                                game::PayloadKey::unchecked("rule.cache")};
    auto expect_same = [&](const game::ActionPayload& payload, const Model& model) {
        std::vector<std::string> model_keys;
        for (const auto& [key, value] : model) {
            model_keys.push_back(key);
        }
        ASSERT_EQ(keys_of(payload), model_keys);
        for (const game::PayloadKey& key : keys) {
            const auto found = std::find_if(model.begin(), model.end(),
                                            [&](const auto& entry) { return entry.first == key.name(); });
            const game::ActionValue* value = payload.lookup(key);
            ASSERT_EQ(value != nullptr, found != model.end()) << key.name();
            if (value != nullptr) {
                EXPECT_EQ(value->as_int(), found->second) << key.name();
            }
        }
    };
    auto set = [](game::ActionPayload& payload, Model& model, game::PayloadKey key, int64_t value) {
        payload.set(key, value);
        const auto found = std::find_if(model.begin(), model.end(),
                                        [&](const auto& entry) { return entry.first == key.name(); });
        if (found != model.end()) {
            found->second = value;
        } else {
            model.emplace_back(std::string(key.name()), value);
        }
    };
    auto erase = [](game::ActionPayload& payload, Model& model, game::PayloadKey key) {
        payload.erase(key);
        std::erase_if(model, [&](const auto& entry) { return entry.first == key.name(); });
    };

    // Past two hundred and fifty entries a place no longer tells where an entry is.
    for (const size_t padding : {size_t{0}, size_t{300}}) {
        SCOPED_TRACE(padding);
        std::vector<std::string> padding_names;
        for (size_t i = 0; i < padding; ++i) {
            padding_names.push_back("pad." + std::to_string(i));
        }
        game::ActionPayload payload;
        Model model;
        for (const std::string& name : padding_names) {
            set(payload, model, game::PayloadKey::unchecked(name), -1);
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            set(payload, model, keys[i], static_cast<int64_t>(i));
        }
        expect_same(payload, model);
        erase(payload, model, "ball");
        erase(payload, model, game::PayloadKey::unchecked("amount"));
        expect_same(payload, model);
        set(payload, model, "ball", 10);
        set(payload, model, "peg", 11);
        expect_same(payload, model);

        const game::ActionPayload copy = payload;
        expect_same(copy, model);
        game::ActionPayload moved = std::move(payload);
        expect_same(moved, model);
        // The payload moved from is empty and takes new entries as a new one would.
        expect_same(payload, {});
        Model reused;
        set(payload, reused, "kind", 20);
        expect_same(payload, reused);

        moved.clear();
        expect_same(moved, {});
        Model cleared;
        set(moved, cleared, "amount", 21);
        expect_same(moved, cleared);
    }
}

// A payload with a room stores its first entries there. It must read the same as any other
// when it outgrows the room, and whatever is copied or moved out of it must outlive the room.
TEST(ActionPayload, APayloadInARoomOutgrowsItAndWhatLeavesItOutlivesIt) {
    const std::vector<game::PayloadKey> keys = {"ball", "peg",     "amount",  "kind",
                                                "type", "request", "command", "is_temp"};
    for (size_t count : {size_t{0}, game::ActionPayload::ROOM_ENTRIES, keys.size()}) {
        SCOPED_TRACE(count);
        game::ActionPayload copied;
        game::ActionPayload moved;
        game::ActionPayload assigned;
        game::ActionPayload moved_twice;
        // The rooms' storage is scribbled over once they are gone: a list still in one reads wrong.
        alignas(game::ActionPayload::Room) std::byte storage[2][sizeof(game::ActionPayload::Room)];
        {
            auto* room = ::new (static_cast<void*>(storage[0])) game::ActionPayload::Room();
            auto* other_room = ::new (static_cast<void*>(storage[1])) game::ActionPayload::Room();
            {
                game::ActionPayload roomed(*room);
                for (size_t i = 0; i < count; ++i) {
                    roomed.set(keys[i], static_cast<int64_t>(i));
                }
                ASSERT_EQ(roomed.size(), count);
                for (size_t i = 0; i < count; ++i) {
                    EXPECT_EQ(roomed.get(keys[i]).as_int(), static_cast<int64_t>(i));
                }
                copied = roomed;
                assigned.set("target_item_id", "left over");
                assigned = game::ActionPayload(roomed);
                moved = std::move(roomed);
                EXPECT_TRUE(roomed.empty());
                // Emptied by the move, the room takes the next entries again.
                roomed.set("score_delta", 3.0);
                EXPECT_EQ(roomed.get("score_delta").as_float(), 3.0);

                // Moved into a payload with a room, entries are stored in that room, not shared.
                game::ActionPayload into_room(*other_room);
                into_room = game::ActionPayload(copied);
                EXPECT_EQ(into_room.size(), count);
                game::ActionPayload out_of_room(std::move(into_room));
                EXPECT_EQ(out_of_room.size(), count);
                moved_twice = std::move(out_of_room);
            }
            room->~Room();
            other_room->~Room();
            std::memset(storage, 0xA5, sizeof(storage));
        }
        for (const game::ActionPayload* out : {&copied, &moved, &assigned, &moved_twice}) {
            ASSERT_EQ(out->size(), count);
            for (size_t i = 0; i < count; ++i) {
                EXPECT_EQ(out->get(keys[i]).as_int(), static_cast<int64_t>(i));
            }
        }
        EXPECT_FALSE(assigned.has("target_item_id"));
    }
}

}  // namespace
