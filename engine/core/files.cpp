#include "engine/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// Unique per process and per call, so two writers (or two threads of a test) never share a
// temporary file.
std::string temporary_path_for(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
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
    const std::string temporary = temporary_path_for(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        warn_write(path, "cannot create temporary file", errno);
        return false;
    }
    if (!write_all(fd, text)) {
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
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        warn_write(path, "close failed", err);
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        warn_write(path, "rename failed", err);
        return false;
    }
    sync_parent_dir(path);
    return true;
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
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        Log::warning("Files", "failed to create folder " + path + " (" + ec.message() + ")");
        return false;
    }
    return fs::is_directory(path, ec);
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
