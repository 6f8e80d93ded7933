/*
 * Reads, examines, replaces and moves aside single files, turning away whatever is not a readable
 * regular file. Reading and examining share open_checked: it looks at the entry by name, opens it,
 * checks the open descriptor again and then reads through read_open or stops. Both write functions
 * put their target through the same checks before they hand over to Files for the atomic write. No
 * state is kept between calls; failures travel as a Read with its reason, as false, or as nullopt
 * with errno set.
 */
#include "engine/core/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/joined_text.h"
#include "engine/core/log.h"

namespace eng {

namespace {

constexpr const char* LOG_CLASS = "PlainFile";
constexpr const char* ASIDE_SUFFIX = ".corrupt";
// Far more copies than anyone keeps; past it the folder is being flooded and the file stays.
constexpr int MAX_ASIDE_COPIES = 10000;

std::string errno_text(int err) {
    return std::string(std::strerror(err));
}

// Each test compares the whole type field of the mode, so their order does not matter. A bare type
// such as S_IFLNK works as well as a full st_mode, which open_checked relies on when it has only
// an errno to go by.
std::string kind_reason(mode_t mode) {
    if (S_ISLNK(mode)) {
        return "a link, not a regular file";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO, not a regular file";
    }
    if (S_ISCHR(mode)) {
        return "a character device, not a regular file";
    }
    if (S_ISBLK(mode)) {
        return "a block device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a folder, not a regular file";
    }
    return "not a regular file";
}

std::string size_reason(uint64_t size, uint64_t max_bytes) {
    return "larger than " + std::to_string(max_bytes) + " bytes (" + std::to_string(size) + " bytes)";
}

// Starts from a new Read, so text is empty: bytes that read_open gathered before it failed do not
// reach the caller.
PlainFile::Read refused(std::string reason, bool is_link = false) {
    PlainFile::Read result;
    result.outcome = PlainFile::Outcome::REFUSED;
    result.reason = std::move(reason);
    result.is_link = is_link;
    return result;
}

// Reads at most `max_bytes` + 1 bytes, so a file that grew past the cap since it was examined is
// still caught without reading it whole.
PlainFile::Read read_open(int fd, uint64_t expected_size, uint64_t max_bytes) {
    PlainFile::Read result;
    result.outcome = PlainFile::Outcome::READ;
    // Only a hint that saves regrowth. The loop ends at end of file or past the cap, not at this
    // size.
    result.text.reserve(static_cast<size_t>(expected_size));
    char chunk[65536];
    for (;;) {
        // One byte past the cap at most; never more than what is left of it plus that one.
        const uint64_t room = max_bytes - result.text.size();
        // text.size() is at most max_bytes here, since a larger text has already returned, so room
        // cannot wrap. With a cap of 100 and 100 bytes read, room is 0 and one byte is asked for:
        // getting none means the file ends exactly at the cap, getting one means it is too large.
        // The 1 is added only when room is below 65536, so want never exceeds the buffer.
        const size_t want = room < sizeof(chunk) ? static_cast<size_t>(room) + 1 : sizeof(chunk);
        const ssize_t got = ::read(fd, chunk, want);
        // A signal came before any byte was read; nothing is lost, so the same read is tried
        // again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return refused("unreadable (" + errno_text(errno) + ")");
        }
        if (got == 0) {
            return result;
        }
        result.text.append(chunk, static_cast<size_t>(got));
        if (result.text.size() > max_bytes) {
            return refused("larger than " + std::to_string(max_bytes) + " bytes (it grew while it was read)");
        }
    }
}

// The checks made by name are repeated on the descriptor, because the name may lead to another
// entry by then. Once the file is open, results are stored rather than returned, so that each path
// reaches the one close at the end.
PlainFile::Read open_checked(const std::string& path, uint64_t max_bytes, bool with_text) {
    // Looked at before it is opened: opening a FIFO for reading waits for a writer, and a device may
    // act on the open alone.
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        // ENOTDIR means that a name used as a folder on the path is not one, so nothing can stand
        // at the path. Like ENOENT it gives the default Read, whose outcome is MISSING.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        return refused("unreadable (" + errno_text(errno) + ")");
    }
    if (!S_ISREG(entry.st_mode)) {
        return refused(kind_reason(entry.st_mode), S_ISLNK(entry.st_mode));
    }
    if (static_cast<uint64_t>(entry.st_size) > max_bytes) {
        return refused(size_reason(static_cast<uint64_t>(entry.st_size), max_bytes));
    }
    // Whatever was swapped in after the look: a link is not followed, a FIFO does not block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return {};
        }
        // With O_NOFOLLOW, open fails with ELOOP when the last name is a link. A link that
        // appeared after lstat is thus reported like one that was there before, is_link included.
        if (errno == ELOOP) {
            return refused(kind_reason(S_IFLNK), true);
        }
        return refused("unreadable (" + errno_text(errno) + ")");
    }
    struct stat opened {};
    PlainFile::Read result;
    if (::fstat(fd, &opened) != 0) {
        result = refused("unreadable (" + errno_text(errno) + ")");
    } else if (!S_ISREG(opened.st_mode)) {
        result = refused(kind_reason(opened.st_mode));
    } else if (opened.st_dev != entry.st_dev || opened.st_ino != entry.st_ino) {
        // Device and inode together identify a file, so another regular file put under the name
        // since lstat is caught although its type passes.
        result = refused("replaced while it was opened");
    } else if (static_cast<uint64_t>(opened.st_size) > max_bytes) {
        result = refused(size_reason(static_cast<uint64_t>(opened.st_size), max_bytes));
    } else if (with_text) {
        result = read_open(fd, static_cast<uint64_t>(opened.st_size), max_bytes);
    } else {
        // An examined file is READ with an empty text: it could be opened, which says nothing
        // about whether it has contents.
        result.outcome = PlainFile::Outcome::READ;
    }
    ::close(fd);
    return result;
}

// Returns false so that a caller can log and fail in one return statement.
bool refuse_write(const std::string& path, const std::string& reason) {
    Log::warning(LOG_CLASS,
                 "refused to write " + Log::printable(path) + ": " + reason + "; what is there is kept");
    return false;
}

}  // namespace

PlainFile::Read PlainFile::read(const std::string& path, uint64_t max_bytes) {
    return open_checked(path, max_bytes, true);
}

PlainFile::Read PlainFile::examine(const std::string& path, uint64_t max_bytes) {
    return open_checked(path, max_bytes, false);
}

// READ and MISSING both give an empty string, which the writers take as leave to replace, so a
// refusal must always carry a non-empty reason.
std::string PlainFile::replace_refusal(const std::string& path) {
    // The size does not matter here: only what could not be read back is protected.
    const Read there = examine(path, UINT64_MAX);
    return there.refused() ? there.reason : std::string();
}

bool PlainFile::write(const std::string& path, std::string_view text, uint64_t max_bytes) {
    // A text of exactly max_bytes passes, as a file of that size does in open_checked.
    if (text.size() > max_bytes) {
        return refuse_write(path, std::to_string(text.size()) + " bytes, over the cap of " +
                                      std::to_string(max_bytes) + " bytes its reader keeps to");
    }
    if (const std::string reason = replace_refusal(path); !reason.empty()) {
        return refuse_write(path, "it is " + reason);
    }
    return Files::write_text_atomic(path, text);
}

// The size is not known until fill has run, so the target is judged first and the cap last, inside
// the callback, while the content is still in the temporary file.
bool PlainFile::write_with(const std::string& path, const std::function<bool(int fd)>& fill,
                           uint64_t max_bytes) {
    if (const std::string reason = replace_refusal(path); !reason.empty()) {
        return refuse_write(path, "it is " + reason);
    }
    bool too_large = false;
    const bool written = Files::write_atomic(path, [&](int fd) {
        if (!fill(fd)) {
            return false;
        }
        // fstat counts what has reached the file, so a fill that buffers must flush before it
        // returns, or the cap is held against too small a size.
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            return false;
        }
        if (static_cast<uint64_t>(info.st_size) > max_bytes) {
            too_large = true;
            // No system call failed here, so errno would hold something unrelated; EFBIG gives the
            // failure a fitting cause.
            errno = EFBIG;
            return false;
        }
        return true;
    });
    if (too_large) {
        refuse_write(path, "the result is over the cap of " + std::to_string(max_bytes) + " bytes");
    }
    return written;
}

// The new name is in the same folder, so the move is a plain rename. Only a taken name leads to
// the next n; other errors end the search and leave errno to say why.
std::optional<std::string> PlainFile::set_aside(const std::string& path) {
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        const std::string aside =
            path + ASIDE_SUFFIX + (n == 1 ? std::string() : eng::joined_text({".", std::to_string(n)}));
        // RENAME_NOREPLACE: a copy made by another process in the meantime is never replaced.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return std::nullopt;
        }
        // A file system without the flag: look first, then move.
        struct stat taken {};
        // lstat rather than stat: a link whose target is gone still holds the name, but stat would
        // report it as free.
        if (::lstat(aside.c_str(), &taken) == 0) {
            continue;
        }
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        return std::nullopt;
    }
    // Set by hand because in the fallback errno still holds the error of renameat2, not that of a
    // taken name.
    errno = EEXIST;
    return std::nullopt;
}

std::optional<std::string> PlainFile::refuse(std::string_view reporter, std::string_view message,
                                             const std::string& path, std::string_view then,
                                             bool may_set_aside) {
    std::string line = std::string(message) + " (" + Log::printable(path) + "); ";
    std::optional<std::string> aside;
    if (!may_set_aside) {
        line += "left in place, since moving it would move a file outside the user folder";
    } else if ((aside = set_aside(path))) {
        line += "kept aside as " + Log::printable(*aside);
    } else {
        // errno is still what set_aside left. A call put in between could change it, and the log
        // would then name the wrong cause.
        line += "left in place (could not move it aside: " + errno_text(errno) + ")";
    }
    if (!then.empty()) {
        line += "; ";
        line += then;
    }
    Log::error(reporter, line);
    return aside;
}

}  // namespace eng
