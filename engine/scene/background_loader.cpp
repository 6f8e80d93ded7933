/*
 * Runs jobs through `std::async` and keeps one entry per path from request until the result is
 * taken. `poll` moves a finished job's result from its future into the entry; `status` and
 * `take_erased` both poll first, so progress is noticed only when someone asks. The map has no
 * lock, because jobs never touch it.
 */
#include "engine/scene/background_loader.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/scene/scene_registry.h"

namespace eng {

BackgroundLoader::~BackgroundLoader() {
    for (auto& [path, entry] : _entries) {
        if (entry.future.valid()) {
            entry.future.wait();
        }
    }
}

bool BackgroundLoader::request(std::string path, Job job) {
    if (!job) {
        Log::warning("BackgroundLoader", "request: empty job for " + path);
        return false;
    }
    // The new job is dropped unrun. Finished and failed entries count as well, so a failed path
    // can be requested again only after it was taken.
    if (_entries.contains(path)) {
        return true;
    }
    Entry entry;
    // The explicit policy matters: a deferred job would not start by itself, and `wait_for` would
    // never report it ready.
    entry.future = std::async(std::launch::async, std::move(job));
    _entries.emplace(std::move(path), std::move(entry));
    return true;
}

bool BackgroundLoader::request_scene(std::string path, const SceneRegistry& registry) {
    if (!registry.has_scene(path)) {
        Log::warning("BackgroundLoader", "no scene registered at " + path);
        return false;
    }
    // Fetched before `path` is moved away, and on the calling thread; the job then owns the
    // preloader and does not use the registry.
    SceneRegistry::Preloader preload = registry.preloader(path);
    return request(std::move(path), [preload = std::move(preload)]() -> std::shared_ptr<void> {
        if (preload && !preload()) {
            return nullptr;
        }
        // Any non-null value says "ready"; the scene itself is built on the main thread.
        return std::make_shared<bool>(true);
    });
}

void BackgroundLoader::poll(Entry& entry) {
    if (entry.done || !entry.future.valid()) {
        return;
    }
    if (entry.future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // `get` works once and leaves the future invalid, so the result is kept in the entry and
        // `done` marks it as collected.
        entry.result = entry.future.get();
        entry.done = true;
    }
}

LoadStatus BackgroundLoader::status(std::string_view path) {
    auto it = _entries.find(path);
    if (it == _entries.end()) {
        return LoadStatus::NONE;
    }
    poll(it->second);
    if (!it->second.done) {
        return LoadStatus::IN_PROGRESS;
    }
    return it->second.result ? LoadStatus::LOADED : LoadStatus::FAILED;
}

std::shared_ptr<void> BackgroundLoader::take_erased(std::string_view path) {
    auto it = _entries.find(path);
    if (it == _entries.end()) {
        return nullptr;
    }
    poll(it->second);
    if (!it->second.done) {
        return nullptr;
    }
    // Moved out first, since erasing destroys the entry. A failed job passes here too and yields
    // null.
    std::shared_ptr<void> result = std::move(it->second.result);
    _entries.erase(it);
    return result;
}

void BackgroundLoader::wait(std::string_view path) {
    auto it = _entries.find(path);
    // The future is no longer valid once `poll` has collected it, and waiting on it then is
    // undefined. Waiting does not collect the result; the next `status` or `take` does.
    if (it != _entries.end() && it->second.future.valid()) {
        it->second.future.wait();
    }
}

}  // namespace eng
