#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class SceneRegistry;

enum class LoadStatus {
    NONE,         ///< nothing was requested under this path (or its result was taken)
    IN_PROGRESS,  ///< the job is still running
    LOADED,       ///< done; `take` hands the result over
    FAILED,       ///< the job returned nothing
};

/// Runs load jobs on a worker thread and lets the main thread poll them each frame. This is
/// the only work off the main thread: a job must not touch the tree, signals or any `Object`,
/// and shares nothing with the main thread but its result. Owned by the Stage; the destructor
/// waits for jobs still running. `request`, `status` and `take` are main-thread calls.
class BackgroundLoader {
public:
    using Job = std::function<std::shared_ptr<void>()>;

    BackgroundLoader() = default;
    ~BackgroundLoader();
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;

    /// Starts `job` for `path`. A path already requested and not yet taken is left as it is
    /// (true). False for an empty job.
    bool request(std::string path, Job job);
    /// Runs the scene's preload step (if any) in the background; LOADED means the scene can be
    /// instantiated without waiting. The main thread then calls SceneRegistry::instantiate.
    bool request_scene(std::string path, const SceneRegistry& registry);
    /// Polls without blocking.
    LoadStatus status(std::string_view path);
    /// The result of a LOADED job as a `T` (the caller knows the type it asked for), and forgets
    /// the path; nullptr (keeping the entry) while it is still in progress, nullptr and forgotten
    /// when it failed.
    template <class T>
    std::shared_ptr<T> take(std::string_view path) {
        return std::static_pointer_cast<T>(take_erased(path));
    }
    /// Blocks until the job for `path` ends (tests, shutdown).
    void wait(std::string_view path);

private:
    struct Entry {
        std::future<std::shared_ptr<void>> future;
        bool done = false;
        std::shared_ptr<void> result;
    };

    void poll(Entry& entry);
    std::shared_ptr<void> take_erased(std::string_view path);

    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace eng
