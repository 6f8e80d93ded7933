#pragma once

#include <cstddef>
#include <functional>

namespace game {

/// File work of the start-up that shares nothing, spread over this thread and a few more. This
/// thread never waits for a thread that has not begun: what no other thread has taken when it runs
/// out of its own work it does itself, so on a loaded machine the work costs at most what it would
/// alone, plus whatever another thread is in the middle of.
class SideWork {
public:
    /// Runs `work(0)` … `work(count - 1)`, each once, here and on up to `extra_threads` more
    /// (never more than the machine has spare cores); returns when every one is done.
    static void spread(size_t count, size_t extra_threads, const std::function<void(size_t)>& work);
    /// Runs `own` here while another thread runs `side`; returns when both are done.
    static void beside(const std::function<void()>& own, const std::function<void()>& side);
};

}  // namespace game
