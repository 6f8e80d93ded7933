/*
 * Starts child processes and measures them in two ways. `time_child` and `time_child_to_line`
 * spawn the child untraced and take wall times, ending in `waited_for`, while `run_child` forks
 * and follows the child and its descendants with ptrace to read peak memory just before each
 * exits. All three build a `Command` first, which must stay alive until the child has been
 * started, and return early with `started` not set when the launch fails.
 */
#include "bench/child_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Reads the peak resident size from /proc, so the process must still have its memory. stod skips
// the padding after the six-character tag and stops before the unit: 204800 kB gives 200.0. A
// missing file or line gives 0, which the caller's std::max ignores.
double vm_hwm_mb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;  // in kB
        }
    }
    return 0.0;
}

// Inherited variables come first, less those that `extra` sets again, so an override doesn't leave
// two entries for one key.
std::vector<std::string> merged_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string key = text.substr(0, text.find('='));
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
            // The '=' is part of the comparison so that a key doesn't match a longer one: with
            // "AB=2" in `extra`, an inherited "A=1" stays, while "A=2" replaces it.
            return e.compare(0, key.size() + 1, key + "=") == 0;
        });
        if (!replaced) {
            merged.push_back(text);
        }
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The result points into `strings`, which must outlive it and stay unmodified. exec finds the end
// of the array by the closing null pointer.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Stops at end of file or on any read error. On a non-blocking descriptor that means it returns
// once the pipe is empty for now; on a blocking one it waits until the writers have closed.
std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

/// A child's command line and environment, with the pointer arrays exec takes into them.
struct Command {
    Command(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
        : args(argv),
          env(merged_environment(environment)),
          arg_ptrs(pointers(args)),
          env_ptrs(pointers(env)) {}
    // A copy would hold pointers into the strings of the original, so copying is disabled.
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Members are initialised in declaration order, so both string vectors must stay above the
    // pointer arrays made from them.
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<char*> arg_ptrs;
    std::vector<char*> env_ptrs;
};

// A child that exits with 3 gives 3; one killed by a signal has no exit code and gives -1.
int exit_code_of(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// `run` with the child's exit code and the wall time from `start` to its exit.
ChildRun waited_for(pid_t child, Clock::time_point start, ChildRun run) {
    int status = 0;
    if (::waitpid(child, &status, 0) == child) {
        run.exit_code = exit_code_of(status);
    }
    run.wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

}  // namespace

// An unset or empty variable falls back to the path relative to the content directory fixed at
// compile time.
std::string game_executable() {
    // Another build's game may be measured by the same benchmarks, to compare two builds.
    if (const char* other = std::getenv("BRIMWOLD_BENCH_GAME"); other != nullptr && *other != '\0') {
        return other;
    }
    return std::string(BRIMWOLD_TEST_CONTENT_DIR) + "/../brimwold";
}

ChildRun time_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    ChildRun run;
    Command command(argv, environment);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const auto start = Clock::now();
    // The first argument is used as a path, with no search through PATH, so `argv` must not be
    // empty. Failure comes back as the return value, not through errno.
    const int spawned = posix_spawn(&child, command.args[0].c_str(), &quiet, nullptr, command.arg_ptrs.data(),
                                    command.env_ptrs.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return run;
    }
    run.started = true;
    return waited_for(child, start, run);
}

ChildRun time_child_to_line(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                            const std::string& line) {
    ChildRun run;
    Command command(argv, environment);
    int out_pipe[2] = {-1, -1};
    if (::pipe(out_pipe) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end becomes the child's standard output before both original descriptors are
    // closed; the order matters because dup2 needs it open.
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    posix_spawn_file_actions_addclose(&actions, out_pipe[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&child, command.args[0].c_str(), &actions, nullptr,
                                    command.arg_ptrs.data(), command.env_ptrs.data());
    // The parent's own write end is closed next; if it stayed open, the read loop below would
    // never reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    if (spawned != 0) {
        ::close(out_pipe[0]);
        return run;
    }
    run.started = true;
    // Read as it comes: the time is taken the moment the line is complete, and the rest is read
    // to the end so that a child writing more never blocks on a full pipe.
    std::string text;
    // Start of the first line not yet checked. If "rea" and then "dy\nmore" arrive while waiting
    // for "ready", the first read finds no newline and the second compares characters 0 to 5, then
    // moves this to 6.
    size_t line_start = 0;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out_pipe[0], buffer, sizeof buffer)) > 0;) {
        // Zero doubles as "not seen yet"; after the match, further output is read and dropped.
        if (run.line_seconds != 0.0) {
            continue;
        }
        text.append(buffer, static_cast<size_t>(n));
        for (size_t end;
             run.line_seconds == 0.0 && (end = text.find('\n', line_start)) != std::string::npos;) {
            if (std::string_view(text).substr(line_start, end - line_start) == line) {
                run.line_seconds = std::chrono::duration<double>(Clock::now() - start).count();
            }
            line_start = end + 1;
        }
    }
    ::close(out_pipe[0]);
    return waited_for(child, start, run);
}

ChildRun run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   bool keep_output) {
    ChildRun run;
    Command command(argv, environment);
    int out_pipe[2] = {-1, -1};
    if (keep_output && ::pipe(out_pipe) != 0) {
        return run;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return run;
    }
    // The child asks to be traced and stops itself before exec, which gives the parent time to set
    // its ptrace options before the measured program runs. 127 is the exit code if exec fails.
    if (child == 0) {
        const int null_fd = ::open("/dev/null", O_WRONLY);
        ::dup2(keep_output ? out_pipe[1] : null_fd, 1);
        ::dup2(null_fd, 2);
        if (keep_output) {
            ::close(out_pipe[0]);
            ::close(out_pipe[1]);
        }
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::execve(command.arg_ptrs[0], command.arg_ptrs.data(), command.env_ptrs.data());
        ::_exit(127);
    }
    if (keep_output) {
        ::close(out_pipe[1]);
    }
    int status = 0;
    // This wait consumes the child's own SIGSTOP, so the loop below doesn't see it.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return run;
    }
    // Set before exec has happened, so a program that cannot be executed still counts as started
    // and shows exit code 127.
    run.started = true;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC | PTRACE_O_TRACEFORK |
                 PTRACE_O_TRACEVFORK | PTRACE_O_TRACECLONE);
    const auto start = Clock::now();
    ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
    if (keep_output) {
        ::fcntl(out_pipe[0], F_SETFL, O_NONBLOCK);
    }
    // The child is entered at once because its first stop is already handled; a later SIGSTOP sent
    // to it is passed on like other signals.
    std::set<pid_t> seen{child};
    bool done = false;
    while (!done) {
        pid_t who = 0;
        if (keep_output) {
            // A talkative child blocks on a full pipe without a stop to wake us: read between waits.
            pollfd readable{out_pipe[0], POLLIN, 0};
            ::poll(&readable, 1, 1);
            run.output += drain(out_pipe[0]);
            // -1 takes in traced descendants too, and __WALL includes threads. WNOHANG returns 0
            // when nothing has changed, which leads back to reading the pipe.
            who = ::waitpid(-1, &status, __WALL | WNOHANG);
            if (who == 0) {
                continue;
            }
        } else {
            who = ::waitpid(-1, &status, __WALL);
        }
        if (who < 0) {
            break;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            // Forgotten so that a new process given the same id has its first stop recognised
            // again. Only the exit of `child` itself ends the loop.
            seen.erase(who);
            if (who == child) {
                run.exit_code = exit_code_of(status);
                run.wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
                done = true;
            }
            continue;
        }
        if (!WIFSTOPPED(status)) {
            continue;
        }
        const int signal = WSTOPSIG(status);
        // ptrace puts its event number above the usual stop status: an exit event, number 6,
        // arrives as 0x6057f, giving event 6 and signal 5 (SIGTRAP). An ordinary signal stop gives
        // 0.
        const int event = status >> 16;
        // Zero resumes the process without a signal. ptrace's own stops must keep it, or the
        // traced program would receive a SIGTRAP or SIGSTOP that nobody sent it.
        int deliver = 0;
        if (event == PTRACE_EVENT_EXIT) {
            // The memory is still there: this is the last moment the peak can be read.
            const double peak = vm_hwm_mb(who);
            // The largest single process counts, not the sum: a child peaking at 200 with a helper
            // at 300 gives 300 here and 200 in `own_peak_mb`.
            run.peak_mb = std::max(run.peak_mb, peak);
            if (who == child) {
                run.own_peak_mb = std::max(run.own_peak_mb, peak);
            }
        } else if (event != 0) {
            // A fork, clone or exec: the new process or thread is traced from its first stop.
        } else if (signal == SIGSTOP && seen.insert(who).second) {
            // The first stop of a newly traced process or thread.
        } else {
            deliver = signal;
        }
        ::ptrace(PTRACE_CONT, who, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(deliver)));
    }
    // Clearing O_NONBLOCK makes the last drain read up to end of file, picking up output written
    // after the loop's final read.
    if (keep_output) {
        ::fcntl(out_pipe[0], F_SETFL, 0);
        run.output += drain(out_pipe[0]);
        ::close(out_pipe[0]);
    }
    // Anything the child left running is reaped so the next run starts clean.
    while (::waitpid(-1, &status, __WALL | WNOHANG) > 0) {
    }
    return run;
}

}  // namespace bench
