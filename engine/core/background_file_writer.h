#pragma once

#include <cstdint>
#include <string>

namespace eng {

/// One writer thread for the player's files, so that play never waits on the disk: the main
/// thread hands over the whole text of a file of the user data folder and goes on; the writer
/// writes it through Paths::write_user_file (temporary file, sync, rename; never through a link,
/// never over what its reader would refuse), creating its folder when missing. A file handed over again
/// before its write started keeps only the latest text, and a file is written at most once per
/// MIN_INTERVAL_MS unless someone waits for it, so a value rewritten every frame costs a handful
/// of writes and a kill loses at most the last second.
///
/// Whoever reads one of these files back first waits for its pending write (`flush`); the
/// application waits for all of them before it exits (`shutdown`), and so does changing the user
/// data folder. A failed write logs the caller's warning line (from the writer thread; the log is
/// safe to use from there). Process-wide, like the log.
class BackgroundFileWriter {
public:
    static constexpr int64_t MIN_INTERVAL_MS = 1000;

    BackgroundFileWriter() = delete;

    /// Queues `text` for `path` (as Paths::user_path gives it), replacing a queued text of the same
    /// path; `max_bytes` is the cap of the file's reader, which the writer keeps to (a longer text
    /// is refused and the last good file stays). On failure `reporter` logs "`failure_line`" as a
    /// warning.
    static void write_user_file(const std::string& path, std::string text, uint64_t max_bytes,
                                std::string reporter, std::string failure_line);
    /// Returns once nothing is queued or being written for `path`; a queued write starts at once.
    static void flush(const std::string& path);
    /// The same for every file.
    static void flush_all();
    /// Lets every queued write start now, past its interval, without waiting for it: at a save
    /// point, so the best score held back in play goes out with the autosave.
    static void hurry();
    /// Drops a queued write of `path` and waits for one in progress (before the file is deleted).
    static void discard(const std::string& path);
    /// Flushes every file and stops the thread; a later write starts it again.
    static void shutdown();

    /// Files written since the process started (successful or not): for benchmarks and tests.
    static uint64_t completed_writes();
};

}  // namespace eng
