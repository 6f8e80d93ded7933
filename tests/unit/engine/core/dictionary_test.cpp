/*
 * Checks that the dictionary keeps insertion order while still finding entries by key, whether it
 * holds a handful of entries or hundreds. Each test fills a local Dictionary, changes it, then
 * compares lookups, sizes and the order seen by iteration with written-out expectations. Keys are
 * numbers or text, so the tests also fix which keys count as the same one. The tests share no
 * state beyond the key_texts helper.
 */
#include "engine/core/dictionary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using eng::Array;
using eng::Dictionary;
using eng::Variant;

// Collects the keys by iterating, so the order checked is the one a range-for sees, independently
// of keys(). Keys that are compared through it are all text.
std::vector<std::string> key_texts(const Dictionary& d) {
    std::vector<std::string> out;
    for (const auto& [key, value] : d) {
        out.push_back(key.as_string());
    }
    return out;
}

TEST(Dictionary, ReplacingKeepsThePlaceAndErasingKeepsTheRestInOrder) {
    Dictionary d;
    d.set("a", 1);
    d.set("b", 2);
    d.set("c", 3);
    d.set("b", 20);
    EXPECT_EQ(key_texts(d), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d.get("b"), Variant(20));

    EXPECT_TRUE(d.erase("a"));
    EXPECT_FALSE(d.erase("a"));
    // A key that was erased and set again counts as new, so "a" goes behind "c" instead of back to
    // its first place.
    d.set("a", 10);
    EXPECT_EQ(key_texts(d), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(d.keys(), (Array{"b", "c", "a"}));
    EXPECT_EQ(d.values(), (Array{20, 3, 10}));

    // Repeated keys in a literal behave like repeated set calls: "x" keeps the first place but
    // ends with 3.
    Dictionary literal{{"x", 1}, {"y", 2}, {"x", 3}};
    EXPECT_EQ(key_texts(literal), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(literal.get("x"), Variant(3));
}

TEST(Dictionary, IntAndStringKeysAreDistinctButEqualNumbersAreOneKey) {
    Dictionary d;
    d.set(1, "int");
    d.set("1", "string");
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(d.get(1), Variant("int"));
    EXPECT_EQ(d.get("1"), Variant("string"));
    // 1.0 equals the integer key 1, so this overwrites "int" and the size stays 2. The text key
    // "1" is untouched.
    d.set(1.0, "real");
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(d.get(1), Variant("real"));

    // NaN compares unequal to itself, so plain == on keys would add a second entry here and lose
    // both. The size of 3 counts 1, "1" and a single NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    d.set(nan, 1);
    d.set(nan, 2);
    EXPECT_EQ(d.size(), 3u);
    EXPECT_EQ(d.get(nan), Variant(2));
    EXPECT_TRUE(d.erase(nan));
}

TEST(Dictionary, MissingKeysAndInsertingAccess) {
    Dictionary d;
    EXPECT_FALSE(d.has("k"));
    EXPECT_EQ(d.lookup("k"), nullptr);
    EXPECT_EQ(d.get("k", 7), Variant(7));
    EXPECT_TRUE(d.get("k").is_null());
    EXPECT_TRUE(d.empty());

    // Reading through [] inserts a null entry for a missing key. The calls above it, has, lookup
    // and get, must leave the dictionary empty, which is why empty() is checked first.
    EXPECT_TRUE(d["k"].is_null());
    EXPECT_TRUE(d.has("k"));
    d["k"] = 5;
    d["other"] = Array{1};
    EXPECT_EQ(d.get("k"), Variant(5));
    *d.lookup("k") = "changed";
    EXPECT_EQ(d.get("k"), Variant("changed"));
    EXPECT_EQ(key_texts(d), (std::vector<std::string>{"k", "other"}));
}

TEST(Dictionary, SettingFromItsOwnEntryWhileGrowingIsSafe) {
    // Sixty-four characters exceed the usual small-string buffers, so a value read after its entry
    // moved is likely to show up as wrong text.
    const std::string long_text(64, 'q');
    Dictionary d;
    d.set("source", long_text);
    for (int i = 0; i < 40; ++i) {
        d.set("copy" + std::to_string(i), d["source"]);  // the referenced entry may move as d grows
    }
    EXPECT_EQ(d.get("copy39"), Variant(long_text));
}

TEST(Dictionary, LargeDictionariesStayCorrectThroughErasesAndRehashes) {
    // Crosses the size where the hash index takes over from scanning, in both directions.
    for (const int count : {5, 9, 500}) {
        Dictionary d;
        for (int i = 0; i < count; ++i) {
            d.set(i % 2 == 0 ? Variant(i) : Variant("k" + std::to_string(i)), i);
        }
        // Removes every third entry, from the front and the middle. With count 5 this erases 0 and
        // "k3", leaving the values 1, 2, 4 in that order.
        for (int i = 0; i < count; i += 3) {
            ASSERT_TRUE(d.erase(i % 2 == 0 ? Variant(i) : Variant("k" + std::to_string(i))));
        }
        std::vector<int> expected_order;
        for (int i = 0; i < count; ++i) {
            const Variant key = i % 2 == 0 ? Variant(i) : Variant("k" + std::to_string(i));
            if (i % 3 == 0) {
                EXPECT_FALSE(d.has(key)) << count << " " << i;
            } else {
                EXPECT_EQ(d.get(key), Variant(i)) << count << " " << i;
                expected_order.push_back(i);
            }
        }
        std::vector<int> order;
        for (const auto& [key, value] : d) {
            order.push_back(static_cast<int>(value.as_int()));
        }
        EXPECT_EQ(order, expected_order);
        // Erasing the first entry until none is left shifts the remaining ones each time and takes
        // the large case back down through the small sizes.
        while (!d.empty()) {
            ASSERT_TRUE(d.erase(d.entry_at(0).key()));
        }
        EXPECT_FALSE(d.has(1));
    }
}

TEST(Dictionary, TextKeysFindWhatVariantKeysFind) {
    // Below and above the size where the index takes over; every other key is an int whose text
    // form a text lookup must not find.
    for (const int count : {4, 9, 300}) {
        Dictionary d;
        for (int i = 0; i < count; ++i) {
            d.set(i % 2 == 0 ? Variant(i) : Variant("k" + std::to_string(i)), i);
        }
        for (int i = 0; i < count; ++i) {
            const std::string text = i % 2 == 0 ? std::to_string(i) : "k" + std::to_string(i);
            const Variant* found = d.lookup(std::string_view(text));
            if (i % 2 == 0) {
                EXPECT_EQ(found, nullptr) << count << " " << text;
                EXPECT_FALSE(d.has(text)) << count << " " << text;
                // position_of reports a missing key as size(), one past the last valid position.
                EXPECT_EQ(d.position_of(text), d.size()) << count << " " << text;
            } else {
                ASSERT_NE(found, nullptr) << count << " " << text;
                // Text and Variant lookups must reach the very same stored value, so the pointers
                // are compared, not the contents.
                EXPECT_EQ(found, d.lookup(Variant(text))) << count << " " << text;
                EXPECT_EQ(d.position_of(text), static_cast<size_t>(i)) << count << " " << text;
            }
        }
        // A repeated text key keeps its place and takes the new value; a new one goes last.
        d.emplace("k1", Variant("again"));
        d.emplace("fresh", Variant(Array{1}));
        EXPECT_EQ(d.size(), static_cast<size_t>(count) + 1);
        EXPECT_EQ(d.get("k1"), Variant("again"));
        EXPECT_EQ(d.position_of("k1"), 1u);
        EXPECT_EQ(d.entry_at(d.size() - 1).key(), Variant("fresh"));
        ASSERT_TRUE(d.erase("k1"));
        EXPECT_EQ(d.lookup("k1"), nullptr) << "gone from the index too";
        // Erasing "k1" moves the later entries down by one, so this lookup fails if the index
        // still holds their old positions.
        EXPECT_EQ(d.get("fresh"), Variant(Array{1}));
    }
}

TEST(Dictionary, IterationBindsReadOnlyKeysAndWritableValues) {
    Dictionary d{{"a", 1}, {"b", 2}};
    for (auto& [key, value] : d) {
        // The key must be const even in a mutable loop: changing it in place would leave the entry
        // filed under its former key.
        static_assert(std::is_const_v<std::remove_reference_t<decltype(key)>>);
        value = value.as_int() * 10;
    }
    EXPECT_EQ(d, (Dictionary{{"a", 10}, {"b", 20}}));
}

TEST(Dictionary, MergeAndOrderInsensitiveEquality) {
    Dictionary base{{"a", 1}, {"b", 2}};
    const Dictionary extra{{"b", 20}, {"c", 30}};
    Dictionary kept = base;
    // Without the second argument an existing entry wins, so "b" stays 2. Passing true lets the
    // incoming 20 replace it. New keys go last either way.
    kept.merge(extra);
    EXPECT_EQ(kept.values(), (Array{1, 2, 30}));
    base.merge(extra, true);
    EXPECT_EQ(base.values(), (Array{1, 20, 30}));
    EXPECT_EQ(key_texts(base), (std::vector<std::string>{"a", "b", "c"}));
    // Merging a dictionary into itself reads and writes the same entries, and must neither add nor
    // drop one.
    base.merge(base, true);
    EXPECT_EQ(base.size(), 3u);

    // Equality ignores the order of entries and compares numbers by value at depth, so Array{1}
    // matches Array{1.0}.
    EXPECT_EQ((Dictionary{{"a", 1}, {"b", Array{1}}}), (Dictionary{{"b", Array{1.0}}, {"a", 1}}));
    EXPECT_NE((Dictionary{{"a", 1}}), (Dictionary{{"a", 2}}));
    EXPECT_NE((Dictionary{{"a", 1}}), (Dictionary{{"b", 1}}));
    EXPECT_NE((Dictionary{{"a", 1}}), (Dictionary{{"a", 1}, {"b", 1}}));

    Dictionary copy = base;
    copy.set("a", 100);
    EXPECT_EQ(base.get("a"), Variant(1));
}

}  // namespace
