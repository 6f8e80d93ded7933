#pragma once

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
    static std::optional<std::string> read_text(const std::string& path);

    /// Replaces `path` with `text` so that readers see either the old file or the whole new one:
    /// writes a temporary file in the same folder, flushes and syncs it, then renames it over
    /// `path`. The folder must exist. On failure the old file is untouched, the temporary file is
    /// removed and one warning names the path.
    static bool write_text_atomic(const std::string& path, std::string_view text);

    static bool exists(const std::string& path);
    static bool is_dir(const std::string& path);
    /// Creates the folder and its missing parents; true when it exists afterwards.
    static bool make_dirs(const std::string& path);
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
