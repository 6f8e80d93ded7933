/*
 * Queues whole file texts by path and writes them one at a time on a thread of its own. Callers
 * fill `queued` under the mutex; run() picks a job through next_ready(), moves it out, writes it
 * with the mutex released and notes the time in `last_write`. One condition variable serves both
 * directions: callers wake the writer, and the writer wakes those waiting in flush(), flush_all()
 * and discard(). The thread starts with the first queued write, and again with the first one after
 * stop().
 */
#include "engine/core/background_file_writer.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace eng {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Job {
    std::string text;
    uint64_t max_bytes = 0;
    std::string reporter;
    std::string failure_line;
    /// Someone waits for it: it ignores the interval.
    bool urgent = false;
};

struct Writer {
    std::mutex mutex;
    std::condition_variable changed;
    /// Ordered by path so that a flush of everything writes in a stable order.
    std::map<std::string, Job> queued;
    std::unordered_map<std::string, SteadyClock::time_point> last_write;
    std::string writing;
    bool busy = false;
    bool stopping = false;
    uint64_t completed = 0;
    std::thread thread;

    Writer() {
        // The log's sink must outlive this object, which may still log while the process exits.
        Log::set_sink(Log::set_sink(Log::Sink{}));
    }
    ~Writer() { stop(); }

    void stop() {
        std::unique_lock lock(mutex);
        if (!thread.joinable()) {
            return;
        }
        for (auto& [path, job] : queued) {
            job.urgent = true;
        }
        // run() returns only when this is set and the queue is empty, so whatever is still queued
        // gets written first.
        stopping = true;
        changed.notify_all();
        // The writer needs the mutex to finish, so joining while holding it would deadlock.
        lock.unlock();
        thread.join();
        // Reset so that a thread started later keeps to the interval and does not return as soon
        // as its queue is empty.
        stopping = false;
    }

    void ensure_started() {
        if (!thread.joinable()) {
            thread = std::thread([this] { run(); });
        }
    }

    /// The first queued job that may be written now, or the soonest time one may.
    std::map<std::string, Job>::iterator next_ready(SteadyClock::time_point now,
                                                    SteadyClock::time_point& wake) {
        wake = SteadyClock::time_point::max();
        // The scan goes on past jobs still held back, so an urgent one is found wherever its path
        // sorts. With a last write at 5000 ms and the interval of 1000, a job is due at 6000: at
        // 5400 it only brings `wake` down to 6000.
        for (auto it = queued.begin(); it != queued.end(); ++it) {
            const auto last = last_write.find(it->first);
            if (it->second.urgent || stopping || last == last_write.end()) {
                return it;
            }
            const auto due = last->second + std::chrono::milliseconds(BackgroundFileWriter::MIN_INTERVAL_MS);
            if (due <= now) {
                return it;
            }
            wake = std::min(wake, due);
        }
        return queued.end();
    }

    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            SteadyClock::time_point wake;
            const auto ready = next_ready(SteadyClock::now(), wake);
            if (ready == queued.end()) {
                if (stopping && queued.empty()) {
                    return;
                }
                if (wake == SteadyClock::time_point::max()) {
                    // Nothing is queued here, as a held-back job would have lowered `wake`, so
                    // there is no deadline to wait for.
                    changed.wait(lock);
                } else {
                    changed.wait_until(lock, wake);
                }
                continue;
            }
            // Marked as in progress under the same lock that takes the job off the queue, so
            // pending() sees no gap between the two. A text handed over for this path during the
            // write becomes a new job and leaves this one alone.
            writing = ready->first;
            Job job = std::move(ready->second);
            queued.erase(ready);
            busy = true;
            lock.unlock();
            // The folder too ("saves/"), so the main thread never touches the disk for it; only a
            // missing one, so that nothing is ever made through a link standing in its place.
            const std::filesystem::path folder = std::filesystem::path(writing).parent_path();
            std::error_code error;
            if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error))) {
                Files::make_dirs(folder.string());
            }
            const bool written = Paths::write_user_file(writing, job.text, job.max_bytes);
            if (!written) {
                Log::warning(job.reporter, job.failure_line);
            }
            lock.lock();
            // Failed writes are timed too: the job is not queued again, and a new text for the
            // path waits out the interval like any other.
            last_write[writing] = SteadyClock::now();
            busy = false;
            writing.clear();
            ++completed;
            changed.notify_all();
        }
    }

    // Call with the mutex held.
    bool pending(const std::string& path) const {
        return queued.count(path) != 0 || (busy && writing == path);
    }
};

Writer& writer() {
    static Writer instance;
    return instance;
}

}  // namespace

void BackgroundFileWriter::write_user_file(const std::string& path, std::string text, uint64_t max_bytes,
                                           std::string reporter, std::string failure_line) {
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    // A job already queued is reused with its `urgent` flag, so a newer text does not slow down a
    // write someone is waiting for.
    Job& job = w.queued[path];
    job.text = std::move(text);
    job.max_bytes = max_bytes;
    job.reporter = std::move(reporter);
    job.failure_line = std::move(failure_line);
    w.ensure_started();
    w.changed.notify_all();
}

void BackgroundFileWriter::flush(const std::string& path) {
    Writer& w = writer();
    std::unique_lock lock(w.mutex);
    if (const auto it = w.queued.find(path); it != w.queued.end()) {
        it->second.urgent = true;
        w.changed.notify_all();
    }
    w.changed.wait(lock, [&] { return !w.pending(path); });
}

void BackgroundFileWriter::flush_all() {
    // hurry() takes the mutex itself, and std::mutex is not recursive, so this must come before
    // the lock below.
    hurry();
    Writer& w = writer();
    std::unique_lock lock(w.mutex);
    w.changed.wait(lock, [&] { return w.queued.empty() && !w.busy; });
}

void BackgroundFileWriter::hurry() {
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    for (auto& [path, job] : w.queued) {
        job.urgent = true;
    }
    w.changed.notify_all();
}

void BackgroundFileWriter::discard(const std::string& path) {
    Writer& w = writer();
    std::unique_lock lock(w.mutex);
    w.queued.erase(path);
    w.changed.wait(lock, [&] { return !w.pending(path); });
}

void BackgroundFileWriter::shutdown() {
    writer().stop();
}

uint64_t BackgroundFileWriter::completed_writes() {
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    return w.completed;
}

}  // namespace eng
