#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/signal.h"
#include "engine/time/task.h"
#include "engine/time/task_scheduler.h"

namespace eng {

/// The things a Task can `co_await`, all on game time:
///   co_await Wait::seconds(0.25);           // rendered-frame time of a processing owner
///   co_await Wait::next_frame();            // the next rendered frame
///   co_await Wait::next_physics_frame();    // the next fixed physics frame
///   auto [ball, bucket] = co_await Wait::signal(bucket->ball_landed);
///   co_await Wait::tween(tween);            // its end, or its kill
///   bool done = co_await Wait::signal_or_deadline(handle->completed, 2.0, handle->is_completed());
///   auto ready = [id] { return !eng::is_alive(id); };
///   co_await Wait::until(ready, 1.0);       // a condition, asked once per frame, or deadline
/// Time waits stand still while the owner cannot process (pause). A signal wait resumes inside
/// the emission, paused or not. Used outside a started task, a wait logs an error and does not
/// suspend.
///
/// GCC 12 destroys a lambda written inside a `co_await` expression twice (a compiler fault), so
/// a lambda that captures anything with a destructor (shared_ptr, std::function, string) must
/// be named first, as `ready` above; never `co_await Wait::until([p] { ... })`.
class Wait {
public:
    /// Shared suspend logic: registers `request` with the task's scheduler.
    struct Awaiter {
        TaskScheduler::WaitRequest request;

        bool await_ready() const noexcept { return false; }
        bool await_suspend(Task::Handle handle) {
            const TaskContext context = handle.promise().context;
            if (context.scheduler == nullptr) {
                Log::error("Wait", "co_await outside a started task; not waiting");
                return false;
            }
            context.scheduler->add_wait(context, handle, std::move(request));
            return true;
        }
        void await_resume() const noexcept {}
    };

    /// Resumes with true when the condition was met, false when the deadline passed first.
    struct UntilAwaiter {
        TaskScheduler::WaitRequest request;
        std::shared_ptr<bool> by_condition = std::make_shared<bool>(true);

        bool await_ready() const { return !request.ready || request.ready(); }
        bool await_suspend(Task::Handle handle) {
            const TaskContext context = handle.promise().context;
            if (context.scheduler == nullptr) {
                Log::error("Wait", "co_await outside a started task; not waiting");
                return false;
            }
            request.on_resume = [flag = by_condition](bool met) { *flag = met; };
            context.scheduler->add_wait(context, handle, std::move(request));
            return true;
        }
        bool await_resume() const { return *by_condition; }
    };

    /// Resumes with the emitted arguments (as a tuple) when the signal next emits.
    template <class... Args>
    struct SignalAwaiter {
        Signal<Args...>* signal = nullptr;
        std::optional<std::tuple<std::decay_t<Args>...>> values;
        ScopedConnection connection;

        bool await_ready() const noexcept { return signal == nullptr; }
        bool await_suspend(Task::Handle handle) {
            const TaskContext context = handle.promise().context;
            if (context.scheduler == nullptr) {
                Log::error("Wait", "co_await outside a started task; not waiting");
                return false;
            }
            TaskScheduler::WaitRequest request;
            request.kind = TaskScheduler::WaitKind::EXTERNAL;
            TaskScheduler* scheduler = context.scheduler;
            const uint64_t ticket = scheduler->add_wait(context, handle, std::move(request));
            // The awaiter lives in the suspended frame; if the task is cancelled the frame (and
            // with it this connection) is destroyed before the signal can call into it.
            connection = ScopedConnection(*signal, signal->connect(
                                                       [this, scheduler, ticket](Args... args) {
                                                           values.emplace(args...);
                                                           scheduler->wake(ticket);
                                                       },
                                                       ConnectFlags::ONE_SHOT));
            return true;
        }
        std::tuple<std::decay_t<Args>...> await_resume() {
            connection.disconnect();
            if (values) {
                return std::move(*values);
            }
            return {};
        }
    };

    /// Resumes with true at the first rendered frame after the signal emits (or at once when
    /// `already_done`), with false when `deadline_seconds` of owner time pass first.
    template <class... Args>
    struct SignalDeadlineAwaiter {
        std::shared_ptr<bool> fired = std::make_shared<bool>(false);
        std::shared_ptr<bool> by_condition = std::make_shared<bool>(true);
        ScopedConnection connection;
        double deadline = -1.0;

        bool await_ready() const noexcept { return *fired; }
        bool await_suspend(Task::Handle handle) {
            const TaskContext context = handle.promise().context;
            if (context.scheduler == nullptr) {
                Log::error("Wait", "co_await outside a started task; not waiting");
                return false;
            }
            TaskScheduler::WaitRequest request;
            request.kind = TaskScheduler::WaitKind::PREDICATE;
            request.deadline = deadline;
            request.ready = [flag = fired] { return *flag; };
            request.on_resume = [flag = by_condition](bool met) { *flag = met; };
            context.scheduler->add_wait(context, handle, std::move(request));
            return true;
        }
        bool await_resume() {
            connection.disconnect();
            return *by_condition;
        }
    };

    /// At or below zero: the next rendered frame.
    static Awaiter seconds(double seconds) {
        Awaiter awaiter;
        awaiter.request.kind =
            seconds > 0.0 ? TaskScheduler::WaitKind::SECONDS : TaskScheduler::WaitKind::FRAME;
        awaiter.request.seconds = seconds;
        return awaiter;
    }
    static Awaiter next_frame() {
        Awaiter awaiter;
        awaiter.request.kind = TaskScheduler::WaitKind::FRAME;
        return awaiter;
    }
    static Awaiter next_physics_frame() {
        Awaiter awaiter;
        awaiter.request.kind = TaskScheduler::WaitKind::PHYSICS_FRAME;
        return awaiter;
    }
    /// The signal must outlive the wait or disconnect it by dying (Signal does both safely).
    template <class... Args>
    static SignalAwaiter<Args...> signal(Signal<Args...>& source) {
        SignalAwaiter<Args...> awaiter;
        awaiter.signal = &source;
        return awaiter;
    }
    /// `done` is asked once before suspending and then once per rendered frame; a negative
    /// `deadline_seconds` waits for the condition alone. Capture only what outlives the wait
    /// (ids, shared pointers), never raw pointers to nodes.
    static UntilAwaiter until(std::function<bool()> done, double deadline_seconds = -1.0) {
        UntilAwaiter awaiter;
        awaiter.request.kind = TaskScheduler::WaitKind::PREDICATE;
        awaiter.request.ready = std::move(done);
        awaiter.request.deadline = deadline_seconds;
        return awaiter;
    }
    /// "Handle completed or deadline": true when `completed` emitted (or `already_done`), false
    /// when the deadline passed first. A negative deadline waits for the signal alone.
    template <class... Args>
    static SignalDeadlineAwaiter<Args...> signal_or_deadline(Signal<Args...>& completed,
                                                             double deadline_seconds,
                                                             bool already_done = false) {
        SignalDeadlineAwaiter<Args...> awaiter;
        awaiter.deadline = deadline_seconds;
        *awaiter.fired = already_done;
        if (!already_done) {
            awaiter.connection = ScopedConnection(
                completed,
                completed.connect([flag = awaiter.fired](Args...) { *flag = true; }, ConnectFlags::ONE_SHOT));
        }
        return awaiter;
    }
    /// Ends when the tween finishes or is killed (a null tween ends at once). A tween that loops
    /// forever never ends by itself. Tweens live with the nodes they animate, above this layer,
    /// so the wait asks only what it needs: whether the tween is still valid.
    template <class T>
    static UntilAwaiter tween(const std::shared_ptr<T>& tween) {
        // A weak reference: the wait must not keep a killed tween's tracks (and their captures)
        // alive.
        std::weak_ptr<T> weak = tween;
        return until([weak]() {
            const std::shared_ptr<T> locked = weak.lock();
            return !locked || !locked->is_valid();
        });
    }
};

}  // namespace eng
