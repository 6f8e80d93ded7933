/*
 * Pins down how a dynamically typed value is built, converted, printed, compared, hashed, copied
 * and assigned, and how its array container handles edits and bad indices. Tables of cases run
 * through one loop per test, with the value's text form as the failure message where a bare number
 * would not identify the case. Conversions are expected to give a neutral value on a mismatch.
 * Equality and hashing are tested together because dictionary keys depend on both agreeing. The
 * tests are independent of each other and keep their values local.
 */
#include "engine/core/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace {

using eng::Array;
using eng::Dictionary;
using eng::Variant;
using Type = eng::Variant::Type;

// Pointers and enums must not slide into bool or int through an implicit constructor.
enum class SomeEnum { A };
// These fail at compile time, so an over-wide constructor breaks the build instead of silently
// storing true for a pointer.
static_assert(!std::is_constructible_v<Variant, int*>);
static_assert(!std::is_constructible_v<Variant, const Dictionary*>);
static_assert(!std::is_constructible_v<Variant, SomeEnum>);

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(Variant, ConstructorsPickTheIntendedType) {
    // A null C string has to be a typed variable here, since a bare nullptr picks a different
    // constructor. Both end up NIL, whereas an empty string literal stays a string.
    const char* null_text = nullptr;
    struct Case {
        Variant value;
        Type type;
    };
    // Unsigned 32-bit values fit the signed 64-bit integer, so 4000000000 stays an INT. The
    // largest uint64_t does not fit and becomes a FLOAT, losing precision instead of wrapping to
    // -1.
    const Case cases[] = {
        {Variant(), Type::NIL},
        {Variant(nullptr), Type::NIL},
        {Variant(null_text), Type::NIL},
        {true, Type::BOOL},
        {3, Type::INT},
        {uint32_t{4000000000u}, Type::INT},
        {int64_t{-5}, Type::INT},
        {1LL, Type::INT},
        {std::numeric_limits<uint64_t>::max(), Type::FLOAT},
        {1.5f, Type::FLOAT},
        {2.0, Type::FLOAT},
        {"text", Type::STRING},
        {std::string("text"), Type::STRING},
        {std::string_view("text"), Type::STRING},
        {eng::Vector2(1, 2), Type::VECTOR2},
        {eng::Color(1, 0, 0), Type::COLOR},
        {Array{1, 2}, Type::ARRAY},
        {eng::Float32Array{1.0f}, Type::FLOAT32_ARRAY},
        {Dictionary{{"a", 1}}, Type::DICTIONARY},
        {eng::ObjectId(1, 1), Type::OBJECT_ID},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << c.value.as_string();
    }
    EXPECT_EQ(Variant(uint32_t{4000000000u}).as_int(), 4000000000);
    EXPECT_EQ(Variant("").as_string(), "");
}

TEST(Variant, NumericConversionsAreSafe) {
    struct Case {
        Variant value;
        int64_t as_int;
        double as_float;
    };
    // Reals are cut toward zero, so -3.9 gives -3, and clamp at the int64_t limits, so 1e300 gives
    // the maximum. NaN has no integer and gives 0. Text must be a number as a whole, apart from
    // surrounding spaces and a plus sign: " 7 " gives 7, but "12abc" gives 0, not 12.
    const Case cases[] = {
        {3.9, 3, 3.9},
        {-3.9, -3, -3.9},
        {NaN, 0, NaN},
        {1e300, std::numeric_limits<int64_t>::max(), 1e300},
        {-INF, std::numeric_limits<int64_t>::min(), -INF},
        {"12", 12, 12.0},
        {" 7 ", 7, 7.0},
        {"+5", 5, 5.0},
        {"3.9", 3, 3.9},
        {"99999999999999999999", std::numeric_limits<int64_t>::max(), 1e20},
        {"abc", 0, 0.0},
        {"12abc", 0, 0.0},
        {"", 0, 0.0},
        {true, 1, 1.0},
        {Variant(), 0, 0.0},
        {Array{1}, 0, 0.0},
        {eng::Vector2(3, 4), 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.as_int(), c.as_int) << c.value.as_string();
        // NaN is unequal to itself, so EXPECT_EQ could not pass even for a correct result.
        if (std::isnan(c.as_float)) {
            EXPECT_TRUE(std::isnan(c.value.as_float()));
        } else {
            EXPECT_EQ(c.value.as_float(), c.as_float) << c.value.as_string();
        }
    }
    const eng::ObjectId id(3, 9);
    // An object id survives the trip through a plain integer, which lets it be stored where ids
    // have no type of their own.
    EXPECT_EQ(Variant(id).as_int(), id.to_int());
    EXPECT_EQ(Variant(id.to_int()).as_object_id(), id);
}

TEST(Variant, Truthiness) {
    const Variant falsy[] = {Variant(),
                             false,
                             0,
                             0.0,
                             "",
                             eng::Vector2(),
                             eng::Color(0, 0, 0, 0),
                             Array(),
                             Dictionary(),
                             eng::Float32Array(),
                             eng::ObjectId()};
    // Text is true when it is not empty, whatever it says, so "0" and "false" count as true.
    // Containers go by size: an array holding one null is true. For vectors, colours and ids a
    // single non-zero part is enough, even if it is alpha or the second id number.
    const Variant truthy[] = {true,
                              -1,
                              0.5,
                              "0",
                              "false",
                              eng::Vector2(0, 1),
                              eng::Color(0, 0, 0, 1),
                              Array{Variant()},
                              Dictionary{{"a", Variant()}},
                              eng::ObjectId(0, 1)};
    for (const Variant& v : falsy) {
        EXPECT_FALSE(v.as_bool()) << v.as_string();
    }
    for (const Variant& v : truthy) {
        EXPECT_TRUE(v.as_bool()) << v.as_string();
    }
}

TEST(Variant, TextForms) {
    struct Case {
        Variant value;
        const char* text;
    };
    // Reals print the short form that reads back to the same value, so 0.1 has no trailing digits
    // and 1.0 loses its point. Elements of a Float32Array print as floats: widened to double, 0.1f
    // would show as 0.10000000149. Strings are quoted inside containers but not on their own.
    // ObjectId(5, 1) prints 1 * 2^32 + 5 = 4294967301.
    const Case cases[] = {
        {Variant(), "null"},
        {true, "true"},
        {-42, "-42"},
        {1.5, "1.5"},
        {1.0, "1"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e20, "1e+20"},
        {INF, "inf"},
        {NaN, "nan"},
        {"plain", "plain"},
        {eng::Vector2(1.5, -2), "(1.5, -2)"},
        {eng::Vector2::unset(), "(inf, inf)"},
        {eng::Color(1, 0.5f, 0, 1), "(1, 0.5, 0, 1)"},
        {Array{1, "a", Array{}}, "[1, \"a\", []]"},
        {Dictionary{{"k", 1}, {2, "v"}}, "{\"k\": 1, 2: \"v\"}"},
        {eng::Float32Array{0.1f, 2.0f}, "[0.1, 2]"},
        {eng::ObjectId(5, 1), "ObjectId(4294967301)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.as_string(), c.text);
    }
}

TEST(Variant, VectorAndColorReadFromTheirJsonForms) {
    EXPECT_EQ(Variant(Array{1, 2.5}).as_vector2(), eng::Vector2(1, 2.5));
    // One element that is no number voids the whole vector: the result is the default, not (1, 0).
    EXPECT_EQ(Variant(Array{1, "x"}).as_vector2(), eng::Vector2());
    EXPECT_EQ(Variant("nope").as_vector2(), eng::Vector2());
    // Three elements leave alpha at 1, and a fourth sets it.
    EXPECT_EQ(Variant(Array{1, 0, 0}).as_color(), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(Variant(Array{0.25, 0.5, 0.75, 0.5}).as_color(), eng::Color(0.25f, 0.5f, 0.75f, 0.5f));
    EXPECT_EQ(Variant("#ff0000").as_color(), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(Variant(7).as_color(), eng::Color());
}

TEST(Variant, WrongTypeAccessGivesEmptyValuesAndNullRefs) {
    Variant number = 5;
    EXPECT_TRUE(number.as_array().empty());
    EXPECT_TRUE(number.as_dictionary().empty());
    EXPECT_TRUE(number.as_float32_array().empty());
    // The by-value readers give something empty on a wrong type, while the _ref readers give null.
    // Callers of the latter must check before they write through the pointer.
    EXPECT_EQ(number.str(), "");
    EXPECT_EQ(number.array_ref(), nullptr);
    EXPECT_EQ(number.dict_ref(), nullptr);
    EXPECT_EQ(number.float32_array_ref(), nullptr);
    // A real is no object id, although an integer is accepted as one.
    EXPECT_EQ(Variant(1.5).as_object_id(), eng::ObjectId());
}

TEST(Variant, EqualityIsExactAcrossIntAndReal) {
    EXPECT_EQ(Variant(1), Variant(1.0));
    EXPECT_EQ(Variant(-0.0), Variant(0));
    EXPECT_NE(Variant(1), Variant(1.5));
    EXPECT_NE(Variant(1), Variant("1"));
    // Only INT and FLOAT compare across types. A bool, a string or null never equals a number,
    // even where as_int would give the same value.
    EXPECT_NE(Variant(1), Variant(true));
    EXPECT_NE(Variant(), Variant(0));
    EXPECT_EQ(Variant(), Variant());
    EXPECT_NE(Variant(NaN), Variant(NaN));
    // 2^53 + 1 has no double; a comparison through double would call these equal.
    EXPECT_NE(Variant(int64_t{9007199254740993}), Variant(9007199254740992.0));
    // The largest int64_t is 2^63 - 1, which rounds up to 2^63 as a double. Converting the integer
    // before comparing would make the two equal.
    EXPECT_NE(Variant(std::numeric_limits<int64_t>::max()), Variant(9223372036854775808.0));
    EXPECT_EQ(Variant(Array{1, Array{"x"}}), Variant(Array{1.0, Array{"x"}}));
    EXPECT_NE(Variant(Array{1, 2}), Variant(Array{2, 1}));
    EXPECT_NE(Variant(Array{1}), Variant(eng::Float32Array{1.0f}));

    // Equal values hash alike, or dictionaries could hold two "equal" keys.
    EXPECT_EQ(Variant(1).hash(), Variant(1.0).hash());
    EXPECT_EQ(Variant(0).hash(), Variant(-0.0).hash());
    // Entry order must not affect a dictionary's hash, and the 1 against 1.0 shows that the rule
    // for equal numbers also holds for nested values.
    EXPECT_EQ(Variant(Dictionary{{"a", 1}, {"b", 2}}).hash(),
              Variant(Dictionary{{"b", 2}, {"a", 1.0}}).hash());
    EXPECT_NE(Variant(1).hash(), Variant("1").hash());
}

TEST(Variant, CopiesNeverShareContents) {
    Variant original = Dictionary{{"list", Array{1, 2}}, {"inner", Dictionary{{"x", 1}}}};
    Variant copy = original;
    // Writes go through the copy at both nesting kinds, an array and a dictionary inside a
    // dictionary. The original must still have two list elements and x at 1.
    copy.dict_ref()->lookup("list")->array_ref()->push_back(3);
    (*copy.dict_ref())["inner"].dict_ref()->set("x", 99);
    EXPECT_EQ(original.as_dictionary().get("list").as_array().size(), 2u);
    EXPECT_EQ(original.as_dictionary().get("inner").as_dictionary().get("x"), Variant(1));

    Variant deep = original.deep_copy();
    EXPECT_EQ(deep, original);
    deep.dict_ref()->erase("list");
    EXPECT_TRUE(original.as_dictionary().has("list"));

    Variant moved = std::move(copy);
    EXPECT_TRUE(copy.is_null());  // NOLINT(bugprone-use-after-move): a moved-from Variant is null
    // The move carries over the copy's edited list, with the 3 pushed above, so it has three
    // elements.
    EXPECT_EQ(moved.as_dictionary().get("list").as_array().size(), 3u);
}

TEST(Variant, AssigningAnElementOfItselfIsSafe) {
    const std::string long_text(64, 'z');  // beyond the small-string buffer, so a dangling read shows
    Variant v = Array{7, long_text};
    // The right side refers into the array that v itself owns. The element has to be taken out
    // before the old contents are released, or the read would hit freed memory.
    v = v.as_array()[0];
    EXPECT_EQ(v, Variant(7));

    Variant moved = Dictionary{{"child", long_text}};
    moved = std::move((*moved.dict_ref())["child"]);
    EXPECT_EQ(moved, Variant(long_text));

    Variant nested = Dictionary{{"child", Dictionary{{"leaf", long_text}}}};
    // Here the moved child is itself a container, so its leaf has to outlive the parent dictionary
    // that the assignment destroys.
    nested = std::move((*nested.dict_ref())["child"]);
    EXPECT_EQ(nested.as_dictionary().get("leaf"), Variant(long_text));

    Variant self = long_text;
    const Variant& alias = self;
    // The alias hides the self-assignment from the compiler's warning while still running it.
    self = alias;
    EXPECT_EQ(self.str(), long_text);
}

TEST(Variant, ApproximateEqualityIsDeep) {
    using eng::is_equal_approx;
    EXPECT_TRUE(is_equal_approx(Variant(1.0), Variant(1.000001)));
    EXPECT_FALSE(is_equal_approx(Variant(1.0), Variant(1.0001)));
    EXPECT_TRUE(is_equal_approx(Variant(1000000.0), Variant(1000005.0)));  // tolerance scales with |a|
    EXPECT_TRUE(is_equal_approx(Variant(2), Variant(2.000001)));
    // Two integers are compared exactly, with no tolerance, so neighbours at 2^53 stay different.
    // A mixed pair such as 2 and 2.000001 does get the tolerance.
    EXPECT_FALSE(is_equal_approx(Variant(int64_t{9007199254740993}), Variant(int64_t{9007199254740992})));
    EXPECT_FALSE(is_equal_approx(Variant("1"), Variant(1)));
    EXPECT_TRUE(is_equal_approx(Variant(eng::Vector2(1, 2)), Variant(eng::Vector2(1.000001, 2))));
    // Infinity minus infinity is NaN, which is within no tolerance, so equal infinities must be
    // recognised before the difference is taken.
    EXPECT_TRUE(is_equal_approx(Variant(eng::Vector2::unset()), Variant(eng::Vector2::unset())));
    EXPECT_TRUE(is_equal_approx(Variant(eng::Color(0.5f, 0, 0)), Variant(eng::Color(0.500001f, 0, 0))));
    // 0.1 + 0.2 gives 0.30000000000000004 as a double, so exact equality fails while the
    // approximate one has to reach through the array into the inner dictionary.
    const Variant a = Dictionary{{"p", Array{0.1 + 0.2, Dictionary{{"q", 1.0}}}}};
    const Variant b = Dictionary{{"p", Array{0.3, Dictionary{{"q", 1.0000001}}}}};
    EXPECT_NE(a, b);
    EXPECT_TRUE(is_equal_approx(a, b));
    EXPECT_FALSE(is_equal_approx(a, Variant(Dictionary{{"p", Array{0.3}}})));
    EXPECT_TRUE(is_equal_approx(Variant(eng::Float32Array{0.1f}), Variant(eng::Float32Array{0.1000001f})));
}

TEST(Array, EditsAndSafeReads) {
    Array a{1, "two"};
    EXPECT_TRUE(a.insert(1, 1.5));
    // Inserting at size() appends, while an index past it is refused and changes nothing. The
    // array goes from [1, "two"] to [1, 1.5, "two"] and then gains a null at the end.
    EXPECT_TRUE(a.insert(a.size(), Variant()));
    EXPECT_FALSE(a.insert(10, 0));
    EXPECT_EQ(a, (Array{1, 1.5, "two", Variant()}));
    EXPECT_TRUE(a.erase(0));
    EXPECT_FALSE(a.erase(3));
    EXPECT_EQ(a.find("two"), 1);
    // The second argument is the index to start from. After the erase 1.5 sits at 0, so a search
    // from 1 misses it.
    EXPECT_EQ(a.find(1.5, 1), -1);
    EXPECT_TRUE(a.contains(Variant()));
    EXPECT_TRUE(a.get(-1).is_null());
    EXPECT_TRUE(a.get(99).is_null());
    EXPECT_EQ(a.get(0), Variant(1.5));
    a.clear();
    a.pop_back();  // on empty: nothing happens
    EXPECT_TRUE(a.empty());
}

}  // namespace
