#pragma once

#include <cstdint>
#include <string>

namespace game {

/// Optional timing observer of a CommandDispatcher, installed by benchmark tooling only.
class CommandDispatchObserver {
public:
    virtual ~CommandDispatchObserver() = default;

    /// `flushing` is true while the board's world-mutation flush runs.
    virtual void record_command_commit(const std::string& command_type, bool flushing, int64_t usec) = 0;
};

}  // namespace game
