/*
 * Checks how a visual effect request travels from the bus to its listeners and how the answer gets
 * back. emit_vfx wraps its arguments in a shared request and signals it; a caller that awaits the
 * effect also gets a handle, which the listener closes by calling complete on the request.
 */
#include "game/run/game_event_bus.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/vfx_handle.h"
#include "game/core/vfx_request.h"

namespace game {
namespace {

TEST(EventBusTest, EmitVfxReturnsAHandleOnlyWhenAwaited) {
    GameEventBus bus;
    VfxRequestRef seen;
    bus.vfx_requested.connect([&](const VfxRequestRef& request) {
        // Holding the reference keeps the request readable after the emission. Completing it here
        // happens before emit_vfx returns.
        seen = request;
        request->complete({{"played", true}});
    });
    // The listener's complete call also has to work on a request without a handle, as in this
    // case.
    EXPECT_EQ(bus.emit_vfx("peg.spark", eng::Vector2(3, 4), {}, false), nullptr);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->vfx_id, "peg.spark");
    EXPECT_EQ(seen->canvas_position, eng::Vector2(3, 4));
    EXPECT_EQ(seen->handle, nullptr);

    VfxHandleRef handle = bus.emit_vfx("coin.flip", eng::Vector2(), {}, true);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->completed);
    EXPECT_EQ(handle->result.get("played"), eng::Variant(true));
}

TEST(EventBusTest, AwaitedVfxWithoutListenersCompletesAtOnceEmpty) {
    GameEventBus bus;
    // Nobody is there to complete the request, so the bus closes the handle itself and an awaiting
    // caller is not left hanging.
    VfxHandleRef handle = bus.emit_vfx("coin.flip", eng::Vector2(), {{"x", 1}}, true);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->completed);
    EXPECT_TRUE(handle->result.empty());
}

TEST(EventBusTest, AListenerThatCompletesLaterLeavesTheHandleOpenUntilThen) {
    GameEventBus bus;
    VfxRequestRef pending;
    // A one-shot listener is gone after the emission; it still counts as a listener.
    bus.vfx_requested.connect([&](const VfxRequestRef& request) { pending = request; },
                              eng::ConnectFlags::ONE_SHOT);
    VfxHandleRef handle = bus.emit_vfx("coin.flip", eng::Vector2(), {}, true);
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->completed);
    // The stored request still leads to the handle that emit_vfx returned earlier, so completing
    // one closes the other.
    pending->complete({{"multiplier", 2.0}});
    EXPECT_TRUE(handle->completed);
    EXPECT_EQ(handle->result.get("multiplier"), eng::Variant(2.0));
}

TEST(EventBusTest, HandleCompletesOnceAndKeepsTheFirstResult) {
    VfxHandle handle;
    std::vector<eng::Dictionary> finished;
    handle.finished.connect([&](const eng::Dictionary& result) {
        finished.push_back(result);
        // The handle has to count as completed before it signals finished; otherwise this call
        // would signal again from inside its own listener.
        handle.complete({{"played", false}});  // re-entrant completion changes nothing
    });
    handle.complete({{"played", false}, {"reason", "no_available_node"}});
    // Comes too late: the result keeps the first reason and no second signal is sent.
    handle.complete({{"reason", "late"}});
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(handle.result.get("reason"), eng::Variant("no_available_node"));
}

TEST(EventBusTest, RequestParamsAreACopyOfTheRequesters) {
    GameEventBus bus;
    VfxRequestRef seen;
    bus.vfx_requested.connect([&](const VfxRequestRef& request) { seen = request; });
    eng::Dictionary params{{"radius", 10}};
    // Leaving out the last argument means the effect is not awaited.
    bus.emit_vfx("bomb.explosion", eng::Vector2(), params);
    // Changed after the emission; the stored request must still say 10.
    params.set("radius", 99);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->params.get("radius"), eng::Variant(10));
    EXPECT_FALSE(seen->await_completion);
}

}  // namespace
}  // namespace game
