#pragma once

#include <memory>

#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"
#include "game/flow/intro_tutorial_gate.h"

namespace game {

class BoardScene;
class GameContext;
class IntroTutorialController;
class MainSceneRouter;

/// Prepares the run and the play screen for each pending phase of the first-run tutorial and
/// runs one controller per phase: the practice shot with one ball on a practice round, after which
/// the run gets its four balls back on the same screen, then the bag edit. When the bag edit is
/// done `tutorial_completed` fires; the in-run root then starts the run flow, which begins the
/// first real round on that same screen like any other (its preparation, round-start rules and
/// autosave).
///
/// A child of the in-run root `Game`, freed at the end of the frame after it completes.
class IntroTutorialDirector : public eng::Node {
public:
    static constexpr const char* NODE_NAME = "IntroTutorialDirector";
    static constexpr int TUTORIAL_BALL_COUNT = 1;
    static constexpr const char* REFILL_RNG_KEY = "intro_tutorial_refill_balls";
    /// How long the director waits for a play screen to be ready for its first shot.
    static constexpr double ROUND_READY_TIMEOUT = 30.0;

    IntroTutorialDirector();

    /// `router` is not owned and must outlive the director.
    void bind(std::shared_ptr<GameContext> context, MainSceneRouter* router);
    void start();

    /// The tutorial is over, or there was nothing to do.
    eng::Signal<> tutorial_completed;

    BoardScene* board_scene() const;
    IntroTutorialController* controller() const;

private:
    eng::Task run_practice_phase();
    eng::Task run_bag_phase_alone();
    eng::Task wait_for_round_ready(BoardScene* board);
    BoardScene* open_board();
    void on_practice_shot_finished();
    void start_controller(IntroTutorialGate::Phase phase);
    void on_bag_edit_finished();
    void complete();

    std::shared_ptr<GameContext> _context;
    MainSceneRouter* _router = nullptr;
    eng::ObjectId _board_id;
    eng::ObjectId _controller_id;
};

}  // namespace game
