#include "game/run/side_work.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace game {

namespace {

// Shared with the threads started for it: one that begins after the work is done only finds no
// item left, and the state outlives the call for it.
struct Spread {
    size_t count = 0;
    std::function<void(size_t)> work;
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};

    void take() {
        for (size_t k = next.fetch_add(1); k < count; k = next.fetch_add(1)) {
            work(k);
            if (done.fetch_add(1) + 1 == count) {
                done.notify_all();
            }
        }
    }
};

void run(const std::shared_ptr<Spread>& spread, size_t threads) {
    for (size_t t = 0; t < threads; ++t) {
        std::thread([spread] { spread->take(); }).detach();
    }
    spread->take();
    for (size_t seen = spread->done.load(); seen < spread->count; seen = spread->done.load()) {
        spread->done.wait(seen);
    }
}

}  // namespace

void SideWork::spread(size_t count, size_t extra_threads, const std::function<void(size_t)>& work) {
    if (count == 0) {
        return;
    }
    const size_t spare_cores = std::max(1u, std::thread::hardware_concurrency()) - 1;
    auto state = std::make_shared<Spread>();
    state->count = count;
    state->work = work;
    run(state, std::min({extra_threads, spare_cores, count - 1}));
}

void SideWork::beside(const std::function<void()>& own, const std::function<void()>& side) {
    // The first item is this thread's own, taken before the other thread starts; the second is
    // the side work, done here if the other thread has not taken it by then.
    auto state = std::make_shared<Spread>();
    state->count = 2;
    state->work = [&side](size_t) { side(); };
    state->next = 1;
    std::thread([state] { state->take(); }).detach();
    own();
    if (state->done.fetch_add(1) + 1 == state->count) {
        state->done.notify_all();
    }
    state->take();
    for (size_t seen = state->done.load(); seen < state->count; seen = state->done.load()) {
        state->done.wait(seen);
    }
}

}  // namespace game
