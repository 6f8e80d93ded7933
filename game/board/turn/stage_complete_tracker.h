#pragma once

namespace game {

class RunState;

/// Where the play screen reports a cleared round, after its clear sequence and before the round
/// advances. The app-wide analytics service is the one real receiver; with none set, a cleared
/// round reports nothing.
class StageCompleteTracker {
public:
    virtual ~StageCompleteTracker() = default;
    virtual void track_stage_complete(const RunState* run_state) = 0;
};

}  // namespace game
