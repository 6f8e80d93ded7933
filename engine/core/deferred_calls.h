#pragma once

#include <cstddef>
#include <functional>

namespace eng {

/// The process-wide queue of calls that must wait until the end of the frame: deferred signal
/// connections, frees and anything that must not run while the caller's state is half-changed.
/// The stage flushes it once per frame on the main thread; `push` may be called from any thread.
class DeferredCalls {
public:
    /// Default number of calls one flush runs before it leaves the rest for the next flush.
    static constexpr size_t DEFAULT_FLUSH_CAP = 100000;

    /// Queues `call` to run at the next flush, after everything queued before it.
    static void push(std::function<void()> call);
    /// Runs queued calls in order, including calls queued by those calls, until the queue is empty
    /// or the cap is reached (then one warning is logged and the rest wait for the next flush).
    /// Returns how many calls ran. Main thread only.
    static size_t flush();
    /// Drops every queued call without running it (tests, shutdown).
    static void clear();
    static size_t size();

    static void set_flush_cap(size_t cap);
    static size_t flush_cap();
};

}  // namespace eng
