#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

/// A program started beside this one with its standard output piped back, for tools that spread
/// work over processes (the balance run's workers). Its standard error stays this process's own.
/// Move-only; a process still running when its owner goes is waited for. POSIX only.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Starts `argv[0]` (a path, or a name looked up on PATH) with the whole list as its
    /// arguments and this process's environment. nullopt, with a log line, when it cannot start.
    static std::optional<ChildProcess> spawn(const std::vector<std::string>& argv);
    /// The path of the running executable ("/proc/self/exe" resolved), or `fallback` when unknown.
    static std::string self_executable(const std::string& fallback);

    /// Reads the child's standard output to its end (blocking).
    std::string read_all();
    /// Waits for the child: its exit code, or 128 + the signal that ended it; -1 when there is none.
    int wait();

private:
    int _pid = -1;
    int _stdout = -1;
};

}  // namespace eng
