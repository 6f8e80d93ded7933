#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/plain_log_file.h"
#include "engine/core/variant.h"

namespace game {

/// The test log: when on, every test event becomes one compact JSON object per line, written to
/// "test_log_<UTC stamp>.jsonl" in the user data folder (flushed after every line, so a killed
/// run keeps what it logged) and printed to standard output after the tag "[TLOG]". The file is
/// a new plain file of at most MAX_LOG_BYTES (see eng::PlainLogFile); past the cap lines are only
/// printed. Off, it costs one bool check; callers ask is_enabled() before building an event's data.
/// One process-wide instance (instance()), made before the first screen; tests may make their own.
/// Main thread only.
class TestLogger {
public:
    static constexpr const char* LOG_FILENAME_PREFIX = "test_log_";
    static constexpr const char* LOG_FILENAME_SUFFIX = ".jsonl";
    static constexpr const char* STDOUT_PREFIX = "[TLOG]";
    static constexpr const char* ARG_TEST_LOG = "--test-log";
    static constexpr const char* ENV_TEST_LOG = "TEST_LOG";
    /// Far above the longest scripted run's log (a few megabytes), far below a disk.
    static constexpr uint64_t MAX_LOG_BYTES = 256ull << 20;

    using PrintSink = std::function<void(const std::string& line)>;

    static TestLogger& instance();

    TestLogger() = default;
    ~TestLogger();
    TestLogger(const TestLogger&) = delete;
    TestLogger& operator=(const TestLogger&) = delete;

    /// The folder the logs go to: the user data folder.
    static std::string log_dir();

    /// Start-up switch: turns the log on when `args` hold "--test-log", or else when the
    /// environment variable "TEST_LOG" exists and is not "0" (an empty value turns it on). Never
    /// turns it off: a scenario may have switched it on already.
    void init_from_environment(const std::vector<std::string>& args);

    /// No effect when `enabled` equals the current state. On opens a new log file and logs
    /// "logger_start" with its path; off closes the file.
    void set_enabled(bool enabled);
    bool is_enabled() const { return _enabled; }

    /// When on: prints the event and, when a file is open, writes and flushes it. The line is a
    /// copy of `data` plus "t" (the kind) and "ts_ms" (whole milliseconds since the log was
    /// opened), which replace data entries of the same name.
    void event(const std::string& kind, const eng::Dictionary& data = eng::Dictionary());

    /// The path of the log being written, or "" when none is open.
    const std::string& get_log_path() const { return _file.path(); }

    /// "null" without a ball; else its item's display name ("?" when it has none), "#" and the
    /// ball node's instance id.
    static std::string ball_tag(bool present, std::string_view display_name, int64_t instance_id);
    /// "null" without a peg; else its item's display name ("?" when it has none), "@" and the
    /// peg's slot index.
    static std::string peg_tag(bool present, std::string_view display_name, int64_t slot_index);
    /// "null" for no item (nullptr); else its display name, or "?" when that is empty.
    static std::string item_tag(const std::string* display_name);

    /// Test hook: printed lines go to `sink` instead of standard output; empty restores it.
    PrintSink set_print_sink(PrintSink sink);

private:
    void open_log();
    void close_log();
    void print_line(const std::string& line) const;

    bool _enabled = false;
    eng::PlainLogFile _file;
    int64_t _opened_usec = 0;
    PrintSink _sink;
};

}  // namespace game
