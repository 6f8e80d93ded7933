#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class ActionFrame;

/// Observer of an action resolver: timings for profiling and each finished frame for the shot
/// score attribution report. `wants_*` tell the resolver, once at installation, which timings it
/// should measure; a timing that is not wanted costs no clock read.
class ActionFrameObserver {
public:
    virtual ~ActionFrameObserver() = default;

    virtual bool wants_action_duration() const { return false; }
    virtual bool wants_step_durations() const { return false; }
    virtual bool wants_binding_durations() const { return false; }

    virtual void record_action_duration([[maybe_unused]] const std::string& action_type,
                                        [[maybe_unused]] int64_t usec) {}
    virtual void record_action_step_duration([[maybe_unused]] const std::string& action_type,
                                             [[maybe_unused]] const std::string& step,
                                             [[maybe_unused]] int64_t usec) {}
    virtual void record_rule_binding_duration([[maybe_unused]] const std::string& action_type,
                                              [[maybe_unused]] const std::string& phase,
                                              [[maybe_unused]] const std::string& rule_id,
                                              [[maybe_unused]] const std::string& owner,
                                              [[maybe_unused]] int64_t usec) {}
    /// At the end of every resolution, on every path; the frame is still current.
    virtual void record_action_frame([[maybe_unused]] const std::shared_ptr<ActionFrame>& frame) {}
};

}  // namespace game
