#pragma once

namespace eng {
class Node;
}

namespace game {

class TestLogger;

/// What the board's actors use of the play screen's runtime root beyond ActionRuntime: the
/// containers a directed flight scans and the test log. The runtime root implements it beside
/// ActionRuntime; actors reach it through BoardLinks and treat a missing member as absent.
class BoardActorContext {
public:
    virtual ~BoardActorContext() = default;

    virtual eng::Node* pegs_container() = 0;
    virtual eng::Node* balls_container() = 0;
    /// The test log, or null when the board has none.
    virtual TestLogger* test_logger() = 0;
};

}  // namespace game
