#pragma once

#include <cstdint>
#include <memory>

namespace eng {

/// What a task (or any continuation) keeps to learn whether its token was cancelled since the
/// watch was taken. Default-constructed watches never report a cancel. Cheap to copy.
class CancelWatch {
public:
    CancelWatch() = default;
    CancelWatch(std::weak_ptr<const uint64_t> generation, uint64_t seen)
        : _generation(std::move(generation)), _seen(seen), _armed(true) {}

    /// True once the token was cancelled after this watch was taken, or the token is gone.
    bool is_cancelled() const {
        if (!_armed) {
            return false;
        }
        const auto generation = _generation.lock();
        return !generation || *generation != _seen;
    }

private:
    std::weak_ptr<const uint64_t> _generation;
    uint64_t _seen = 0;
    bool _armed = false;
};

/// A counter that voids earlier continuations: take a `watch()` when starting work that may be
/// superseded, `cancel()` when it is. Copies share the same counter. Destroying the last copy
/// cancels every watch.
class CancelToken {
public:
    CancelToken() : _generation(std::make_shared<uint64_t>(0)) {}

    /// Voids every watch taken so far; watches taken afterwards are live.
    void cancel() { ++*_generation; }
    CancelWatch watch() const { return CancelWatch(_generation, *_generation); }
    uint64_t generation() const { return *_generation; }

private:
    std::shared_ptr<uint64_t> _generation;
};

}  // namespace eng
