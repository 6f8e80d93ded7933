#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

/// Whether a figure moves with the speed and load of the machine that measures it. Figures that
/// do not (draw calls, vertices, allocations, a child's peak memory) are checked in CI as well.
enum class Depends { MACHINE_SPEED, NOTHING };

/// Which side of its limit a figure must stay on.
enum class Bound { AT_MOST, AT_LEAST };

/// The budget of one figure, kept beside the benchmark that measures it.
struct Budget {
    const char* figure;  ///< the counter it is reported under
    double limit;
    Bound bound = Bound::AT_MOST;
    Depends depends = Depends::MACHINE_SPEED;
    /// For a figure not yet within its limit: the figure as it stands today, which CI's check
    /// (`--bench-check`) holds it to so that it cannot get worse unseen, while `make bench` keeps
    /// failing until the limit itself is met. 0 when the limit is met and CI checks the limit.
    double standing = 0.0;
};

/// Reports `value` as the counter `budget.figure` and the limit as `<figure>_budget`. A figure
/// on the wrong side of its limit is recorded as a failure naming both (the report prints it
/// under the benchmark's row, with every figure still shown) and the bench main exits non-zero.
/// In a check run (`--bench-check`) a figure that depends on the machine's speed is reported
/// but does not fail. False when the figure is over its budget.
bool check_budget(benchmark::State& state, const Budget& budget, double value);

/// The failures recorded since the last call, for the report to pin on the benchmark just run.
std::vector<std::string> take_budget_failures();

/// Set by the bench main from `--bench-check`: only figures that depend on nothing may fail.
void set_check_run(bool check_run);
bool is_check_run();

/// The figure named by BRIMWOLD_BENCH_PLANT_OVER_BUDGET is pushed over its limit, so a test can
/// show that a figure over its budget fails the run. Empty when the variable is unset.
const std::string& planted_figure();

}  // namespace bench

namespace bench {

/// Wall seconds per iteration of a timed loop that started at `start` and never paused.
double seconds_per_iteration(const benchmark::State& state, std::chrono::steady_clock::time_point start);

}  // namespace bench
