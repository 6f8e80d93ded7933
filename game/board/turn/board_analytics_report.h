#pragma once

namespace eng {
class AnalyticsSdk;
}  // namespace eng

namespace game {

class RunState;

/// The play screen's analytics: a cleared round reports the stage it cleared. The SDK is set only
/// while analytics is switched on, so with none (the default) nothing is sent.
///
/// Owned by `BoardScene`; the turn cycle reports through it once a round's clear sequence ends.
class BoardAnalyticsReport {
public:
    /// Not owned; must outlive the screen or be reset to null first.
    void set_sdk(eng::AnalyticsSdk* sdk) { _sdk = sdk; }
    void report_round_cleared(const RunState& run) const;

private:
    eng::AnalyticsSdk* _sdk = nullptr;
};

}  // namespace game
