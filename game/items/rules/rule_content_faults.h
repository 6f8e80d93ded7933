#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace game {

/// Where the faults found while reading rules out of content go ("rules[1].class: unknown rule
/// class \"X\""). By default each is one log line of the class that found it, prefixed with the
/// file, and the content loads without the part at fault. A loader that refuses a whole file for
/// any fault (the item catalogue: an item that plays without one of its rules tells a lie on its
/// card) collects them instead, and names them in a line of its own.
class RuleContentFaults {
public:
    RuleContentFaults() = default;
    /// Faults are appended to `collected` (not owned; it must outlive this) instead of logged.
    explicit RuleContentFaults(std::vector<std::string>* collected) : _collected(collected) {}

    /// `fault` names the field and what is wrong with it, without the file.
    void report(eng::LogLevel level, std::string_view reporter, std::string_view file,
                std::string_view fault) const {
        if (_collected != nullptr) {
            _collected->emplace_back(fault);
            return;
        }
        eng::Log::write(level, reporter, std::string(file) + ": " + std::string(fault));
    }

private:
    std::vector<std::string>* _collected = nullptr;
};

}  // namespace game
