/*
 * Starts a program through posix_spawnp with its standard output led into a pipe, and keeps the
 * process id and the pipe's read end as the object's state, -1 marking either as absent. The order
 * of use is `spawn`, `read_all`, `wait`, because `wait` closes the read end first and output not
 * read by then is lost. Destruction and move assignment both go through `wait`, so they block
 * until a running child has ended.
 */
#include "engine/platform/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/core/log.h"

extern char** environ;

namespace eng {

// The source is left with -1 in both fields, so its destructor neither closes the descriptor nor
// waits for the child that now belongs here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : _pid(std::exchange(other._pid, -1)), _stdout(std::exchange(other._stdout, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far is reaped before its id is overwritten.
        wait();
        _pid = std::exchange(other._pid, -1);
        _stdout = std::exchange(other._stdout, -1);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    wait();
}

std::optional<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        Log::error("ChildProcess", "nothing to start");
        return std::nullopt;
    }
    int pipe_ends[2] = {-1, -1};
    if (::pipe(pipe_ends) != 0) {
        Log::error("ChildProcess", std::string("cannot make a pipe: ") + std::strerror(errno));
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    // posix_spawnp takes non-const pointers, so they point into copies, which must outlive the
    // call; a null pointer ends the list.
    std::vector<std::string> copies = argv;
    std::vector<char*> pointers;
    pointers.reserve(copies.size() + 1);
    for (std::string& arg : copies) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    // posix_spawnp returns the error number itself, hence strerror of `failed`, not of errno.
    if (failed != 0) {
        ::close(pipe_ends[0]);
        Log::error("ChildProcess", "cannot start " + argv[0] + ": " + std::strerror(failed));
        return std::nullopt;
    }
    ChildProcess child;
    child._pid = pid;
    child._stdout = pipe_ends[0];
    return child;
}

std::string ChildProcess::self_executable(const std::string& fallback) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec || self.empty() ? fallback : self.string();
}

// End of file arrives once every write end is closed, which is why `spawn` closes the parent's
// copy. A second call returns an empty string.
std::string ChildProcess::read_all() {
    std::string text;
    if (_stdout < 0) {
        return text;
    }
    char buffer[4096];
    while (true) {
        const ssize_t got = ::read(_stdout, buffer, sizeof(buffer));
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(_stdout);
    _stdout = -1;
    return text;
}

int ChildProcess::wait() {
    // A child blocked on a full pipe would never end while the read end stayed open unread.
    if (_stdout >= 0) {
        ::close(_stdout);
        _stdout = -1;
    }
    if (_pid < 0) {
        return -1;
    }
    int status = 0;
    pid_t done = -1;
    do {
        done = ::waitpid(_pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    _pid = -1;
    if (done < 0) {
        return -1;
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // A child killed by signal 9 gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace eng
