#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/time/task.h"

namespace eng {
class Node;
}

namespace game {

/// The prewarm drain of an effect pool: the pool queues keys, and a task of the pool's node
/// takes `batch_size` of them per rendered frame, from the end of the frame they were queued in,
/// handing each to `make`. Making ahead spreads the cost of new effect nodes over frames the
/// player does not notice. Leaving the tree stops the drain, and a drain asked for before that
/// never starts; entering the tree again picks the queue up where it stopped, or callers waiting
/// for it would wait for ever. What a key makes is the pool's business.
///
/// A member of the pool node it drains for (`owner`), which forwards its tree hooks here.
/// Main thread only.
class PrewarmQueue {
public:
    using Make = std::function<void(const std::string& key)>;

    PrewarmQueue(eng::Node& owner, int batch_size, Make make);
    PrewarmQueue(const PrewarmQueue&) = delete;
    PrewarmQueue& operator=(const PrewarmQueue&) = delete;

    /// Queues `count` makes of `key` behind the ones queued before and schedules the drain;
    /// nothing for a count below one.
    void push(const std::string& key, int count);
    bool is_idle() const { return _keys.empty() && !_running && !_scheduled; }
    size_t size() const { return _keys.size(); }
    /// Ends once the queue is idle, or the owner is gone or outside the tree.
    eng::Task wait_until_idle();

    void on_owner_enter_tree();
    void on_owner_exit_tree();

private:
    void schedule_drain();
    eng::Task drain();

    eng::Node& _owner;
    int _batch_size;
    Make _make;
    std::deque<std::string> _keys;
    bool _running = false;
    bool _scheduled = false;
    // Bumped whenever the owner leaves the tree, so a drain scheduled before that never starts.
    uint64_t _generation = 0;
};

}  // namespace game
