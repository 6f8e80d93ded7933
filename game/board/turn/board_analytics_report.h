#pragma once

namespace game {

class RunState;
class StageCompleteTracker;

/// The play screen's analytics: a cleared round reports the stage it cleared to the tracker the
/// flow gave it (the app-wide analytics service, which sends nothing while analytics is off).
/// With none set (a test screen) nothing is reported.
///
/// Owned by `BoardScene`; the turn cycle reports through it once a round's clear sequence ends.
class BoardAnalyticsReport {
public:
    /// Not owned; must outlive the screen or be reset to null first.
    void set_tracker(StageCompleteTracker* tracker) { _tracker = tracker; }
    void report_round_cleared(const RunState& run) const;

private:
    StageCompleteTracker* _tracker = nullptr;
};

}  // namespace game
