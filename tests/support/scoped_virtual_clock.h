#pragma once

#include "engine/core/clock.h"

namespace test {

/// Puts the process clock in virtual mode for the life of the object, as a headless run has it,
/// and puts the previous mode back afterwards. On virtual time a per-frame time budget only runs
/// out when a test moves the clock, so a slow or loaded machine cannot cut a test short.
class ScopedVirtualClock {
public:
    ScopedVirtualClock() : _was_virtual(eng::Clock::is_virtual()) { eng::Clock::set_virtual(true); }
    ~ScopedVirtualClock() { eng::Clock::set_virtual(_was_virtual); }
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;

private:
    bool _was_virtual;
};

}  // namespace test
