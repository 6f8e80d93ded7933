#pragma once

#include <string>

namespace game {

class ActionTarget;

/// The key under which a rule counts its per-ball limits ("at most once per ball"). Split copies
/// of one ball share their source's key, so a split cannot multiply a limit. Stateless.
class PerBallLimitKeyScript {
public:
    PerBallLimitKeyScript() = delete;

    /// "split_source:<id>", "ball:<instance id>", "node:<object id>" or "ball:none".
    static std::string for_target(const ActionTarget* participant);
};

}  // namespace game
