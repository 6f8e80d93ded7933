#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace game {

/// The spare shared-count records of one kind of recycled object, up to `Kept` of them. `Tag` gives
/// each kind its own store. Never freed, so a record let go while the thread ends still finds it.
template <class Tag, size_t Kept>
struct KeptRecordStore {
    static constexpr size_t KEPT = Kept;
    static std::vector<void*>& records() {
        static thread_local auto* spare = new std::vector<void*>();
        return *spare;
    }
};

/// Hands out the shared-count record of a recycled object from its store. An object that is itself
/// kept for reuse has a record as short-lived as it is; keeping the record's storage too means the
/// object costs no allocation once the first few were made. A request of another size (which no
/// standard library makes for one record) goes to the heap.
template <class T, class Store>
struct KeptRecordAllocator {
    using value_type = T;
    /// Every record the library makes for one object is at most this size.
    static constexpr size_t RECORD_BYTES = 64;
    KeptRecordAllocator() = default;
    template <class U>
    KeptRecordAllocator(const KeptRecordAllocator<U, Store>& /*other*/) {
    }  // NOLINT(google-explicit-constructor)
    static constexpr bool kept(size_t count) {
        return count == 1 && sizeof(T) <= RECORD_BYTES && alignof(T) <= alignof(std::max_align_t);
    }
    T* allocate(size_t count) {
        if (kept(count)) {
            std::vector<void*>& spare = Store::records();
            if (!spare.empty()) {
                void* record = spare.back();
                spare.pop_back();
                return static_cast<T*>(record);
            }
            return static_cast<T*>(::operator new(RECORD_BYTES));
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    // The plain delete: every compiler of the tree knows it, where a sized one is not everywhere.
    void deallocate(T* record, size_t count) {
        if (kept(count) && Store::records().size() < Store::KEPT) {
            Store::records().push_back(record);
            return;
        }
        ::operator delete(record);
    }
    template <class U>
    bool operator==(const KeptRecordAllocator<U, Store>& /*other*/) const {
        return true;
    }
};

/// Empties a kept object for its next use: assigned from a new one, so every field (those of its
/// bases too) reads as new while texts and lists keep the room they had.
struct AssignFromBlank {
    template <class T>
    void operator()(T& object) const {
        static const T blank;
        object = blank;
    }
};

/// Shared objects of one kind that a hit makes and lets go several times over, kept for reuse
/// with their shared-count records: `make` hands out a kept, emptied object when there is one.
/// The last holder to let one go empties it at once with `Empty` (it may hold items, which must
/// not outlive their action here) and keeps it, up to `Kept`; beyond that it is freed.
template <class T, size_t Kept, class Empty = AssignFromBlank>
class KeptObjects {
    struct Objects {};
    struct Records {};
    using ObjectStore = KeptRecordStore<Objects, Kept>;
    using RecordStore = KeptRecordStore<Records, Kept>;

public:
    struct Recycler {
        void operator()(T* object) const {
            if (object == nullptr) {
                return;
            }
            std::vector<void*>& spare = ObjectStore::records();
            if (spare.size() >= Kept) {
                delete object;
                return;
            }
            Empty{}(*object);
            spare.push_back(object);
        }
    };

    static std::shared_ptr<T> make() {
        std::vector<void*>& spare = ObjectStore::records();
        T* object = nullptr;
        if (spare.empty()) {
            object = new T();
        } else {
            object = static_cast<T*>(spare.back());
            spare.pop_back();
        }
        return std::shared_ptr<T>(object, Recycler{}, KeptRecordAllocator<T, RecordStore>{});
    }
};

}  // namespace game
