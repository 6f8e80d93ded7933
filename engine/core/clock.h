#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

/// The process-wide clock. Monotonic time counts from the first query of the process. In a window
/// it is real time; in virtual mode (headless runs, tests) monotonic time stands still until
/// advance_virtual_usec() moves it, so a headless run is deterministic whatever the machine's
/// speed. Wall-clock time (Unix time and the UTC stamps) is always real unless a test fixes it.
class Clock {
public:
    /// Microseconds since the process's first clock query; never goes backwards, also across
    /// switches between real and virtual mode.
    static int64_t monotonic_usec();
    static int64_t monotonic_msec();
    /// Milliseconds since 1970-01-01 UTC.
    static int64_t unix_time_msec();
    /// "2026-12-25_21-49-00" for now (UTC), as used in log file names.
    static std::string utc_stamp();
    static std::string utc_stamp(int64_t unix_msec);
    /// "2026-12-25T21:49:00" for now (UTC).
    static std::string utc_iso();
    static std::string utc_iso(int64_t unix_msec);
    /// "2026-12-25T22:49:00" for now in the machine's local time zone: the stamp a player reads
    /// in a save file.
    static std::string local_iso();
    static std::string local_iso(int64_t unix_msec);

    /// Entering virtual mode moves monotonic time on to the next whole second and freezes it
    /// there; leaving it lets real time run on from the virtual value.
    static void set_virtual(bool enabled);
    static bool is_virtual();
    /// Moves virtual time forward by `usec` (negative values are ignored); no effect in real mode.
    static void advance_virtual_usec(int64_t usec);

    /// Test hook: fixes the wall clock at `unix_msec`, or lets it run again with nullopt.
    static void set_unix_time_override(std::optional<int64_t> unix_msec);
};

}  // namespace eng
