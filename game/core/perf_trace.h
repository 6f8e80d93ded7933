#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace game {

/// Timestamped trace lines from hot paths, and a line for every rendered frame that took too
/// long naming the last marker before it. Silent unless the project setting
/// "brimwold/debug/perf_trace_enabled" is on; that setting is read on every query, so it can be
/// switched at run time. Hot callers ask is_enabled() before they build a marker's data.
/// Static: the only state is the last marker. Main thread only.
class PerfTrace {
public:
    static constexpr double DEFAULT_HITCH_THRESHOLD_MS = 80.0;
    static constexpr const char* ENABLED_SETTING = "brimwold/debug/perf_trace_enabled";
    static constexpr const char* HITCH_THRESHOLD_SETTING = "brimwold/debug/perf_trace_hitch_threshold_ms";

    using PrintSink = std::function<void(const std::string& line)>;

    static bool is_enabled();
    /// When enabled: remembers `label` and the monotonic time, and prints
    /// "[perf_trace] t=<usec> marker=<label> data=<compact JSON>".
    static void mark(const std::string& label, const eng::Dictionary& data = eng::Dictionary());
    /// `delta` is the frame's duration in seconds. When enabled and it is at least the threshold
    /// (setting "brimwold/debug/perf_trace_hitch_threshold_ms"), prints "[perf_trace] t=<usec>
    /// hitch scope=<scope> delta_ms=<%.2f> last_marker=<label> marker_age_ms=<%.2f>", the age
    /// being -1.00 before any marker.
    static void record_frame_delta(double delta, const std::string& scope);

    /// Test hooks: lines go to `sink` instead of standard output (an empty sink restores it);
    /// reset() forgets the last marker.
    static PrintSink set_print_sink(PrintSink sink);
    static void reset();
};

}  // namespace game
