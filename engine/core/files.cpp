#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string errno_text(int err) {
    return std::string(std::strerror(err));
}

void warn_write(const std::string& path, const std::string& what, int err) {
    Log::warning("Files", "failed to write " + path + ": " + what + " (" + errno_text(err) + ")");
}

constexpr const char* TEMPORARY_MARK = ".tmp.";
constexpr size_t TEMPORARY_SUFFIX_DIGITS = 16;
// Enough to get past any run of names taken by chance; a folder where every try collides is under
// attack or broken, and the write is refused.
constexpr int TEMPORARY_ATTEMPTS = 16;

uint64_t random_u64() {
    uint64_t value = 0;
    if (::getrandom(&value, sizeof(value), 0) == static_cast<ssize_t>(sizeof(value))) {
        return value;
    }
    // No kernel entropy (very old kernels, seccomp): still unique per process and call, and
    // O_EXCL keeps a guessed name from doing harm.
    static std::atomic<uint64_t> counter{0};
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return now * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(::getpid()) << 32) ^ counter.fetch_add(1);
}

// "<path>.tmp.<16 hex digits>": nobody can plant something at a name they cannot guess, and the
// start-up sweep recognises exactly this shape.
std::string temporary_path_for(const std::string& path) {
    static constexpr char HEX[] = "0123456789abcdef";
    uint64_t bits = random_u64();
    std::string name = path + TEMPORARY_MARK;
    for (size_t i = 0; i < TEMPORARY_SUFFIX_DIGITS; ++i) {
        name.push_back(HEX[bits & 0xF]);
        bits >>= 4;
    }
    return name;
}

int open_private(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool is_temporary_name(std::string_view name) {
    const size_t mark = name.rfind(TEMPORARY_MARK);
    if (mark == std::string_view::npos || mark == 0) {
        return false;
    }
    const std::string_view suffix = name.substr(mark + std::strlen(TEMPORARY_MARK));
    return suffix.size() == TEMPORARY_SUFFIX_DIGITS && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool write_all(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a failure here leaves a valid file, so it is not reported.
void sync_parent_dir(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) {
        parent = ".";
    }
    const int dir_fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
}

}  // namespace

std::optional<std::string> Files::read_text(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(buffer).str();
}

bool Files::write_text_atomic(const std::string& path, std::string_view text) {
    return write_atomic(path, [text](int fd) { return write_all(fd, text); });
}

bool Files::write_atomic(const std::string& path, const std::function<bool(int fd)>& fill) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS && fd < 0; ++attempt) {
        temporary = temporary_path_for(path);
        fd = open_private(temporary);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        warn_write(path, "cannot create temporary file", errno);
        return false;
    }
    // Nobody else has the file yet, so this never waits; the lock tells a sweep that it is in use.
    ::flock(fd, LOCK_EX);
    errno = 0;
    if (!fill(fd)) {
        const int err = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        warn_write(path, "write failed", err);
        return false;
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        warn_write(path, "sync failed", err);
        return false;
    }
    // Renamed while still open and locked: once closed it would look abandoned to a sweep.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        warn_write(path, "rename failed", err);
        return false;
    }
    // The data was synced before the rename, so a failed close loses nothing.
    ::close(fd);
    sync_parent_dir(path);
    return true;
}

std::FILE* Files::create_private(const std::string& path) {
    const int fd = open_private(path);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (file == nullptr) {
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return file;
}

int Files::remove_stale_temporaries(const std::string& dir,
                                    std::chrono::system_clock::time_point started_at) {
    const auto cutoff = std::chrono::system_clock::to_time_t(started_at) - STALE_TEMPORARY_AGE_S;
    int removed = 0;
    for (const std::string& name : list_dir(dir)) {
        if (!is_temporary_name(name)) {
            continue;
        }
        const std::string path = (fs::path(dir) / name).string();
        // A link, FIFO or device of that name is someone else's doing: nothing of ours is ever one.
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode)) {
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        const bool stale = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < cutoff &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Removed while the lock is held, so no writer can take the file up in between.
        if (stale && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

std::optional<uint64_t> Files::regular_file_size(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) {
        return std::nullopt;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(size);
}

std::optional<std::string> Files::output_refusal(const std::string& path) {
    if (path.empty() || path.back() == '/') {
        return "no file name in " + Log::printable(path);
    }
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return "no folder " + Log::printable(folder);
    }
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return "cannot look at " + Log::printable(path) + " (" + errno_text(errno) + ")";
    }
    if (S_ISLNK(info.st_mode)) {
        return Log::printable(path) + " is a link";
    }
    if (!S_ISREG(info.st_mode)) {
        return Log::printable(path) + " is not a regular file";
    }
    return std::nullopt;
}

bool Files::exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::is_dir(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::make_dirs(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // Made one level at a time so that each folder we create gets mode 0700 whatever the umask;
    // folders that already exist keep theirs.
    std::error_code ec;
    fs::path partial;
    for (const fs::path& part : fs::path(path)) {
        partial /= part;
        if (part.empty() || fs::is_directory(partial, ec)) {
            continue;
        }
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            Log::warning("Files", "failed to create folder " + path + " (" + errno_text(errno) + ")");
            return false;
        }
    }
    return fs::is_directory(path, ec);
}

bool Files::make_private_dir(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    if (::mkdir(path.c_str(), 0700) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        return false;
    }
    // Someone made it first: only a folder of our own that nobody else may write into will do,
    // or the files put there could be read, replaced or redirected by another user.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        errno = EPERM;
        return false;
    }
    return true;
}

bool Files::remove_file(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) {
        return true;
    }
    if (fs::is_directory(status)) {
        Log::warning("Files", "refusing to remove folder " + path);
        return false;
    }
    fs::remove(path, ec);
    if (ec) {
        Log::warning("Files", "failed to remove " + path + " (" + ec.message() + ")");
        return false;
    }
    return true;
}

bool Files::rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        Log::warning("Files", "failed to move " + from + " to " + to + " (" + ec.message() + ")");
        return false;
    }
    return true;
}

std::vector<std::string> Files::list_dir(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
        return names;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng
