/*
 * Checks the order in which the queue hands out actions from its two lanes, with peg_hit as the
 * normal type and types such as bucket_land as responsive ones. Each action carries a one-letter
 * name, so a whole pop order can be compared as a short string. Tests enqueue through named() and
 * read the order back with drain(), which leaves the queue empty.
 */
#include "game/actions/action_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

game::GameplayActionRef named(const std::string& type, const std::string& name) {
    auto action = game::GameplayAction::make(type);
    action->payload.set(game::PayloadKey::unchecked("name"), name);
    return action;
}

// Pops until the queue returns null, so the string holds every pending action in the order taken.
// It reads the same unchecked key that named() writes.
std::string drain(game::ActionQueue& queue) {
    std::string order;
    while (auto action = queue.pop_immediate()) {
        order += action->get_payload(game::PayloadKey::unchecked("name")).as_string();
    }
    return order;
}

TEST(ActionQueueTest, ResponsiveLaneGetsOneTurnAfterEveryThreeNormalPops) {
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> queued;  // type, name
        const char* expected;
    };
    // In the last case A, B and C earn R its turn, then D is taken; with no normal action left, S
    // follows without waiting for two more.
    const std::vector<Case> cases = {
        {"mixed",
         {{"peg_hit", "A"},
          {"peg_hit", "B"},
          {"peg_hit", "C"},
          {"peg_hit", "D"},
          {"peg_hit", "E"},
          {"bucket_land", "R"}},
         "ABCRDE"},
        {"only responsive", {{"bucket_land", "R"}, {"round_end", "S"}, {"ball_destroy", "T"}}, "RST"},
        {"two responsive",
         {{"peg_hit", "A"},
          {"ball_dropped", "R"},
          {"peg_hit", "B"},
          {"peg_destroy", "S"},
          {"peg_hit", "C"},
          {"peg_hit", "D"}},
         "ABCRDS"},
    };
    for (const Case& c : cases) {
        game::ActionQueue queue;
        for (const auto& [type, name] : c.queued) {
            queue.enqueue(named(type, name));
        }
        EXPECT_EQ(queue.pending_count(), c.queued.size()) << c.label;
        EXPECT_EQ(drain(queue), c.expected) << c.label;
        EXPECT_FALSE(queue.has_pending()) << c.label;
    }
}

TEST(ActionQueueTest, ResponsiveActionArrivingAfterThreeNormalPopsIsTakenNext) {
    game::ActionQueue queue;
    for (const char* name : {"A", "B", "C", "D"}) {
        queue.enqueue(named("peg_hit", name));
    }
    EXPECT_EQ(queue.pop_immediate()->get_payload(game::PayloadKey::unchecked("name")).as_string(), "A");
    EXPECT_EQ(queue.pop_immediate()->get_payload(game::PayloadKey::unchecked("name")).as_string(), "B");
    EXPECT_EQ(queue.pop_immediate()->get_payload(game::PayloadKey::unchecked("name")).as_string(), "C");
    // R arrives when the three turns are already used up, so it overtakes D, which was queued
    // earlier.
    queue.enqueue(named("bucket_land", "R"));
    EXPECT_EQ(drain(queue), "RD");
}

TEST(ActionQueueTest, ClearEmptiesBothLanesAndResetsTheTurnCount) {
    game::ActionQueue queue;
    for (const char* name : {"A", "B", "C"}) {
        queue.enqueue(named("peg_hit", name));
    }
    // Three pops make a responsive action due next; a count that survived clear() would make the
    // last drain "RABCD".
    queue.pop_immediate();
    queue.pop_immediate();
    queue.pop_immediate();
    queue.enqueue(named("bucket_land", "R"));
    queue.clear();
    EXPECT_EQ(queue.pending_count(), 0u);
    EXPECT_EQ(queue.pop_immediate(), nullptr);
    // The count restarted: a responsive action waits behind three normal ones again.
    for (const char* name : {"A", "B", "C", "D"}) {
        queue.enqueue(named("peg_hit", name));
    }
    queue.enqueue(named("bucket_land", "R"));
    EXPECT_EQ(drain(queue), "ABCRD");
}

}  // namespace
