#include "engine/core/deferred_calls.h"

#include <deque>
#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> calls;
    size_t cap = DeferredCalls::DEFAULT_FLUSH_CAP;
};

Queue& queue() {
    // Leaked on purpose: statics destroyed at exit may still push (a node freed late).
    static Queue* instance = new Queue();
    return *instance;
}

}  // namespace

void DeferredCalls::push(std::function<void()> call) {
    if (!call) {
        return;
    }
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.calls.push_back(std::move(call));
}

size_t DeferredCalls::flush() {
    Queue& q = queue();
    size_t ran = 0;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(q.mutex);
            if (q.calls.empty()) {
                break;
            }
            if (ran >= q.cap) {
                // A call that keeps queueing itself must not hang the frame.
                Log::warning("DeferredCalls", "flush cap of " + std::to_string(q.cap) + " calls reached, " +
                                                  std::to_string(q.calls.size()) +
                                                  " left for the next flush");
                break;
            }
            call = std::move(q.calls.front());
            q.calls.pop_front();
        }
        // Run outside the lock so the call may push more work.
        call();
        ++ran;
    }
    return ran;
}

void DeferredCalls::clear() {
    Queue& q = queue();
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.calls);
    }
    // Destroyed outside the lock: a captured value's destructor may push.
}

size_t DeferredCalls::size() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.calls.size();
}

void DeferredCalls::set_flush_cap(size_t cap) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.cap = cap;
}

size_t DeferredCalls::flush_cap() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.cap;
}

}  // namespace eng
