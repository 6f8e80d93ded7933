/*
 * Checks how a signal reaches its listeners: directly in connection order, while the list changes
 * in the middle of an emission, and later through a queue. Direct listeners run inside emit.
 * Deferred ones wait in eng::DeferredCalls with their arguments until flush, where a call is
 * dropped if its connection was cancelled or its receiver or an object argument has died. That
 * queue is static, so the tests clear it before and after use. Listeners record themselves in a
 * vector, which shows both who ran and in what order.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

// Adds nothing to eng::Object; it supplies an id and a lifetime that connections can be bound to.
class Receiver : public eng::Object {};

class SignalTest : public ::testing::Test {
protected:
    // A call left in the queue by one test would otherwise run in a later test's flush and spoil
    // its count.
    void SetUp() override { eng::DeferredCalls::clear(); }
    void TearDown() override { eng::DeferredCalls::clear(); }
    std::vector<std::string> calls;
};

TEST_F(SignalTest, CallsListenersInConnectionOrderWithArguments) {
    eng::Signal<int, const std::string&> signal;
    signal.connect([this](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    signal.connect([this](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    signal.emit(1, "x");
    signal.emit(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));
    EXPECT_EQ(signal.listener_count(), 2);
}

TEST_F(SignalTest, DisconnectOnlyRemovesTheNamedConnection) {
    eng::Signal<> signal;
    eng::Signal<> other;
    const eng::Connection a = signal.connect([this] { calls.push_back("a"); });
    signal.connect([this] { calls.push_back("b"); });
    // A live connection that belongs to another signal. It must be refused here, and `other` must
    // keep its listener.
    const eng::Connection foreign = other.connect([] {});

    EXPECT_FALSE(signal.disconnect(foreign));
    EXPECT_FALSE(signal.disconnect(eng::Connection()));
    EXPECT_TRUE(signal.disconnect(a));
    // A second disconnect finds nothing to remove and reports false.
    EXPECT_FALSE(signal.disconnect(a));
    EXPECT_FALSE(signal.is_connected(a));
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(other.listener_count(), 1);

    signal.disconnect_all();
    signal.emit();
    EXPECT_EQ(signal.listener_count(), 0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SignalTest, ChangesDuringEmissionFollowTheSnapshotRules) {
    eng::Signal<> signal;
    // Declared ahead so the lambdas can capture them by reference; both are assigned before the
    // first emission reads them.
    eng::Connection self;
    eng::Connection later;
    signal.connect([&] {
        calls.push_back("first");
        // Added now: must wait for the next emission.
        signal.connect([this] { calls.push_back("added"); });
    });
    self = signal.connect([&] {
        calls.push_back("self");
        signal.disconnect(self);
        signal.disconnect(later);
    });
    // It is part of the running emission when `self` disconnects it, yet must be skipped: a
    // removal takes effect at once, unlike an addition.
    later = signal.connect([this] { calls.push_back("later"); });
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));

    calls.clear();
    signal.emit();
    // `first` connects one more `added` on each emission. The one from this round waits again, so
    // just the one from the first round appears.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(SignalTest, DisconnectAllAndDestroyingTheOwnerInsideAListenerAreSafe) {
    auto owner = std::make_unique<eng::Signal<>>();
    // The signal is destroyed while its own emit is still on the stack. After this listener
    // returns, emit must not touch the signal's members or go on to the next listener.
    owner->connect([&] {
        calls.push_back("frees owner");
        owner.reset();
    });
    owner->connect([this] { calls.push_back("after free"); });
    owner->emit();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"frees owner"}));

    eng::Signal<> signal;
    signal.connect([&] { signal.disconnect_all(); });
    signal.connect([this] { calls.push_back("never"); });
    signal.emit();
    EXPECT_EQ(signal.listener_count(), 0);
    // Still the single entry from the first half, so the second listener was skipped after
    // disconnect_all.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SignalTest, ReentrantEmissionReachesEveryListenerAtEachDepth) {
    eng::Signal<int> signal;
    signal.connect([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        // Emitting again only at depth 0 ends the recursion at depth 1. The outer call runs a0,
        // the nested one runs a1 and b1, and b is gone when the outer one resumes, so there is no
        // b0.
        if (depth == 0) {
            signal.emit(1);
        }
    });
    eng::Connection b = signal.connect([&](int depth) {
        calls.push_back("b" + std::to_string(depth));
        signal.disconnect(b);  // removed inside the nested emission: the outer one must skip it
    });
    signal.emit(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1"}));
    EXPECT_EQ(signal.listener_count(), 1);
}

TEST_F(SignalTest, OneShotIsDisconnectedBeforeItRuns) {
    eng::Signal<> signal;
    eng::Connection once;
    once = signal.connect(
        [&] {
            calls.push_back(signal.is_connected(once) ? "still connected" : "once");
            signal.emit();  // re-entry must not call it again
        },
        eng::ConnectFlags::ONE_SHOT);
    EXPECT_EQ(signal.listener_count(), 1);
    // This emission uses the connection up. The nested emit and the second outer one find no
    // listener, so `once` is recorded a single time.
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
    EXPECT_EQ(signal.listener_count(), 0);
}

TEST_F(SignalTest, ReceiverBoundConnectionDiesWithTheReceiver) {
    eng::Signal<int> signal;
    auto receiver = std::make_unique<Receiver>();
    Receiver* raw = receiver.get();
    // The id is kept by value because it is needed after the receiver is gone, to show that a dead
    // id is refused.
    const eng::ObjectId receiver_id = receiver->id();
    int received = 0;
    const eng::Connection c = signal.connect(receiver->id(), [&received, raw](int v) {
        ASSERT_NE(raw, nullptr);
        received += v;
    });
    signal.emit(2);
    EXPECT_EQ(received, 2);

    // No disconnect is called: the receiver's death alone ends the connection, and the count drops
    // without another emission.
    receiver.reset();
    EXPECT_FALSE(signal.is_connected(c));
    EXPECT_EQ(signal.listener_count(), 0);
    signal.emit(5);
    EXPECT_EQ(received, 2);

    test::ScopedLogCapture log;
    // A dead id and a default id are treated alike: each returns an invalid connection and logs
    // one line.
    EXPECT_FALSE(signal.connect(receiver_id, [](int) {}).is_valid());
    EXPECT_FALSE(signal.connect(eng::ObjectId(), [](int) {}).is_valid());
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.contains("Signal: connect: the receiver is not alive"));
}

TEST_F(SignalTest, DeferredCallsRunAtFlushWithCopiedArguments) {
    eng::Signal<const std::string&> signal;
    // Connected first but runs last, since the other listener is called within emit itself.
    signal.connect([this](const std::string& s) { calls.push_back("deferred " + s); },
                   eng::ConnectFlags::DEFERRED);
    signal.connect([this](const std::string& s) { calls.push_back("now " + s); });
    {
        // The signal passes a reference, and this string is changed and then destroyed before the
        // flush. The queue must therefore hold its own copy, taken at emit.
        std::string temporary = "x";
        signal.emit(temporary);
        temporary = "changed";
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"now x"}));
    EXPECT_EQ(eng::DeferredCalls::flush(), 1u);
    EXPECT_EQ(calls, (std::vector<std::string>{"now x", "deferred x"}));
}

TEST_F(SignalTest, DeferredCallIsDroppedWhenCancelledButAOneShotStillRuns) {
    eng::Signal<int> signal;
    auto receiver = std::make_unique<Receiver>();
    std::vector<int> seen;
    const eng::Connection cancelled =
        signal.connect([&](int v) { seen.push_back(v); }, eng::ConnectFlags::DEFERRED);
    signal.connect(
        receiver->id(), [&](int v) { seen.push_back(10 + v); }, eng::ConnectFlags::DEFERRED);
    signal.connect([&](int v) { seen.push_back(100 + v); },
                   eng::ConnectFlags::DEFERRED | eng::ConnectFlags::ONE_SHOT);
    // Queues three calls that would record 1, 11 and 101. Disconnecting drops the first and the
    // receiver's death drops the second. A one-shot's own removal does not count as cancelling, so
    // 101 remains.
    signal.emit(1);
    signal.disconnect(cancelled);
    receiver.reset();
    eng::DeferredCalls::flush();
    EXPECT_EQ(seen, (std::vector<int>{101}));

    // A signal destroyed before the flush takes its queued calls with it.
    auto doomed = std::make_unique<eng::Signal<>>();
    doomed->connect([&] { seen.push_back(-1); }, eng::ConnectFlags::DEFERRED);
    doomed->emit();
    doomed.reset();
    eng::DeferredCalls::flush();
    EXPECT_EQ(seen, (std::vector<int>{101}));
}

TEST_F(SignalTest, DeferredObjectArgumentsAreSkippedOnceTheObjectDies) {
    // Objects cannot be copied, so a deferred call can only keep them by address.
    eng::Signal<Receiver&, const Receiver&> signal;
    std::vector<eng::ObjectId> seen;
    signal.connect(
        [&](Receiver& a, const Receiver& b) {
            seen.push_back(a.id());
            seen.push_back(b.id());
        },
        eng::ConnectFlags::DEFERRED);
    Receiver kept;
    auto doomed = std::make_unique<Receiver>();
    // Queues (kept, kept), then (kept, doomed). One dead argument drops the whole call, so `seen`
    // holds two ids and not a third from the second call. `kept` must live until the flush.
    signal.emit(kept, kept);
    signal.emit(kept, *doomed);
    doomed.reset();
    eng::DeferredCalls::flush();
    EXPECT_EQ(seen, (std::vector<eng::ObjectId>{kept.id(), kept.id()}));
}

TEST_F(SignalTest, ScopedConnectionDisconnectsAndOutlivesItsSignalSafely) {
    eng::Signal<> signal;
    {
        // The handle disconnects at the end of the block, so the emission after it reaches nobody.
        eng::ScopedConnection scoped(signal, signal.connect([this] { calls.push_back("scoped"); }));
        signal.emit();
        EXPECT_EQ(signal.listener_count(), 1);
    }
    signal.emit();
    EXPECT_EQ(signal.listener_count(), 0);
    EXPECT_EQ(calls.size(), 1u);

    // Declared outside the block so that it is still alive when the signal it is assigned to has
    // been destroyed.
    eng::ScopedConnection outliving;
    {
        eng::Signal<> short_lived;
        outliving = eng::ScopedConnection(short_lived, short_lived.connect([] {}));
    }
    outliving.disconnect();  // the signal is gone; must be a no-op
    EXPECT_FALSE(outliving.connection().is_valid());
}

TEST(DeferredCalls, FlushRunsCallsQueuedDuringFlushAndStopsAtTheCap) {
    eng::DeferredCalls::clear();
    std::vector<int> order;
    // The nested push goes to the end of the queue, behind the 2 pushed below, and the same flush
    // still reaches it: 1, 2, 3.
    eng::DeferredCalls::push([&] {
        order.push_back(1);
        eng::DeferredCalls::push([&] { order.push_back(3); });
    });
    eng::DeferredCalls::push([&] { order.push_back(2); });
    // An empty function is not queued, so the size stays at 2.
    eng::DeferredCalls::push(nullptr);
    EXPECT_EQ(eng::DeferredCalls::size(), 2u);
    EXPECT_EQ(eng::DeferredCalls::flush(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    // The cap is static as well, so it is saved here and put back at the end; otherwise later
    // flushes would stop at 5.
    const size_t cap = eng::DeferredCalls::flush_cap();
    eng::DeferredCalls::set_flush_cap(5);
    int runs = 0;
    // Each run queues another, so only the cap ends the flush. One push before it and five during
    // it make six; five run and one is left.
    std::function<void()> forever = [&] {
        ++runs;
        eng::DeferredCalls::push(forever);
    };
    eng::DeferredCalls::push(forever);
    {
        test::ScopedLogCapture log;
        EXPECT_EQ(eng::DeferredCalls::flush(), 5u);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "DeferredCalls: flush cap of 5 calls reached, 1 left for the next flush");
    }
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(eng::DeferredCalls::size(), 1u);
    eng::DeferredCalls::set_flush_cap(cap);
    // The leftover call refers to local variables of this test, so it must be removed before they
    // go out of scope.
    eng::DeferredCalls::clear();
    EXPECT_EQ(eng::DeferredCalls::size(), 0u);
}

}  // namespace
