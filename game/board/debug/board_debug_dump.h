#pragma once

#include <string>

namespace eng {
class Node;
struct InputEvent;
}  // namespace eng

namespace game {

class BoardSceneLinks;

/// The play screen's run-state dump for bug reports: written on F9, or when a request file
/// appears in the user data folder (polled every half second, then removed).
///
/// Owned by `BoardScene`, which passes its frames and unhandled input on; the pegs container is
/// a node of the scene's board.
class BoardDebugDump {
public:
    static constexpr double POLL_SECONDS = 0.5;

    BoardDebugDump(const BoardSceneLinks& links, const eng::Node& pegs);

    /// Writes the dump now; returns its path (empty without a run or on failure).
    std::string write();
    /// One frame: writes the dump when the request file turned up since the last poll.
    void poll(double delta);
    /// F9 (no repeat) writes the dump.
    void on_unhandled_input(const eng::InputEvent& event);

private:
    const BoardSceneLinks& _links;
    const eng::Node& _pegs;
    double _poll_elapsed = 0.0;
};

}  // namespace game
