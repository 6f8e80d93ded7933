#pragma once

#include <string>
#include <vector>

namespace bench {

/// What one run of a child process measured.
struct ChildRun {
    bool started = false;
    int exit_code = -1;  ///< -1 when it did not exit normally
    double wall_seconds = 0.0;
    /// The highest VmHWM any process of the run (the child and every process it started) had,
    /// read from /proc of each while it exits, before the kernel frees its memory.
    double peak_mb = 0.0;
    /// The child's own VmHWM at exit, without the processes it started.
    double own_peak_mb = 0.0;
    std::string output;  ///< stdout, when asked for
    /// From the spawn until the child wrote the line `time_child_to_line` waits for; 0 when it
    /// never did.
    double line_seconds = 0.0;
};

/// Runs `argv` (argv[0] a path) with `environment` added to this process's, its stderr silenced,
/// and stdout kept when `keep_output` is set. The child is traced so that each process's peak
/// memory is read in that process as it exits: a parent's rusage would report the parent's own
/// peak inherited across the fork, not the child's.
ChildRun run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   bool keep_output = false);

/// Wall time of a run without the tracer in the way, for figures that are times.
ChildRun time_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

/// As `time_child`, and the time until the child writes `line` (a whole line) on its stdout: a
/// start timed by what the child says it has done, however long it then takes to exit.
ChildRun time_child_to_line(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                            const std::string& line);

/// The game executable beside the build's content folder, or BRIMWOLD_BENCH_GAME when set.
std::string game_executable();

}  // namespace bench
