/*
 * Answers time queries from one process-wide ClockState. Monotonic readings come from the steady
 * clock plus an offset, or from a plain counter in virtual mode; wall-clock readings come from the
 * system clock or a fixed override. The two are independent, so set_virtual() does not touch the
 * stamps. The stamp functions without an argument read unix_time_msec() and pass it to the
 * overloads that format a given time.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace eng {

namespace {

struct ClockState {
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    // Added to real elapsed time so that leaving virtual mode never steps backwards.
    int64_t real_offset_usec = 0;
    bool virtual_mode = false;
    int64_t virtual_usec = 0;
    std::optional<int64_t> unix_override;
};

ClockState& state() {
    static ClockState clock;
    return clock;
}

int64_t real_usec(const ClockState& clock) {
    const auto elapsed = std::chrono::steady_clock::now() - clock.origin;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() + clock.real_offset_usec;
}

std::time_t whole_seconds(int64_t unix_msec) {
    // Floor division keeps times before 1970 on the right second.
    int64_t seconds = unix_msec / 1000;
    // Division truncates toward zero: -1 ms gives 0 with remainder -1 and is stepped down to
    // second -1, while -1000 ms divides evenly and stays at -1.
    if (unix_msec % 1000 < 0) {
        --seconds;
    }
    return static_cast<std::time_t>(seconds);
}

std::tm utc_fields(int64_t unix_msec) {
    const std::time_t t = whole_seconds(unix_msec);
    std::tm fields{};
    // The _r form fills the caller's struct instead of a buffer shared by the whole process.
    gmtime_r(&t, &fields);
    return fields;
}

std::tm local_fields(int64_t unix_msec) {
    const std::time_t t = whole_seconds(unix_msec);
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

std::string iso_text(const std::tm& f) {
    // std::tm counts years from 1900 and months from 0.
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday,
                       f.tm_hour, f.tm_min, f.tm_sec);
}

}  // namespace

int64_t Clock::monotonic_usec() {
    ClockState& clock = state();
    return clock.virtual_mode ? clock.virtual_usec : real_usec(clock);
}

int64_t Clock::monotonic_msec() {
    return monotonic_usec() / 1000;
}

int64_t Clock::unix_time_msec() {
    const ClockState& clock = state();
    if (clock.unix_override) {
        return *clock.unix_override;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

std::string Clock::utc_stamp() {
    return utc_stamp(unix_time_msec());
}

std::string Clock::utc_stamp(int64_t unix_msec) {
    const std::tm f = utc_fields(unix_msec);
    return fmt::format("{:04d}-{:02d}-{:02d}_{:02d}-{:02d}-{:02d}", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday,
                       f.tm_hour, f.tm_min, f.tm_sec);
}

std::string Clock::utc_iso() {
    return utc_iso(unix_time_msec());
}

std::string Clock::utc_iso(int64_t unix_msec) {
    return iso_text(utc_fields(unix_msec));
}

std::string Clock::local_iso() {
    return local_iso(unix_time_msec());
}

std::string Clock::local_iso(int64_t unix_msec) {
    return iso_text(local_fields(unix_msec));
}

void Clock::set_virtual(bool enabled) {
    ClockState& clock = state();
    // Asking for the current mode must change nothing: entering twice would overwrite the virtual
    // time reached so far, and leaving twice would pull real time back to an old virtual value.
    if (enabled == clock.virtual_mode) {
        return;
    }
    if (enabled) {
        // On the next whole second, not wherever start-up happened to be: readings rounded to
        // whole milliseconds (a cooldown's ready time) then fall alike in every run of a seed,
        // however long the start took.
        constexpr int64_t SECOND_USEC = 1'000'000;
        const int64_t now = real_usec(clock);
        // Rounds up: 2,300,000 becomes 3,000,000, while exactly 2,000,000 stays, so entering never
        // steps back.
        clock.virtual_usec = (now / SECOND_USEC + (now % SECOND_USEC > 0 ? 1 : 0)) * SECOND_USEC;
    } else {
        // Makes real_usec() read the virtual value at this moment. With virtual time at 3 s and
        // real time at 10 s the offset drops by 7 s, and readings go on from 3 s.
        clock.real_offset_usec += clock.virtual_usec - real_usec(clock);
    }
    clock.virtual_mode = enabled;
}

bool Clock::is_virtual() {
    return state().virtual_mode;
}

void Clock::advance_virtual_usec(int64_t usec) {
    ClockState& clock = state();
    if (clock.virtual_mode && usec > 0) {
        clock.virtual_usec += usec;
    }
}

void Clock::set_unix_time_override(std::optional<int64_t> unix_msec) {
    state().unix_override = unix_msec;
}

}  // namespace eng
