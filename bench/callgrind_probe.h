#pragma once

#include <string>

namespace bench {

/// What callgrind counted over one child run of this benchmark executable.
struct CallgrindCount {
    /// False when valgrind is not installed or the child left no count; `why` says which.
    bool counted = false;
    std::string why;
    /// Instructions executed inside the functions collected (and what they call).
    double instructions = 0.0;
};

/// Runs this executable under callgrind with `benchmark_filter`, counting only inside the
/// functions that match `collect` (callgrind's --toggle-collect pattern), and reads the total.
/// The child's own budget checks do not matter here; only its count is read. Instruction counts
/// of one binary on one input do not move with the machine's load, unlike its times.
CallgrindCount callgrind_child_count(const std::string& benchmark_filter, const std::string& collect);

}  // namespace bench
