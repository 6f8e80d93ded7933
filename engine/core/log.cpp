/*
 * Turns a reporter and a message into one line and hands it to an installed sink or, without one,
 * to stderr. The info, warning and error calls all go through write, which holds one mutex while
 * it delivers. Sink, mutex and level are function-local statics, built on first use, so logging
 * also works during static initialisation.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace eng {

namespace {

Log::Sink& sink_slot() {
    static Log::Sink sink;
    return sink;
}

/// Lines may come from the file writer's thread; recursive because a sink may log.
std::recursive_mutex& log_mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

LogLevel& level_slot() {
    static LogLevel level = LogLevel::WARNING;
    return level;
}

const char* level_tag(LogLevel level) {
    switch (level) {
        case LogLevel::INFO:
            return "INFO";
        case LogLevel::WARNING:
            return "WARNING";
        case LogLevel::ERROR:
            return "ERROR";
    }
    return "";
}

}  // namespace

std::string Log::printable(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and match the
        // control range; as unsigned they pass through unchanged, keeping UTF-8 intact.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            result += "\\n";
        } else if (c == '\t') {
            result += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            result += "\\x";
            // High nibble first: byte 0x1B becomes \x1b.
            result.push_back(HEX[byte >> 4]);
            result.push_back(HEX[byte & 0xF]);
        } else {
            result.push_back(c);
        }
    }
    return result;
}

std::string Log::format_line(std::string_view reporter, std::string_view message) {
    std::string line;
    line.reserve(reporter.size() + message.size() + 2);
    if (!reporter.empty()) {
        line.append(reporter);
        line.append(": ");
    }
    line.append(message);
    return line;
}

void Log::write(LogLevel level, std::string_view reporter, std::string_view message) {
    const std::string line = format_line(reporter, message);
    const std::lock_guard lock(log_mutex());
    // An installed sink gets lines of every level; the minimum level below filters stderr output
    // only.
    if (const Sink& sink = sink_slot()) {
        sink(level, line);
        return;
    }
    if (level < level_slot()) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", level_tag(level), line.c_str());
}

void Log::info(std::string_view reporter, std::string_view message) {
    write(LogLevel::INFO, reporter, message);
}

void Log::warning(std::string_view reporter, std::string_view message) {
    write(LogLevel::WARNING, reporter, message);
}

void Log::error(std::string_view reporter, std::string_view message) {
    write(LogLevel::ERROR, reporter, message);
}

Log::Sink Log::set_sink(Sink sink) {
    const std::lock_guard lock(log_mutex());
    // The old sink goes back to the caller, who can reinstall it later; passing an empty one
    // restores stderr output.
    Sink previous = std::move(sink_slot());
    sink_slot() = std::move(sink);
    return previous;
}

void Log::set_min_level(LogLevel level) {
    level_slot() = level;
}

LogLevel Log::min_level() {
    return level_slot();
}

}  // namespace eng
