#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

class TaskScheduler;

/// Names one started task on a scheduler; 0 is "no task".
using TaskId = uint64_t;

/// Where a running coroutine reports its waits: the scheduler and the top-level task it
/// belongs to. Nested tasks share their parent's context.
struct TaskContext {
    TaskScheduler* scheduler = nullptr;
    TaskId id = 0;
};

/// A C++20 coroutine that waits on game time: `eng::Task fade() { co_await Wait::seconds(0.2); }`.
///
/// A Task is lazy: calling the coroutine function only creates it. It runs when started on a
/// scheduler (`Node::start_task`, `TaskScheduler::start`), which then owns its frame, or when
/// another task `co_await`s it, which runs it inside the awaiting task (sharing its owner and
/// cancellation) and resumes the awaiting task when it ends. A Task that is never started frees
/// its frame unrun. Cancelling destroys the frame at its current wait: nothing after that wait
/// runs, and locals are destroyed normally. Move-only; main thread only.
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept {
            // A nested task hands control straight back to the task that awaited it; a
            // top-level task stays suspended at its end until the scheduler frees it.
            std::coroutine_handle<> next = finished.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskContext context;
        std::coroutine_handle<> continuation;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Game code does not throw; an escaped exception is a bug we want to see at once.
        void unhandled_exception() { std::terminate(); }
    };

    /// Awaiting a Task from another Task.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().context = parent.promise().context;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool is_valid() const { return static_cast<bool>(_handle); }
    bool is_done() const { return _handle && _handle.done(); }

    /// Gives up ownership of the frame (the scheduler takes it).
    Handle release() { return std::exchange(_handle, nullptr); }

    Awaiter operator co_await() const& noexcept { return Awaiter{_handle}; }
    Awaiter operator co_await() && noexcept { return Awaiter{_handle}; }

private:
    void reset() {
        if (_handle) {
            _handle.destroy();
            _handle = nullptr;
        }
    }

    Handle _handle;
};

}  // namespace eng
