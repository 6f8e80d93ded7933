#include "game/core/test_logger.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace game {

namespace {

constexpr const char* LOG_CLASS = "TestLogger";
constexpr const char* START_EVENT = "logger_start";

std::string tagged_name(std::string_view display_name) {
    return display_name.empty() ? std::string("?") : std::string(display_name);
}

}  // namespace

TestLogger& TestLogger::instance() {
    static TestLogger logger;
    return logger;
}

TestLogger::~TestLogger() {
    close_log();
}

std::string TestLogger::log_dir() {
    return eng::Paths::user_dir();
}

void TestLogger::init_from_environment(const std::vector<std::string>& args) {
    bool wanted = false;
    for (const std::string& arg : args) {
        if (arg == ARG_TEST_LOG) {
            wanted = true;
            break;
        }
    }
    if (!wanted) {
        const char* value = std::getenv(ENV_TEST_LOG);
        wanted = value != nullptr && std::string_view(value) != "0";
    }
    if (wanted) {
        set_enabled(true);
    }
}

void TestLogger::set_enabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    _enabled = enabled;
    if (!enabled) {
        close_log();
        return;
    }
    open_log();
    event(START_EVENT, eng::Dictionary{{"path", _file.path()}});
}

void TestLogger::open_log() {
    close_log();
    _opened_usec = eng::Clock::monotonic_usec();
    // Two logs opened within one second would share a name; the later one gets "_2", "_3", ...
    // Only a new file is made, so another process's log or a planted link is never written to.
    const std::string stem = LOG_FILENAME_PREFIX + eng::Clock::utc_stamp();
    if (!_file.open_new(log_dir(), stem, LOG_FILENAME_SUFFIX, MAX_LOG_BYTES, LOG_CLASS)) {
        const int err = errno;
        eng::Log::warning(LOG_CLASS, "[TLOG] failed to open log file: " + log_dir() + stem +
                                         LOG_FILENAME_SUFFIX + " (err=" + std::to_string(err) + ")");
    }
}

void TestLogger::close_log() {
    _file.close();
}

void TestLogger::event(const std::string& kind, const eng::Dictionary& data) {
    if (!_enabled) {
        return;
    }
    eng::Dictionary line = data;
    line.set("t", kind);
    // Cut to milliseconds after the difference: the clock may start anywhere inside a millisecond,
    // and two runs of one seed must write the same log.
    line.set("ts_ms", (eng::Clock::monotonic_usec() - _opened_usec) / 1000);
    const std::string json = eng::Json::stringify(eng::Variant(line));
    print_line(std::string(STDOUT_PREFIX) + " " + json);
    if (_file.is_open()) {
        // The printed start line tells where the log is; the file itself leaves its own path out
        // (a time stamp in a per-run folder), so two runs of one seed write the same bytes.
        std::string filed = json;
        if (kind == START_EVENT && line.has("path")) {
            line.erase("path");
            filed = eng::Json::stringify(eng::Variant(std::move(line)));
        }
        _file.append_line(filed);
    }
}

std::string TestLogger::ball_tag(bool present, std::string_view display_name, int64_t instance_id) {
    if (!present) {
        return "null";
    }
    return tagged_name(display_name) + "#" + std::to_string(instance_id);
}

std::string TestLogger::peg_tag(bool present, std::string_view display_name, int64_t slot_index) {
    if (!present) {
        return "null";
    }
    return tagged_name(display_name) + "@" + std::to_string(slot_index);
}

std::string TestLogger::item_tag(const std::string* display_name) {
    if (display_name == nullptr) {
        return "null";
    }
    return tagged_name(*display_name);
}

TestLogger::PrintSink TestLogger::set_print_sink(PrintSink sink) {
    PrintSink previous = std::move(_sink);
    _sink = std::move(sink);
    return previous;
}

void TestLogger::print_line(const std::string& line) const {
    if (_sink) {
        _sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace game
