#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace game {

/// Storage for objects of one size made in long runs and freed in the same order, as queued hits
/// are: blocks are cut one after another from a batch of `Count`, and a batch goes back to the
/// heap at once when the last of its blocks is given back. Taking a block costs a bump and giving
/// one back a count, where the heap would sort each one into its lists. A block held on pins its
/// batch (never more than `Count` blocks' room), and nothing is kept once every block is back.
///
/// Blocks are cut by the thread that takes them; any thread may give one back.
template <size_t Size, size_t Align, size_t Count>
class BatchedBlocks {
    static_assert(Count > 0);
    static_assert(Align <= alignof(std::max_align_t), "blocks are cut from the heap's own alignment");

    struct Batch {
        /// The blocks not yet given back, and one more while the batch is still being cut (a batch
        /// cut as its thread ends holds just its one block).
        std::atomic<size_t> holds{1};
    };
    /// Each block is preceded by its batch, so giving it back needs no search.
    static constexpr size_t round_up(size_t bytes, size_t to) { return (bytes + to - 1) / to * to; }
    static constexpr size_t HEAD_BYTES = round_up(sizeof(Batch), alignof(std::max_align_t));
    /// The room of the link to the batch (a pointer, as big as any other).
    static constexpr size_t LINK_BYTES = round_up(sizeof(void*), Align);
    static constexpr size_t STRIDE = round_up(LINK_BYTES + Size, alignof(std::max_align_t));

    /// The batch this thread is cutting and how many blocks it has cut. Plain, so it stands until
    /// the thread is gone; `Ending` lets go of the thread's hold on the batch as the thread ends,
    /// and a block taken after that has a batch of its own.
    struct Cutting {
        Batch* batch = nullptr;
        size_t cut = 0;
        bool ended = false;
    };
    struct Ending {
        Ending() = default;
        Ending(const Ending&) = delete;
        Ending& operator=(const Ending&) = delete;
        ~Ending() {
            Cutting& state = cutting();
            if (state.batch != nullptr) {
                release(state.batch);
            }
            state.batch = nullptr;
            state.ended = true;
        }
    };

    static Cutting& cutting() {
        static thread_local constinit Cutting state;
        return state;
    }

    static Batch* new_batch(size_t blocks) {
        void* bytes = ::operator new(HEAD_BYTES + blocks * STRIDE);
        batches_alive_count().fetch_add(1, std::memory_order_relaxed);
        return new (bytes) Batch();
    }

    static void* cut_from(Batch* batch, size_t at) {
        std::byte* place = reinterpret_cast<std::byte*>(batch) + HEAD_BYTES + at * STRIDE;
        *reinterpret_cast<Batch**>(place) = batch;
        return place + LINK_BYTES;
    }

    static void release(Batch* batch) {
        if (batch->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            batch->~Batch();
            ::operator delete(static_cast<void*>(batch));
            batches_alive_count().fetch_sub(1, std::memory_order_relaxed);
        }
    }

    static std::atomic<int64_t>& batches_alive_count() {
        static std::atomic<int64_t> count{0};
        return count;
    }

public:
    static constexpr size_t BLOCKS_PER_BATCH = Count;

    static void* take() {
        Cutting& state = cutting();
        if (state.batch == nullptr || state.cut == Count) {
            if (state.ended) {
                // The thread is ending: the batch's one hold is the block's.
                return cut_from(new_batch(1), 0);
            }
            // Made once a thread, as it first starts a batch.
            static thread_local Ending ending;
            if (state.batch != nullptr) {
                release(state.batch);
            }
            state.batch = new_batch(Count);
            state.cut = 0;
        }
        state.batch->holds.fetch_add(1, std::memory_order_relaxed);
        return cut_from(state.batch, state.cut++);
    }

    static void give_back(void* block) {
        std::byte* place = static_cast<std::byte*>(block) - LINK_BYTES;
        release(*reinterpret_cast<Batch**>(place));
    }

    /// Batches not yet gone back to the heap, over every thread.
    static int64_t batches_alive() { return batches_alive_count().load(std::memory_order_relaxed); }
};

/// Hands out single objects of `T` (as `std::allocate_shared` asks for its one record) from
/// `BatchedBlocks` of `Count::value` blocks (a std::integral_constant, so the allocator rebinds
/// as any other); any other request goes to the heap.
template <class T, class Count>
struct BatchedAllocator {
    using value_type = T;
    using Blocks = BatchedBlocks<sizeof(T), alignof(T), Count::value>;

    BatchedAllocator() = default;
    template <class U>
    BatchedAllocator(const BatchedAllocator<U, Count>& /*from*/) {  // NOLINT(google-explicit-constructor)
    }

    T* allocate(size_t count) {
        if (count == 1) {
            return static_cast<T*>(Blocks::take());
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* object, size_t count) {
        if (count == 1) {
            Blocks::give_back(object);
            return;
        }
        ::operator delete(static_cast<void*>(object));
    }
    template <class U>
    bool operator==(const BatchedAllocator<U, Count>& /*with*/) const {
        return true;
    }
};

}  // namespace game
