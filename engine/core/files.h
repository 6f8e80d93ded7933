#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Static file helpers over std::filesystem that never throw. Every save, settings file and log of
/// the game goes through here, so a failed write can never leave a half-written file behind.
/// Paths are plain UTF-8 strings; relative paths are taken from the working directory.
class Files {
public:
    /// The whole file as bytes; nullopt when it is missing, a directory or unreadable. Logs nothing:
    /// a missing file is normal for most callers (no autosave yet), and they know what it means.
    /// For the content and test tools; the player's files are read through PlainFile.
    static std::optional<std::string> read_text(const std::string& path);

    /// Replaces `path` with `text` so that readers see either the old file or the whole new one:
    /// writes a temporary file in the same folder, flushes and syncs it, then renames it over
    /// `path`. The folder must exist. The temporary file is "<path>.tmp.<16 random hex digits>",
    /// made with O_EXCL|O_NOFOLLOW and mode 0600, so a link planted beside the file can never
    /// redirect the write, and locked (flock) until it has its final name, so that another
    /// instance's start-up sweep leaves it alone. On failure the old file is untouched, the
    /// temporary file is removed and one warning names the path.
    static bool write_text_atomic(const std::string& path, std::string_view text);
    /// The same for any writer: `fill` writes the whole content to the temporary file's descriptor
    /// (it must not close it) and says whether it succeeded.
    static bool write_atomic(const std::string& path, const std::function<bool(int fd)>& fill);
    /// Opens a new file for writing that must not exist yet (O_EXCL|O_NOFOLLOW, mode 0600); null
    /// with errno set otherwise (EEXIST when the name is taken). The caller closes it.
    static std::FILE* create_private(const std::string& path);
    /// Removes the temporary files `write_text_atomic` leaves behind when the process is killed
    /// mid-write: regular files in `dir` (not below it) named "<name>.tmp.<16 hex digits>", last
    /// changed at least STALE_TEMPORARY_AGE_S before `started_at` and not locked by a writer. A
    /// second instance on the same folder thus never takes the first one's write in progress.
    /// Returns how many were removed.
    static int remove_stale_temporaries(const std::string& dir,
                                        std::chrono::system_clock::time_point started_at);
    /// How old a temporary file must be to count as left behind: file times come from a coarse
    /// clock, and a write may be between its create and its lock for a moment.
    static constexpr int STALE_TEMPORARY_AGE_S = 2;
    /// The size in bytes of a regular file; nullopt when it is missing, a link (which is never
    /// followed here) or not a regular file.
    static std::optional<uint64_t> regular_file_size(const std::string& path);

    /// Why no file may be written at `path`, or nullopt when one may: its folder must already
    /// exist (nothing is made on the way), and whatever is at `path` must be a regular file, never
    /// a link, a FIFO, a device, a socket or a folder, so a write can neither block on it, replace
    /// it nor go through it. The reason reads "no folder <folder>", "<path> is a link" or
    /// "<path> is not a regular file". What the game writes on a switch's say (screenshots, the
    /// player path's pictures and trees) asks this first; links are looked at, never followed.
    static std::optional<std::string> output_refusal(const std::string& path);

    static bool exists(const std::string& path);
    static bool is_dir(const std::string& path);
    /// Creates the folder and its missing parents, each made private to the user (mode 0700); true
    /// when it exists afterwards.
    static bool make_dirs(const std::string& path);
    /// A folder in a place others may write to (a shared temporary folder): creates it with mode
    /// 0700, or accepts an existing one only when it is a real folder, not a link, owned by this
    /// user and writable by no one else. False otherwise (errno tells why; EPERM for a refusal).
    static bool make_private_dir(const std::string& path);
    /// Removes one file (never a folder); true when it is gone afterwards, including when it was
    /// never there.
    static bool remove_file(const std::string& path);
    /// Moves `from` to `to`, replacing a file already at `to`; false (and a warning) on failure.
    static bool rename(const std::string& from, const std::string& to);
    /// The names (not paths) of the entries in a folder, sorted bytewise so callers iterate in a
    /// stable order; empty when the folder is missing or unreadable.
    static std::vector<std::string> list_dir(const std::string& path);
};

}  // namespace eng
