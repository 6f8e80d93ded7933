#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/plain_file.h"

namespace eng {

/// Where the game reads content and writes the player's data. Both folders are resolved once, on
/// first use, and kept for the process:
/// - content: $BRIMWOLD_CONTENT_DIR, else the folder "content" next to the executable;
/// - user data: $BRIMWOLD_USER_DIR, else SDL's preferences folder for "brimwold"; created when
///   missing. Tests and scenarios always point it at a folder of their own so that nothing ever
///   touches a player's real saves.
/// Folder paths always end with "/".
class Paths {
public:
    static const std::string& content_dir();
    static const std::string& user_dir();
    /// `rel` is relative to the content folder ("localization/ui.csv.txt").
    static std::string content_path(std::string_view rel);
    /// The content file `rel` names with every link and ".." resolved, or nullopt when the result
    /// lies outside the content folder (an absolute `rel`, "../", a link out of it). A file that
    /// does not exist yet resolves too; whether it exists is the caller's question.
    static std::optional<std::string> resolve_content_path(std::string_view rel);
    /// `rel` is relative to the user data folder ("saves/best_score.json").
    static std::string user_path(std::string_view rel);
    /// Reads a file of the user data folder (`path` as user_path gives it) without ever leaving the
    /// folder, through PlainFile::read with its cap: the folders on the path are resolved and must
    /// stay inside the user folder, and the file itself must be a regular file there (a link at its
    /// name is refused whether it leads inside or out, so nothing is read through it). A refusal
    /// because a folder leads outside cannot be set aside (`may_set_aside` false). Logs nothing.
    static PlainFile::Read read_user_file(const std::string& path, uint64_t max_bytes);
    /// The same checks without reading the contents.
    static PlainFile::Read examine_user_file(const std::string& path, uint64_t max_bytes);
    /// Writes a file of the user data folder atomically through PlainFile::write (the same cap as its
    /// reader; never over a link, FIFO or file that cannot be read, which stay as they are), at the
    /// file's own name in its resolved folder: never through a folder that leads outside the user
    /// folder (a `saves` folder that is itself a link out, for one): such a write is refused with one
    /// line naming the path. False when refused or when the write fails (the writer has logged why).
    static bool write_user_file(const std::string& path, std::string_view text, uint64_t max_bytes);

    /// Test hooks: replace a folder for the rest of the process (until reset). The user folder is
    /// created when missing. Both first wait for the background file writer, which writes into the
    /// folder being replaced.
    static void set_content_dir(std::string dir);
    static void set_user_dir(std::string dir);
    /// Forgets both folders; the next query resolves them again from the environment.
    static void reset();
};

}  // namespace eng
