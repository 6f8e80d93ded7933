#pragma once

#include <optional>
#include <string>
#include <string_view>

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
    /// folder: the path is resolved, refused when a link on it leads outside the user folder, and
    /// the result opened without following a link. nullopt when missing, unreadable or refused. A
    /// refusal is logged once here, naming the path, unless the caller asks for the reason through
    /// `refusal` to log it in its own line.
    static std::optional<std::string> read_user_file(const std::string& path, std::string* refusal = nullptr);
    /// Writes a file of the user data folder atomically (Files::write_text_atomic) at its resolved
    /// name, never through a link that leads outside the folder (a `saves` folder that is itself a
    /// link out, for one): such a write is refused with one line naming the path. False when
    /// refused or when the write fails (the writer has logged why).
    static bool write_user_file(const std::string& path, std::string_view text);

    /// Test hooks: replace a folder for the rest of the process (until reset). The user folder is
    /// created when missing. Both first wait for the background file writer, which writes into the
    /// folder being replaced.
    static void set_content_dir(std::string dir);
    static void set_user_dir(std::string dir);
    /// Forgets both folders; the next query resolves them again from the environment.
    static void reset();
};

}  // namespace eng
