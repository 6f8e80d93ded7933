/*
 * Spreads queued makes over frames. push and re-entry both go through schedule_drain, whose
 * deferred call starts a drain task on the owner. _scheduled covers the wait for that call and
 * _running the task itself, so a second drain is not started beside the first.
 */
#include "game/fx/world/framework/prewarm_queue.h"

#include <utility>

#include "engine/core/deferred_calls.h"
#include "engine/core/object_id.h"
#include "engine/scene/node.h"
#include "engine/time/wait.h"

namespace game {

PrewarmQueue::PrewarmQueue(eng::Node& owner, int batch_size, Make make)
    : _owner(owner), _batch_size(batch_size), _make(std::move(make)) {}

void PrewarmQueue::push(const std::string& key, int count) {
    for (int i = 0; i < count; ++i) {
        _keys.push_back(key);
    }
    if (count > 0) {
        schedule_drain();
    }
}

void PrewarmQueue::on_owner_enter_tree() {
    if (!_keys.empty()) {
        schedule_drain();
    }
}

void PrewarmQueue::on_owner_exit_tree() {
    // Leaving the tree cancels the owner's tasks; forget the drain so a re-entry can start a new one.
    _running = false;
    _scheduled = false;
    ++_generation;
}

void PrewarmQueue::schedule_drain() {
    if (_running || _scheduled) {
        return;
    }
    _scheduled = true;
    const eng::ObjectId owner = _owner.id();
    const uint64_t generation = _generation;
    // The queue lives exactly as long as its owner, so an owner still alive vouches for `this`.
    eng::DeferredCalls::push([this, owner, generation] {
        // Leaving and re-entering the tree before this runs sets _scheduled again, so the
        // generation tells the old call from the new one.
        if (eng::object_cast<eng::Node>(owner) == nullptr || _generation != generation || !_scheduled) {
            return;
        }
        _scheduled = false;
        if (!_owner.is_in_stage() || _keys.empty()) {
            return;
        }
        // Set before the task starts, so a push made from within _make finds a drain running and
        // schedules no other.
        _running = true;
        _owner.start_task(drain());
    });
}

eng::Task PrewarmQueue::drain() {
    while (_owner.is_in_stage() && !_keys.empty()) {
        // With a batch size of 2, five keys are made as 2, 2 and 1 over three frames.
        for (int made = 0; made < _batch_size && !_keys.empty(); ++made) {
            const std::string key = _keys.front();
            _keys.pop_front();
            _make(key);
        }
        co_await eng::Wait::next_frame();
    }
    _running = false;
}

eng::Task PrewarmQueue::wait_until_idle() {
    const eng::ObjectId owner = _owner.id();
    const PrewarmQueue* queue = this;
    auto idle = [owner, queue] {
        const auto* node = eng::object_cast<eng::Node>(owner);
        // The node check must come first: the queue dies with its owner.
        return node == nullptr || !node->is_in_stage() || queue->is_idle();
    };
    co_await eng::Wait::until(idle);
}

}  // namespace game
