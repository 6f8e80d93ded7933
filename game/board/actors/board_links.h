#pragma once

namespace eng {
class Node;
}

namespace game {

class ActionRuntime;
class BoardFeedback;
class BucketFieldController;
class GameplayBoard;
class PegFieldController;
class RunState;
class TestLogger;

/// How an actor reaches the members of the board it plays on. The board is a GameplayBoard
/// link; the play board also is an ActionRuntime (feedback, run state, field controllers) and
/// a BoardActorContext (containers, test log). Every lookup answers null when the board or the
/// member is missing, so actors work on a bare board, on none, and in tests.
class BoardLinks {
public:
    static ActionRuntime* runtime(GameplayBoard* board);
    static BoardFeedback* feedback(GameplayBoard* board);
    static RunState* run_state(GameplayBoard* board);
    static PegFieldController* pegs(GameplayBoard* board);
    static BucketFieldController* buckets(GameplayBoard* board);
    static eng::Node* pegs_container(GameplayBoard* board);
    static eng::Node* balls_container(GameplayBoard* board);
    /// The board's test log, else the process-wide one.
    static TestLogger& test_logger(GameplayBoard* board);
};

}  // namespace game
