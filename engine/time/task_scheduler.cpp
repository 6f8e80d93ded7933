/*
 * Keeps suspended coroutines in two tables, one of tasks by id and one of pending waits by ticket,
 * and moves tasks forward from one wait to the next. Starting a task runs it until it suspends,
 * when an awaiter registers a wait; a pump or a wake later removes that wait and hands its handle
 * to the shared resume step. Cancelling only flags a record, and the frame is destroyed once no
 * coroutine is executing. Waits refer to tasks by id, so one that outlives its task is recognised
 * and dropped. Frame counters must advance before the matching pump, or waits made earlier stay
 * ineligible.
 */
#include "engine/time/task_scheduler.h"

#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {

// Frame deltas are sums of 1/120 and friends; without a little slack a 0.5 s wait would end
// one frame late on accumulated rounding.
constexpr double TIME_EPSILON = 1e-9;

}  // namespace

TaskScheduler::~TaskScheduler() {
    // Wait handles own nothing, so clearing them destroys no frame; each frame is destroyed
    // through its record's root.
    _waits.clear();
    for (auto& [id, record] : _records) {
        if (record.root) {
            record.root.destroy();
        }
    }
    _records.clear();
}

TaskId TaskScheduler::start(Task task, ObjectId owner, CancelWatch watch) {
    if (!task.is_valid()) {
        Log::warning("TaskScheduler", "start: empty task, nothing started");
        return 0;
    }
    Record record;
    record.owner = owner;
    record.has_owner = owner.is_valid();
    record.watch = watch;
    if (owner_state(record) == OwnerState::GONE) {
        Log::warning("TaskScheduler", "start: the owner is not in the tree, task not started");
        return 0;
    }
    // Zero is returned without a warning here, unlike the two refusals above.
    if (watch.is_cancelled()) {
        return 0;
    }
    // Ids only count up from 1, so 0 can mean "not started" and a leftover wait cannot match a
    // later task.
    const TaskId id = _next_id++;
    record.root = task.release();
    // Awaiters read the scheduler and id from the promise, so this must be set before the first
    // resume; with a null scheduler a co_await logs an error and does not suspend.
    record.root.promise().context = TaskContext{this, id};
    const Task::Handle root = record.root;
    _records.emplace(id, std::move(record));
    resume(id, root);
    return id;
}

bool TaskScheduler::cancel(TaskId id) {
    auto it = _records.find(id);
    if (it == _records.end() || it->second.cancelled) {
        return false;
    }
    mark_cancelled(it->second);
    destroy_cancelled();
    return true;
}

void TaskScheduler::cancel_owned_by(ObjectId owner) {
    if (!owner.is_valid()) {
        return;
    }
    bool any = false;
    for (auto& [id, record] : _records) {
        if (record.has_owner && record.owner == owner && !record.cancelled) {
            mark_cancelled(record);
            any = true;
        }
    }
    if (any) {
        destroy_cancelled();
    }
}

void TaskScheduler::cancel_all() {
    for (auto& [id, record] : _records) {
        if (!record.cancelled) {
            mark_cancelled(record);
        }
    }
    destroy_cancelled();
}

bool TaskScheduler::is_running(TaskId id) const {
    auto it = _records.find(id);
    return it != _records.end() && !it->second.cancelled;
}

size_t TaskScheduler::running_count() const {
    // Cancelled records stay in the map until their frames are destroyed, so 5 records with 2
    // cancelled count as 3.
    return _records.size() - _cancelled_count;
}

OwnerState TaskScheduler::owner_state(const Record& record) const {
    if (!_owner_query) {
        return OwnerState::ACTIVE;
    }
    return _owner_query(record.has_owner ? record.owner : ObjectId());
}

// Callers check that the record is not yet cancelled; marking it twice would count it twice and
// make the running count too low.
void TaskScheduler::mark_cancelled(Record& record) {
    record.cancelled = true;
    ++_cancelled_count;
}

uint64_t TaskScheduler::add_wait(const TaskContext& context, std::coroutine_handle<> handle,
                                 WaitRequest request) {
    const uint64_t ticket = _next_ticket++;
    PendingWait wait;
    wait.task = context.id;
    wait.handle = handle;
    wait.request = std::move(request);
    wait.registered_frame = _frame;
    wait.registered_physics_frame = _physics_frame;
    _waits.emplace(ticket, std::move(wait));
    return ticket;
}

void TaskScheduler::wake(uint64_t ticket) {
    auto it = _waits.find(ticket);
    if (it == _waits.end()) {
        return;
    }
    const TaskId task = it->second.task;
    const std::coroutine_handle<> handle = it->second.handle;
    // Erased before resuming, so a ticket works once and the resumed task can register new waits
    // freely. Neither the pause state nor the frame counters are consulted on this path.
    _waits.erase(it);
    resume(task, handle);
}

void TaskScheduler::resume(TaskId id, std::coroutine_handle<> handle) {
    auto it = _records.find(id);
    // The id is checked before the handle is touched, because the handle of a destroyed task
    // dangles.
    if (it == _records.end() || it->second.cancelled) {
        return;
    }
    if (it->second.watch.is_cancelled() || owner_state(it->second) == OwnerState::GONE) {
        mark_cancelled(it->second);
        destroy_cancelled();
        return;
    }
    // The per-task count protects this record from destruction, while the depth covers resumes of
    // all tasks, which nest when a running task starts or wakes another.
    ++it->second.running;
    ++_resume_depth;
    handle.resume();
    --_resume_depth;
    // The map may have rehashed while the task ran (it may start other tasks).
    it = _records.find(id);
    if (it != _records.end()) {
        Record& record = it->second;
        --record.running;
        if (record.running == 0 && record.root.done()) {
            if (record.cancelled) {
                --_cancelled_count;
            }
            // The record leaves the map before the frame is destroyed, so local destructors that
            // call back into the scheduler no longer find this task.
            Task::Handle root = record.root;
            _records.erase(it);
            root.destroy();
        }
    }
    destroy_cancelled();
}

void TaskScheduler::destroy_cancelled() {
    // Never while a coroutine is executing: its frame (or its caller's) may be among them.
    if (_resume_depth > 0) {
        return;
    }
    while (_cancelled_count > 0) {
        std::vector<Task::Handle> doomed;
        for (auto it = _records.begin(); it != _records.end();) {
            if (it->second.cancelled && it->second.running == 0) {
                doomed.push_back(it->second.root);
                it = _records.erase(it);
                --_cancelled_count;
            } else {
                ++it;
            }
        }
        // Whatever is still flagged has a resume in progress; without this exit the outer loop
        // would spin forever.
        if (doomed.empty()) {
            return;
        }
        // Destroying a frame runs its locals' destructors, which may cancel more tasks.
        for (Task::Handle handle : doomed) {
            handle.destroy();
        }
    }
}

void TaskScheduler::pump_frame(double delta) {
    // Resumed tasks add and remove waits, so the pump walks a snapshot of tickets and looks each
    // one up again.
    std::vector<uint64_t> tickets;
    tickets.reserve(_waits.size());
    for (const auto& [ticket, wait] : _waits) {
        tickets.push_back(ticket);
    }
    for (uint64_t ticket : tickets) {
        auto it = _waits.find(ticket);
        if (it == _waits.end()) {
            continue;
        }
        PendingWait& wait = it->second;
        auto record_it = _records.find(wait.task);
        // Runs before the wait's kind is considered, so this also sweeps out physics and external
        // waits left by ended or cancelled tasks.
        if (record_it == _records.end() || record_it->second.cancelled) {
            _waits.erase(it);
            continue;
        }
        Record& record = record_it->second;
        const OwnerState state = owner_state(record);
        if (state == OwnerState::GONE || record.watch.is_cancelled()) {
            mark_cancelled(record);
            _waits.erase(it);
            destroy_cancelled();
            continue;
        }
        // A paused owner's wait gains no elapsed time and its predicate is not asked. The frame
        // test gives a wait its first delta in the frame after registration: made in frame 10 for
        // 1.0 s with deltas of 0.25, it ends in frame 14.
        if (state == OwnerState::PAUSED || wait.registered_frame >= _frame) {
            continue;
        }
        bool resume_now = false;
        bool by_condition = true;
        switch (wait.request.kind) {
            case WaitKind::SECONDS:
                wait.elapsed += delta;
                resume_now = wait.elapsed + TIME_EPSILON >= wait.request.seconds;
                break;
            case WaitKind::FRAME:
                resume_now = true;
                break;
            case WaitKind::PREDICATE:
                // The condition is tested before the deadline, so if both are met in the same
                // frame the wait reports true. An empty predicate counts as met.
                if (!wait.request.ready || wait.request.ready()) {
                    resume_now = true;
                } else if (wait.request.deadline >= 0.0) {
                    wait.elapsed += delta;
                    if (wait.elapsed + TIME_EPSILON >= wait.request.deadline) {
                        resume_now = true;
                        by_condition = false;
                    }
                }
                break;
            case WaitKind::PHYSICS_FRAME:
            case WaitKind::EXTERNAL:
                break;
        }
        if (!resume_now) {
            continue;
        }
        // The predicate may have freed things; look the wait up again before using it.
        it = _waits.find(ticket);
        if (it == _waits.end()) {
            continue;
        }
        // Taken out of the map first, so neither the callback nor the resumed task can reach this
        // wait again. The callback stores the outcome before the coroutine continues and reads it.
        PendingWait taken = std::move(it->second);
        _waits.erase(it);
        if (taken.request.on_resume) {
            taken.request.on_resume(by_condition);
        }
        resume(taken.task, taken.handle);
    }
}

void TaskScheduler::pump_physics_frame() {
    std::vector<uint64_t> tickets;
    for (const auto& [ticket, wait] : _waits) {
        // A wait made during physics frame 7 is passed over by that frame's pump and becomes
        // eligible in frame 8.
        if (wait.request.kind == WaitKind::PHYSICS_FRAME && wait.registered_physics_frame < _physics_frame) {
            tickets.push_back(ticket);
        }
    }
    for (uint64_t ticket : tickets) {
        auto it = _waits.find(ticket);
        if (it == _waits.end()) {
            continue;
        }
        auto record_it = _records.find(it->second.task);
        if (record_it == _records.end() || record_it->second.cancelled) {
            _waits.erase(it);
            continue;
        }
        const OwnerState state = owner_state(record_it->second);
        if (state == OwnerState::GONE || record_it->second.watch.is_cancelled()) {
            mark_cancelled(record_it->second);
            _waits.erase(it);
            destroy_cancelled();
            continue;
        }
        if (state == OwnerState::PAUSED) {
            // The wait stays registered and wakes at the first physics pump that finds the owner
            // active again.
            continue;
        }
        const TaskId task = it->second.task;
        const std::coroutine_handle<> handle = it->second.handle;
        _waits.erase(it);
        resume(task, handle);
    }
}

}  // namespace eng
