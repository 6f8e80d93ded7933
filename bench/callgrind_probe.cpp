/*
 * Builds a callgrind command that re-runs the current executable with a benchmark filter, hands it
 * to `time_child`, then scans the output file for a total. Each early return leaves `counted`
 * false and puts the reason in `why`.
 */
#include "bench/callgrind_probe.h"

#include <unistd.h>

#include <fstream>
#include <vector>

#include "bench/child_probe.h"
#include "tests/support/scoped_temp_dir.h"

namespace bench {

namespace {

constexpr const char* VALGRIND = "/usr/bin/valgrind";

// readlink adds no terminator, so the string is built from the returned length; a failed call
// gives an empty string.
std::string own_executable() {
    std::vector<char> path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<size_t>(length)) : std::string();
}

}  // namespace

CallgrindCount callgrind_child_count(const std::string& benchmark_filter, const std::string& collect) {
    CallgrindCount count;
    if (::access(VALGRIND, X_OK) != 0) {
        count.why = "valgrind is not installed";
        return count;
    }
    // Must outlive the parsing below, since callgrind's output file lives in this directory.
    test::ScopedTempDir dir;
    const std::string out = dir.file("callgrind.out");
    const ChildRun run = time_child(
        {VALGRIND, "--tool=callgrind", "--callgrind-out-file=" + out, "--toggle-collect=" + collect,
         own_executable(), "--benchmark_filter=" + benchmark_filter, "--benchmark_min_time=0.001"},
        {});
    if (!run.started) {
        count.why = "valgrind did not start";
        return count;
    }
    std::ifstream file(out);
    std::string line;
    while (std::getline(file, line)) {
        // The totals of the counted events; the first event is the instructions.
        for (const char* tag : {"summary: ", "totals: "}) {
            const std::string prefix = tag;
            if (line.compare(0, prefix.size(), prefix) == 0) {
                // stod stops at the first space, so "summary: 1200 34" gives 1200, the first event
                // alone.
                count.instructions = std::stod(line.substr(prefix.size()));
                count.counted = true;
                return count;
            }
        }
    }
    count.why = "callgrind left no count";
    return count;
}

}  // namespace bench
