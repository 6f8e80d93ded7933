/*
 * Swaps the log sink for one that stores messages in memory for a test to search, without
 * forwarding them to the earlier sink.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace test {

/// Captures every log line while alive; restores the previous sink on destruction.
class ScopedLogCapture {
public:
    ScopedLogCapture() {
        _previous = eng::Log::set_sink([this](eng::LogLevel level, const std::string& line) {
            lines.push_back(line);
            levels.push_back(level);
        });
    }
    // Nested captures must end in reverse order, since each puts back the sink it found.
    ~ScopedLogCapture() { eng::Log::set_sink(std::move(_previous)); }
    // The installed sink holds this object's address, so a copy would not receive lines.
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    // Case-sensitive, and matches within one line only.
    bool contains(const std::string& needle) const {
        for (const std::string& line : lines) {
            if (line.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Shares indices with `levels`: entry i of both belongs to one message.
    std::vector<std::string> lines;
    std::vector<eng::LogLevel> levels;

private:
    eng::Log::Sink _previous;
};

}  // namespace test
