#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "game/flow/intro_tutorial_gate.h"
#include "game/screens/tutorial/intro_tutorial_card.h"

namespace eng {
class Tween;
class Widget;
}  // namespace eng

namespace game {

class BoardScene;
class EditScene;
class GameContext;
class RunState;

/// Runs one phase of the first-run tutorial on the real play screen and its edit screen as a
/// machine of steps. Each step locks what the player must not touch yet, dims the screen except a
/// circle round the control to use, shows a hint card and moves a drawn hand over the control,
/// until the player does what the step asks. Nothing of the overlay takes the pointer: the locks
/// alone keep the player to the step. At the end of its phase it writes the phase's seen flag
/// (not in a scripted run, which plays a fresh install every time) and frees itself; leaving the tree earlier
/// clears the locks and writes nothing.
///
/// Made by the tutorial director, one per phase, as its child. Main thread only.
class IntroTutorialController : public eng::Node {
public:
    enum class Step {
        AIM,
        PRESS_DROP,
        TAP_BAG,
        TAP_PEGS_TAB,
        DRAG_PEG,
        TAP_BALLS_TAB,
        ADJUST_BALLS,
        PROMPT_DONE,
        DONE
    };
    enum class HandMotion { DRAG, TAP };

    static constexpr double AIM_DIRTY_THRESHOLD = 2.0 * 3.14159265358979323846 / 180.0;
    static constexpr eng::Vector2 DESIGN_SIZE{720.0, 1280.0};
    static constexpr eng::Color MASK_COLOR{0.03f, 0.025f, 0.02f, 0.46f};
    static constexpr double MASK_RADIUS_PADDING = 118.0;
    static constexpr eng::Vector2 HAND_SIZE{72.0, 72.0};
    static constexpr eng::Vector2 HAND_CENTER_OFFSET{36.0, 36.0};
    static constexpr double MASK_SLICE_HEIGHT = 8.0;
    /// The smallest card; a card whose texts need more grows downwards.
    static constexpr eng::Vector2 CARD_SIZE = IntroTutorialCard::MIN_SIZE;
    static constexpr double CARD_MARGIN = 24.0;
    static constexpr double CARD_GAP = 42.0;
    static constexpr int OVERLAY_DRAW_ORDER = 220;
    static constexpr const char* OVERLAY_NAME = "IntroTutorialOverlay";

    IntroTutorialController();
    ~IntroTutorialController() override;

    void bind(std::shared_ptr<GameContext> context, BoardScene* board_scene);
    /// `BAG_EDIT` starts at `TAP_BAG`; anything else at `AIM`.
    void start(IntroTutorialGate::Phase phase);

    /// The bag-edit phase is complete (its flag is written).
    eng::Signal<> bag_edit_finished;

    Step step() const { return _step; }
    /// The overlay of the current step, or null.
    eng::Widget* overlay() const;

    /// Where a step's card of `card_size` goes for a hand moving from `start` to `end` inside
    /// `bounds`: beside the motion's midpoint, above it in the lower half and below it in the
    /// upper half, never closer than 24 to an edge. A card grown taller than `CARD_SIZE` by its
    /// texts keeps the same gap to the hand.
    static eng::Vector2 card_position(eng::Vector2 start, eng::Vector2 end, eng::Vector2 bounds,
                                      eng::Vector2 card_size = CARD_SIZE);
    /// The peg layout as sorted "item id:position" entries joined by "|".
    static std::string peg_snapshot(const RunState& run);
    /// The equipped ball ids in order, joined by "|".
    static std::string ball_snapshot(const RunState& run);

    void update(double delta) override;

protected:
    void on_exit_tree() override;

private:
    void enter(Step step);
    void finish_phase();
    void release_everything();
    void show_overlay(eng::Node& parent, const char* key_stem, HandMotion motion, eng::Vector2 start,
                      eng::Vector2 end);
    void remove_overlay();
    void animate_hand(eng::Widget& hand, HandMotion motion, eng::Vector2 start, eng::Vector2 end);
    void on_loadout_changed();
    void on_locale_changed();
    BoardScene* board() const;
    EditScene* edit_scene() const;
    RunState* run() const;

    std::shared_ptr<GameContext> _context;
    eng::ObjectId _board_id;
    IntroTutorialGate::Phase _phase = IntroTutorialGate::Phase::NONE;
    Step _step = Step::AIM;
    bool _started = false;
    /// What the current overlay was built from (screen coordinates), to build it again.
    struct ShownOverlay {
        eng::ObjectId parent;
        const char* key_stem = "";
        HandMotion motion = HandMotion::TAP;
        eng::Vector2 start;
        eng::Vector2 end;
    };

    eng::ObjectId _overlay_id;
    ShownOverlay _shown;
    eng::ObjectId _edit_scene_id;
    std::string _peg_snapshot;
    std::string _ball_snapshot;
    double _aim_start = 0.0;
    std::shared_ptr<eng::Tween> _hand_tween;
    eng::ScopedConnection _drop_connection;
    eng::ScopedConnection _loadout_connection;
    eng::ScopedConnection _done_connection;
};

}  // namespace game
