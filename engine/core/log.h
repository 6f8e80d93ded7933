#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { INFO, WARNING, ERROR };

/// The process-wide log. Lines go to stderr as "<Class>: <message>"; a test may install a sink
/// that receives every line instead (see ScopedLogCapture in tests/support).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& line)>;

    /// `reporter` is the class name that prefixes the line ("RunSaveService"); empty means no prefix.
    static void info(std::string_view reporter, std::string_view message);
    static void warning(std::string_view reporter, std::string_view message);
    static void error(std::string_view reporter, std::string_view message);
    static void write(LogLevel level, std::string_view reporter, std::string_view message);

    /// Replaces the sink; returns the previous one. An empty sink restores stderr output.
    static Sink set_sink(Sink sink);
    /// Lines below this level are dropped (INFO is dropped by default outside debug runs).
    static void set_min_level(LogLevel level);
    static LogLevel min_level();

    /// `text` safe to put inside one log line: control bytes become "\n", "\t" or "\xNN", so a
    /// name read from outside can never start a line of its own.
    static std::string printable(std::string_view text);

    /// Formats "<reporter>: <message>" exactly as written to the sink.
    static std::string format_line(std::string_view reporter, std::string_view message);
};

}  // namespace eng
