/*
 * Prints a line for each marker and for each frame that reaches the hitch threshold, so a slow
 * frame can be matched to the marked work before it. mark() stores its label and time in one
 * shared state, and record_frame_delta() reads them back without changing them. Both return at
 * once while the setting is off, so markers passed then leave no trace and a later hitch names the
 * last one made while it was on.
 */
#include "game/core/perf_trace.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/core/project_settings.h"

namespace game {

namespace {

struct TraceState {
    std::string last_label;
    int64_t last_usec = 0;
    // Kept apart from the time: a marker at virtual time 0 is still a marker.
    bool has_marker = false;
    PerfTrace::PrintSink sink;
};

TraceState& state() {
    static TraceState trace;
    return trace;
}

void print_line(const std::string& line) {
    if (const PerfTrace::PrintSink& sink = state().sink) {
        sink(line);
        return;
    }
    // Written by length, not as a format string, so a percent sign in a label or its data prints
    // as it is.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so the last marker is already out if the process then hangs or dies.
    std::fflush(stdout);
}

}  // namespace

bool PerfTrace::is_enabled() {
    return eng::ProjectSettings::get_bool(ENABLED_SETTING, false);
}

void PerfTrace::mark(const std::string& label, const eng::Dictionary& data) {
    if (!is_enabled()) {
        return;
    }
    TraceState& trace = state();
    trace.last_label = label;
    trace.last_usec = eng::Clock::monotonic_usec();
    trace.has_marker = true;
    print_line(fmt::format("[perf_trace] t={} marker={} data={}", trace.last_usec, label,
                           eng::Json::stringify(eng::Variant(data))));
}

void PerfTrace::record_frame_delta(double delta, const std::string& scope) {
    if (!is_enabled()) {
        return;
    }
    const double threshold_ms =
        eng::ProjectSettings::get_float(HITCH_THRESHOLD_SETTING, DEFAULT_HITCH_THRESHOLD_MS);
    const double delta_ms = delta * 1000.0;
    // A frame of exactly the threshold counts, even when seconds-to-milliseconds rounding lands a
    // hair below it.
    if (delta_ms < threshold_ms && !eng::is_equal_approx(delta_ms, threshold_ms)) {
        return;
    }
    const TraceState& trace = state();
    const int64_t now = eng::Clock::monotonic_usec();
    // Microseconds to milliseconds: a marker at 2000000 and a hitch at 2045500 give 45.50.
    const double age_ms = trace.has_marker ? static_cast<double>(now - trace.last_usec) / 1000.0 : -1.0;
    print_line(
        fmt::format("[perf_trace] t={} hitch scope={} delta_ms={:.2f} last_marker={} marker_age_ms={:.2f}",
                    now, scope, delta_ms, trace.last_label, age_ms));
}

PerfTrace::PrintSink PerfTrace::set_print_sink(PrintSink sink) {
    PrintSink previous = std::move(state().sink);
    state().sink = std::move(sink);
    return previous;
}

void PerfTrace::reset() {
    TraceState& trace = state();
    trace.last_label.clear();
    trace.last_usec = 0;
    trace.has_marker = false;
}

}  // namespace game
