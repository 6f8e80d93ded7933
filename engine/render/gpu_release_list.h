#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace eng {

/// The ids of CPU-side render resources (textures, instance batches) that died while a GPU
/// backend was running, so the backend can free their GPU copies on its own thread and time.
/// One list per resource kind, made once and never destroyed: resources held in other static
/// objects die after ordinary statics would, and must still be able to report themselves.
/// Only while a backend tracks releases is anything recorded; headless runs keep no list at all.
class GpuReleaseList {
public:
    /// Called by a dying resource; does nothing while no backend tracks releases.
    void report(uint64_t id) {
        if (_trackers.load() <= 0) {
            return;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        _ids.push_back(id);
    }

    /// A backend starting (true) or shutting down (false); the list empties when the last one stops.
    void set_tracking(bool on) {
        _trackers.fetch_add(on ? 1 : -1);
        if (_trackers.load() <= 0) {
            std::lock_guard<std::mutex> lock(_mutex);
            _ids.clear();
        }
    }

    /// Whether any backend is running, that is whether anything this process makes is drawn.
    bool is_tracking() const { return _trackers.load() > 0; }

    /// The ids reported since the last call.
    std::vector<uint64_t> take() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<uint64_t> out;
        out.swap(_ids);
        return out;
    }

private:
    std::mutex _mutex;
    std::vector<uint64_t> _ids;
    std::atomic<int> _trackers{0};
};

}  // namespace eng
