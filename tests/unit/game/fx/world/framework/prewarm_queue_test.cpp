/*
 * Drives a PrewarmQueue through a small owning node and steps the stage frame by frame to pin when
 * queued work is made. Pushes add units to the queue, a drain running on frames hands keys to the
 * owner's callback, and the callback appends them to a list the tests compare. The owner forwards
 * its tree entry and exit to the queue, which is how a drain gets stopped and picked up again.
 */
#include "game/fx/world/framework/prewarm_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/stage.h"
#include "engine/time/task.h"
#include "tests/support/front_door_fake_vfx.h"

namespace {

using game::PrewarmQueue;
using Made = std::vector<std::string>;

// A pool in miniature: it records what the drain asks it to make.
class QueueOwner : public eng::Node {
public:
    // The callback captures this and writes to made, which is declared after queue and so
    // constructed later; it must not run before construction is over.
    explicit QueueOwner(int batch_size)
        : eng::Node("QueueOwner"),
          queue(*this, batch_size, [this](const std::string& key) { made.push_back(key); }) {}

    PrewarmQueue queue;
    Made made;

protected:
    void on_enter_tree() override { queue.on_owner_enter_tree(); }
    void on_exit_tree() override { queue.on_owner_exit_tree(); }
};

// Sets the flag once the awaited task returns. The flag is held by pointer across the suspension,
// so it has to outlive the task.
eng::Task note_when_idle(PrewarmQueue& queue, bool* idle) {
    eng::Task wait = queue.wait_until_idle();
    co_await wait;
    *idle = true;
}

TEST(PrewarmQueue, MakesABatchPerFrameInQueueOrderFromTheEndOfTheFrameItWasAskedIn) {
    eng::Stage stage;
    auto* owner = stage.get_root()->make_child<QueueOwner>(2);
    owner->queue.push("a", 3);
    owner->queue.push("b", 1);
    owner->queue.push("c", 0);
    // Zero and negative counts add nothing: 3 + 1 + 0 + 0 gives the size of 4 below.
    owner->queue.push("d", -1);
    EXPECT_EQ(owner->queue.size(), 4u);
    EXPECT_FALSE(owner->queue.is_idle());
    EXPECT_TRUE(owner->made.empty()) << "nothing is made inside the asking frame";

    test::front_door_frame(stage);
    EXPECT_EQ(owner->made, (Made{"a", "a"}));
    owner->queue.push("e", 1);  // joins the running drain
    test::front_door_frame(stage);
    EXPECT_EQ(owner->made, (Made{"a", "a", "a", "b"}));
    // One unit is left for a batch of two, so this frame makes a single item.
    test::front_door_frame(stage);
    EXPECT_EQ(owner->made, (Made{"a", "a", "a", "b", "e"}));
    test::front_door_frame(stage);
    EXPECT_TRUE(owner->queue.is_idle());
}

TEST(PrewarmQueue, LeavingTheTreeStopsTheDrainAndEnteringAgainPicksTheQueueUp) {
    eng::Stage stage;
    auto* owner = stage.get_root()->make_child<QueueOwner>(1);
    owner->queue.push("a", 3);

    // Out before the drain it asked for could start: that drain never starts.
    std::unique_ptr<eng::Node> detached = stage.get_root()->remove_child(owner);
    test::front_door_frame(stage, 3);
    EXPECT_TRUE(owner->made.empty());
    EXPECT_EQ(owner->queue.size(), 3u);

    stage.get_root()->add_child(std::move(detached));
    test::front_door_frame(stage);
    EXPECT_EQ(owner->made.size(), 1u);

    // Out in the middle of a drain, and back.
    detached = stage.get_root()->remove_child(owner);
    test::front_door_frame(stage, 3);
    EXPECT_EQ(owner->made.size(), 1u);
    stage.get_root()->add_child(std::move(detached));
    test::front_door_frame(stage, 3);
    EXPECT_EQ(owner->made, (Made{"a", "a", "a"}));
    EXPECT_TRUE(owner->queue.is_idle());
}

TEST(PrewarmQueue, AWaitEndsWhenTheQueueIsIdleOrItsOwnerLeavesTheTree) {
    eng::Stage stage;
    auto* owner = stage.get_root()->make_child<QueueOwner>(1);
    owner->queue.push("a", 2);
    bool idle = false;
    stage.start_task(note_when_idle(owner->queue, &idle));
    // With a batch of one, the two units take both of these frames, and the wait has not returned
    // yet.
    test::front_door_frame(stage, 2);
    EXPECT_FALSE(idle);
    test::front_door_frame(stage, 3);
    EXPECT_TRUE(idle);

    // Five units at one per frame cannot run out in the next frame, so the wait can end here
    // through the owner's removal alone.
    owner->queue.push("b", 5);
    bool ended = false;
    stage.start_task(note_when_idle(owner->queue, &ended));
    test::front_door_frame(stage);
    EXPECT_FALSE(ended);
    std::unique_ptr<eng::Node> detached = stage.get_root()->remove_child(owner);
    test::front_door_frame(stage, 2);
    EXPECT_TRUE(ended) << "nobody drains a queue outside the tree";
}

TEST(PrewarmQueue, AnOwnerFreedBeforeItsDrainStartsLeavesNothingBehind) {
    eng::Stage stage;
    auto owner = std::make_unique<QueueOwner>(1);
    owner->queue.push("a", 2);  // asked outside the tree: the drain is scheduled all the same
    owner.reset();
    // The scheduled drain would start within these frames. There is no value left to compare: the
    // test passes by getting through them without touching the freed owner.
    test::front_door_frame(stage, 2);
    SUCCEED();
}

}  // namespace
