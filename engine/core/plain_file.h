#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// The one reader and the one writer of the files the game keeps for the player (autosave, best
/// score, settings, collection) and of the files its test switches write (screenshots, reports).
/// Each of them is a plain (regular) file of bounded size, and nothing else is ever opened, read or
/// replaced in its place: a FIFO would block the open for good, a device could answer forever, a
/// link would carry the write to a file of someone else's choosing.
///
/// Reading examines the entry at the path before anything is opened, opens it without following a
/// link and without waiting, checks the open descriptor once more (the same regular file), and never
/// reads more than the cap. Writing refuses what reading would refuse: a text over the same cap, and
/// a target that is not a regular file this process can read; such a target stays as it is until
/// its owner has kept it aside (`set_aside`), so a player's data is never replaced unseen. Writes
/// are atomic (Files::write_atomic): the last good file stays until the new one is whole.
///
/// Logs that grow line by line (the test log, the shot reports) are written under the same rules
/// by PlainLogFile.
///
/// Stateless; any thread. Reads log nothing (the caller knows what a refusal means for its file and
/// says so in one line, see `refuse`); a refused write logs one warning naming the path and why.
class PlainFile {
public:
    enum class Outcome { READ, MISSING, REFUSED };

    struct Read {
        Outcome outcome = Outcome::MISSING;
        /// The whole file when READ; empty otherwise (and after `examine`).
        std::string text;
        /// Why it was refused, worded to follow "it is": "a FIFO, not a regular file", "unreadable
        /// (Permission denied)", "larger than 65536 bytes (70000 bytes)".
        std::string reason;
        /// A link stands at the path itself (refused like any other entry that is not a file).
        bool is_link = false;
        /// False when nothing at the path may be moved: a folder on it leads out of the user folder,
        /// so renaming the entry would rename a file outside (see Paths::read_user_file).
        bool may_set_aside = true;

        bool ok() const { return outcome == Outcome::READ; }
        bool refused() const { return outcome == Outcome::REFUSED; }
    };

    /// The whole file at `path` when it is a regular file of at most `max_bytes` that can be read;
    /// MISSING when nothing is there; REFUSED, with the reason, for anything else (a link, FIFO,
    /// socket, device or folder; a file over the cap; one that cannot be opened or read).
    static Read read(const std::string& path, uint64_t max_bytes);
    /// The same checks without reading the contents (the file is opened and closed once).
    static Read examine(const std::string& path, uint64_t max_bytes);

    /// Replaces `path` with `text` atomically. Refused, with one warning naming the path, when the
    /// text is over `max_bytes` or when what stands at `path` may not be replaced (see
    /// `replace_refusal`); the file there is then kept as it is. The folder must exist. False when
    /// refused or when the write fails (Files has logged why).
    static bool write(const std::string& path, std::string_view text, uint64_t max_bytes);
    /// The same for any writer: `fill` writes the whole content to the temporary file's descriptor
    /// (it must not close it) and says whether it succeeded; a result over `max_bytes` is refused
    /// before it replaces anything.
    static bool write_with(const std::string& path, const std::function<bool(int fd)>& fill,
                           uint64_t max_bytes);
    /// Why what stands at `path` may not be replaced by a write, or "" when it may: nothing is there,
    /// or a regular file this process can read. Anything else the reader would refuse, and replacing
    /// it would lose it before its owner kept it aside.
    static std::string replace_refusal(const std::string& path);

    /// Moves the entry at `path` itself (a link is moved, never what it points to) to the first free
    /// name of "<path>.corrupt", "<path>.corrupt.2", "<path>.corrupt.3", ..., never replacing an
    /// earlier copy. The name it now has, or nullopt (with errno set) when it could not be moved.
    static std::optional<std::string> set_aside(const std::string& path);
    /// The common end of a refused file of the player: sets it aside (unless `may_set_aside` is
    /// false) and logs the one error line that names the file, the reason and what became of it:
    /// "<reporter>: <message> (<path>); kept aside as <aside>; <then>", or "...; left in place
    /// (<why>); <then>". `then` says what the game uses instead ("using the defaults"). The name the
    /// file now has, or nullopt when it stayed where it was.
    static std::optional<std::string> refuse(std::string_view reporter, std::string_view message,
                                             const std::string& path, std::string_view then,
                                             bool may_set_aside = true);
};

}  // namespace eng
