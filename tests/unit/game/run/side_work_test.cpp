/*
 * Checks the two ways SideWork shares out work, spread for numbered items and beside for a pair of
 * jobs, by reading what the jobs left behind as soon as the call returns.
 */
#include "game/run/side_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Every item runs once, whatever the threads, and the call returns only when all have.
TEST(SideWork, SpreadRunsEveryItemOnceBeforeItReturns) {
    // Covers no items at all, fewer items than threads, and far more items than threads.
    for (size_t count : {0u, 1u, 2u, 7u, 300u}) {
        for (size_t extra : {0u, 1u, 3u, 16u}) {
            SCOPED_TRACE(testing::Message() << count << " items, " << extra << " extra threads");
            // One counter per item, so a skipped item shows as 0 and a repeated one as 2.
            std::vector<std::atomic<int>> runs(count);
            game::SideWork::spread(count, extra, [&](size_t k) {
                if (k % 3 == 0) {
                    std::this_thread::yield();
                }
                runs[k].fetch_add(1);
            });
            for (size_t k = 0; k < count; ++k) {
                EXPECT_EQ(runs[k].load(), 1) << "item " << k;
            }
        }
    }
}

TEST(SideWork, BesideRunsTheOwnWorkHereAndBothBeforeItReturns) {
    for (int round = 0; round < 50; ++round) {
        const std::thread::id here = std::this_thread::get_id();
        // Needs no atomic, since the own work is expected on the calling thread; the side job may
        // run on another.
        std::thread::id own_thread;
        std::atomic<int> side_runs{0};
        game::SideWork::beside([&] { own_thread = std::this_thread::get_id(); },
                               [&] {
                                   std::this_thread::yield();
                                   side_runs.fetch_add(1);
                               });
        EXPECT_EQ(own_thread, here);
        EXPECT_EQ(side_runs.load(), 1);
    }
}

}  // namespace
