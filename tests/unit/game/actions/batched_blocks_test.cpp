#include "game/actions/batched_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

// Four blocks a batch, of a size nothing else cuts: each test sees only its own batches.
using Blocks = game::BatchedBlocks<40, 8, 4>;

/// The first block of a batch of its own: blocks are taken (and given back) until one starts a
/// new batch, whatever this thread was cutting before.
void* first_of_a_new_batch() {
    for (;;) {
        const int64_t alive = Blocks::batches_alive();
        void* block = Blocks::take();
        if (Blocks::batches_alive() > alive) {
            return block;
        }
        Blocks::give_back(block);
    }
}

TEST(BatchedBlocksTest, ABatchGoesBackOnlyWithItsLastBlockAndOnceNoLongerCut) {
    std::vector<void*> first{first_of_a_new_batch()};
    const int64_t before = Blocks::batches_alive() - 1;
    std::memset(first.back(), 1, 40);
    for (size_t i = 1; i < Blocks::BLOCKS_PER_BATCH; ++i) {
        first.push_back(Blocks::take());
        std::memset(first.back(), static_cast<int>(i + 1), 40);
    }
    EXPECT_EQ(Blocks::batches_alive(), before + 1);
    EXPECT_EQ(std::set<void*>(first.begin(), first.end()).size(), first.size());

    // The next block starts a second batch; the first is no longer cut, but its blocks hold it.
    void* second = Blocks::take();
    EXPECT_EQ(Blocks::batches_alive(), before + 2);
    for (size_t i = 1; i < first.size(); ++i) {
        Blocks::give_back(first[i]);
    }
    EXPECT_EQ(Blocks::batches_alive(), before + 2);
    // The block held on was not written over by its neighbours' lives.
    const auto* kept = static_cast<const unsigned char*>(first[0]);
    EXPECT_EQ(kept[0], 1);
    EXPECT_EQ(kept[39], 1);
    Blocks::give_back(first[0]);
    EXPECT_EQ(Blocks::batches_alive(), before + 1);

    // The batch still being cut stays, even with none of its blocks out.
    Blocks::give_back(second);
    EXPECT_EQ(Blocks::batches_alive(), before + 1);
}

TEST(BatchedBlocksTest, BlocksGivenBackOnAnotherThreadOrAfterTheCuttingThreadEnded) {
    const int64_t before = Blocks::batches_alive();
    std::vector<void*> taken;
    std::thread cutter([&] {
        for (size_t i = 0; i < Blocks::BLOCKS_PER_BATCH + 1; ++i) {
            taken.push_back(Blocks::take());
        }
    });
    cutter.join();
    // The ended thread let go of the batch it was cutting: only the blocks hold the two batches.
    EXPECT_EQ(Blocks::batches_alive(), before + 2);
    for (void* block : taken) {
        Blocks::give_back(block);
    }
    EXPECT_EQ(Blocks::batches_alive(), before);
}

// A block taken as its thread ends, after the thread let go of the batch it was cutting (by an
// object of that thread made before its first block, and so gone after it).
struct TakesAsTheThreadEnds {
    int64_t* alive_after = nullptr;
    ~TakesAsTheThreadEnds() {
        void* block = Blocks::take();
        std::memset(block, 7, 40);
        Blocks::give_back(block);
        *alive_after = Blocks::batches_alive();
    }
};

TEST(BatchedBlocksTest, ABlockTakenAsItsThreadEndsHasABatchOfItsOwn) {
    const int64_t before = Blocks::batches_alive();
    int64_t alive_after = -1;
    std::thread ending([&] {
        static thread_local TakesAsTheThreadEnds probe;
        probe.alive_after = &alive_after;
        Blocks::give_back(Blocks::take());
    });
    ending.join();
    EXPECT_EQ(alive_after, before);
    EXPECT_EQ(Blocks::batches_alive(), before);
}

TEST(BatchedBlocksTest, SharedObjectsOutliveTheirBatchMates) {
    using Allocator = game::BatchedAllocator<std::string, std::integral_constant<size_t, 4>>;
    std::vector<std::shared_ptr<std::string>> made;
    for (int i = 0; i < 9; ++i) {
        made.push_back(std::allocate_shared<std::string>(
            Allocator{}, "text long enough for the heap #" + std::to_string(i)));
    }
    std::shared_ptr<std::string> kept = made[1];
    std::weak_ptr<std::string> watched = made[2];
    made.clear();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(*kept, "text long enough for the heap #1");
    // Blocks cut after the others went back are new ones, and the kept object is untouched.
    std::vector<std::shared_ptr<std::string>> again;
    for (int i = 0; i < 9; ++i) {
        again.push_back(std::allocate_shared<std::string>(Allocator{}, "again #" + std::to_string(i)));
    }
    EXPECT_EQ(*kept, "text long enough for the heap #1");
    EXPECT_EQ(*again[8], "again #8");
}

}  // namespace
