/*
 * Checks how a player path script, written as a JSON list of steps, becomes typed steps, and how
 * those steps are divided for play across several processes. Script text goes through the local
 * parse helper to PlayerPath::parse_steps, which gives back either the whole list or nothing plus
 * an error text. A parsed list can then go to PlayerPath::part_of, which cuts it after a step that
 * closes the window. The check on file names is tested by itself, since it needs no script.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/json.h"
#include "game/flow/player_path.h"

namespace {

using game::PlayerPath;

// Text that is not valid JSON fails the test here and gives an empty result with error left
// untouched. Valid JSON with a bad step also gives an empty result, but then parse_steps has
// filled error.
std::optional<std::vector<PlayerPath::Step>> parse(const std::string& text, std::string* error) {
    const std::optional<eng::Variant> script = eng::Json::parse(text);
    EXPECT_TRUE(script.has_value()) << text;
    return script ? PlayerPath::parse_steps(*script, error) : std::nullopt;
}

TEST(PlayerPathScript, EveryActionReadsWithItsTargetAndTimes) {
    std::string error;
    const auto steps = parse(R"([
        {"step": "home", "wait": "/root/MainMenu", "timeout": 30},
        {"step": "start", "tap": "/root/MainMenu/Card/StartButton"},
        {"step": "drop", "tap": {"node": "/root/B", "at": [0.5, 0.6]}},
        {"step": "aim", "drag": {"point": [360, 500]}, "to": {"point": [200, 700]}, "seconds": 0.5},
        {"step": "finish", "hold": "/root/E", "seconds": 2},
        {"step": "round", "text": "/root/L", "equals": "1-2"},
        {"step": "skip", "text": "/root/S", "contains": "Skip"},
        {"step": "closed", "gone": "/root/R"},
        {"step": "breathe", "sleep": 1.5},
        {"step": "look", "screenshot": "board"}
    ])",
                             &error);
    // A failed parse must stop the test, because the lines below index the list through the
    // optional.
    ASSERT_TRUE(steps.has_value()) << error;
    ASSERT_EQ(steps->size(), 10u);
    const auto& s = *steps;
    EXPECT_EQ(s[0].action, PlayerPath::Action::WAIT);
    EXPECT_EQ(s[0].timeout, 30.0);
    EXPECT_EQ(s[1].action, PlayerPath::Action::TAP);
    // The "start" step names no timeout and so gets the default, while "home" keeps its own 30.
    EXPECT_EQ(s[1].timeout, PlayerPath::DEFAULT_TIMEOUT);
    EXPECT_EQ(s[2].target.at, eng::Vector2(0.5, 0.6));
    EXPECT_EQ(s[3].action, PlayerPath::Action::DRAG);
    EXPECT_EQ(*s[3].target.point, eng::Vector2(360, 500));
    EXPECT_EQ(*s[3].to.point, eng::Vector2(200, 700));
    EXPECT_EQ(s[3].seconds, 0.5);
    EXPECT_EQ(s[4].action, PlayerPath::Action::HOLD);
    EXPECT_EQ(s[4].seconds, 2.0);
    // "equals" and "contains" both store their string in text, and this flag tells the two
    // comparisons apart.
    EXPECT_FALSE(s[5].contains);
    EXPECT_EQ(s[5].text, "1-2");
    EXPECT_TRUE(s[6].contains);
    EXPECT_EQ(s[7].action, PlayerPath::Action::GONE);
    EXPECT_EQ(s[8].seconds, 1.5);
    EXPECT_EQ(s[9].text, "board");
}

TEST(PlayerPathScript, AStepThatCannotBeReadIsNamed) {
    // Messages count steps from 1, and one bad step rejects the whole script: in the fourth case
    // step 1 is good, yet the result is empty and the error names step 2.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"step": "a"})", "the script is not a list of steps"},
        {R"([])", "the script is not a list of steps"},
        {R"([{"wait": "/root"}])", "step 1 has no \"step\" name"},
        {R"([{"step": "a", "wait": "/root"}, {"step": "b"}])", "step 2 \"b\" has no action"},
        {R"([{"step": "a", "tap": {"node": "/x", "at": [1]}}])", "step 1 \"a\": bad target"},
        {R"([{"step": "a", "drag": "/x"}])", "step 1 \"a\": \"drag\" needs a \"to\" target"},
        {R"([{"step": "a", "text": "/x"}])", "step 1 \"a\": \"text\" needs \"equals\" or \"contains\""},
        {R"([{"step": "a", "wait": "/x", "timeout": 0}])", "step 1 \"a\": bad \"timeout\""},
        {R"([{"step": "a", "screenshot": "../up"}])", "step 1 \"a\": needs a plain file name"},
        {R"([{"step": "a", "wait": 3}])", "step 1 \"a\": needs a node path"},
        {R"([{"step": "a", "close_window": false}])", "step 1 \"a\": \"close_window\" must be true"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Each close step ends a part; the next process plays the steps after it, numbered as in the path.
TEST(PlayerPathScript, ClosingTheWindowSplitsThePathIntoParts) {
    std::string error;
    const auto steps = parse(R"([
        {"step": "done", "wait": "/root/A"},
        {"step": "close", "close_window": true},
        {"step": "continue", "tap": "/root/B"},
        {"step": "round", "wait": "/root/C"}
    ])",
                             &error);
    ASSERT_TRUE(steps.has_value()) << error;
    EXPECT_EQ((*steps)[1].action, PlayerPath::Action::CLOSE_WINDOW);
    // 99 lies outside the four steps, so reading 0 afterwards proves that part_of wrote the start
    // index.
    size_t first = 99;
    const auto before = PlayerPath::part_of(*steps, 0, &first);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(first, 0u);
    ASSERT_EQ(before->size(), 2u) << "the close step ends its own part";
    EXPECT_EQ(before->back().name, "close");
    // The close step sits at index 1, so part 0 covers indexes 0 and 1, and part 1 covers 2 and 3.
    const auto after = PlayerPath::part_of(*steps, 1, &first);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(first, 2u);
    ASSERT_EQ(after->size(), 2u);
    EXPECT_EQ(after->front().name, "continue");
    // One close step gives two parts, 0 and 1; asking for part 2 gives an empty result, not an
    // empty list.
    EXPECT_FALSE(PlayerPath::part_of(*steps, 2, &first).has_value());
}

TEST(PlayerPathScript, ANameMustStayInItsFolder) {
    EXPECT_TRUE(PlayerPath::is_safe_name("first_rounds"));
    for (const char* name : {"", "..", "../scenarios/demo", "/etc/passwd", "a/b", "a\\b", "c:x"}) {
        EXPECT_FALSE(PlayerPath::is_safe_name(name)) << name;
    }
}

}  // namespace
