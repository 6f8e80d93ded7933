#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/time/cancel_token.h"
#include "engine/time/owner_state.h"
#include "engine/time/task.h"

namespace eng {

/// Runs top-level Tasks and wakes them when their waits are met. Owned by the Stage, which
/// pumps it once per rendered frame and once per physics frame. A task is cancelled (its frame
/// destroyed at its current wait, nothing after it runs) when its owner is gone, when its
/// watch reports a cancel, or by `cancel`. Frames are destroyed only between resumes, never
/// while a task runs, so a task may free its own owner. Main thread only.
class TaskScheduler {
public:
    /// What a wait is waiting for. Seconds and predicate waits count rendered-frame time.
    enum class WaitKind { SECONDS, FRAME, PHYSICS_FRAME, PREDICATE, EXTERNAL };

    /// One suspended coroutine. `ready` (for PREDICATE) is asked each rendered frame; `on_resume`
    /// is told whether the wait ended by its condition (true) or its deadline (false).
    struct WaitRequest {
        WaitKind kind = WaitKind::FRAME;
        double seconds = 0.0;
        /// Deadline of a PREDICATE wait in seconds; negative means none.
        double deadline = -1.0;
        std::function<bool()> ready;
        std::function<void(bool by_condition)> on_resume;
    };

    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// How owners are judged; the Stage installs one. Without it every owner is ACTIVE.
    void set_owner_query(OwnerQuery query) { _owner_query = std::move(query); }

    /// Takes `task` and runs it at once up to its first wait. `owner` may be invalid (no owner).
    /// Returns the task's id, or 0 when `task` is empty (warning logged). A task that ends
    /// without waiting is already finished when this returns.
    TaskId start(Task task, ObjectId owner = {}, CancelWatch watch = {});

    /// Cancels the task; its frame is destroyed at the next pump (or now when it is not
    /// running). False when no such task is running.
    bool cancel(TaskId id);
    /// Cancels every task owned by `owner`. Called by nodes as they leave the tree.
    void cancel_owned_by(ObjectId owner);
    /// Cancels and destroys every task (stage shutdown).
    void cancel_all();

    /// True from `start` until the task ends or is cancelled.
    bool is_running(TaskId id) const;
    size_t running_count() const;

    /// Marks the start of a rendered frame; a wait counts only frames begun after it was made.
    void begin_frame() { ++_frame; }
    /// Counts `delta` on the seconds and deadline waits of processing owners, wakes frame
    /// waits and asks predicates. Call once per rendered frame, after `begin_frame`.
    void pump_frame(double delta);
    /// Marks the start of a physics frame.
    void begin_physics_frame() { ++_physics_frame; }
    /// Wakes physics-frame waits made before this physics frame began.
    void pump_physics_frame();

    /// For awaiters: registers a wait of the running task `context.id` that will resume `handle`.
    /// An EXTERNAL wait returns a ticket for `wake`; other kinds return 0.
    uint64_t add_wait(const TaskContext& context, std::coroutine_handle<> handle, WaitRequest request);
    /// Resumes an EXTERNAL wait now (signal waits), unless its task was cancelled meanwhile.
    void wake(uint64_t ticket);

private:
    struct Record {
        Task::Handle root;
        ObjectId owner;
        bool has_owner = false;
        CancelWatch watch;
        bool cancelled = false;
        int running = 0;
    };
    struct PendingWait {
        TaskId task = 0;
        std::coroutine_handle<> handle;
        WaitRequest request;
        uint64_t registered_frame = 0;
        uint64_t registered_physics_frame = 0;
        double elapsed = 0.0;
    };

    OwnerState owner_state(const Record& record) const;
    /// Resumes one suspended coroutine of `id`; frees the task when it has ended.
    void resume(TaskId id, std::coroutine_handle<> handle);
    void destroy_cancelled();
    void mark_cancelled(Record& record);

    OwnerQuery _owner_query;
    std::unordered_map<TaskId, Record> _records;
    // Keyed by ticket, so iteration follows registration order and a wake during a pump
    // finds its wait wherever the pump has got to.
    std::map<uint64_t, PendingWait> _waits;
    TaskId _next_id = 1;
    uint64_t _next_ticket = 1;
    uint64_t _frame = 0;
    uint64_t _physics_frame = 0;
    int _resume_depth = 0;
    size_t _cancelled_count = 0;
};

}  // namespace eng
