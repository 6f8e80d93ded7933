#pragma once

namespace eng {
class Rng;
}  // namespace eng

namespace game {

class BoardScene;
class GameContext;
class IntroTutorialController;

/// The automatic player's hand in the first-run tutorial: does what the current step of the
/// tutorial asks, the way a new player does it on the screens (aims, drops the one ball, opens the
/// bag, takes the tabs, moves one peg to another slot, puts the first ball behind the third and
/// presses Done), through the same operations the screens' buttons and drops use. The aims and the
/// peg's new slot are drawn from the generator it is given, so a seeded run replays.
///
/// Stateless; the balance run's fresh-install mode calls it once a frame while the tutorial runs.
class BalanceTutorialPlayer {
public:
    /// One move for `controller`'s step on `board`; true when it did something. A step that waits
    /// on the game (the practice ball in flight, the edit screen opening) gives false.
    static bool play_step(IntroTutorialController& controller, BoardScene& board, GameContext& context,
                          eng::Rng& rng);
};

}  // namespace game
