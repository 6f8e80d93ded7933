/*
 * Drives a Stage by hand, one frame or physics pass at a time, and checks which nodes get called,
 * in what order and from which moment a change takes effect. Small probe nodes count their calls,
 * run an injected action in the middle of a walk or write to a shared journal, and the tests
 * compare those records with exact values. Children are visited in the order they were made for
 * updates and in reverse for input, so the order of the make_child calls is part of each such
 * test. Scene changes, deferred signals and the visible size are covered in the same way.
 */
#include "engine/scene/stage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/deferred_calls.h"
#include "engine/core/input_event.h"
#include "tests/support/log_capture.h"

namespace {

using eng::InputEvent;
using eng::InputEventType;
using eng::Node;
using eng::PauseBehavior;
using eng::Stage;

// Keeps separate counters for the two passes, so a test can tell a frame update from a physics
// update on the same node.
class Ticker : public Node {
public:
    using Node::Node;
    void update(double) override { ++frames; }
    void physics_update(double) override { ++physics_frames; }
    int frames = 0;
    int physics_frames = 0;
};

TEST(StagePause, ModesDecideWhoRuns) {
    Stage stage;
    auto* pausable = stage.get_root()->make_child<Ticker>("Pausable");
    auto* menu = stage.get_root()->make_child<Ticker>("Menu");
    menu->set_pause_behavior(PauseBehavior::ALWAYS);
    auto* menu_child = menu->make_child<Ticker>("MenuChild");
    // Sits under the ALWAYS parent on purpose: its own DISABLED mode must win over what the parent
    // would pass down.
    auto* disabled = menu->make_child<Ticker>("Disabled");
    disabled->set_pause_behavior(PauseBehavior::DISABLED);
    auto* switched_off = stage.get_root()->make_child<Ticker>("Off");
    switched_off->set_update_enabled(false);
    switched_off->set_physics_update_enabled(false);

    stage.set_paused(true);
    stage.process_physics(Stage::PHYSICS_STEP);
    stage.process_frame(Stage::PHYSICS_STEP);

    EXPECT_EQ(pausable->frames, 0);
    EXPECT_EQ(pausable->physics_frames, 0);
    EXPECT_EQ(menu->frames, 1);
    EXPECT_EQ(menu_child->frames, 1) << "INHERIT follows the ALWAYS parent";
    EXPECT_EQ(menu_child->physics_frames, 1);
    EXPECT_EQ(disabled->frames, 0);

    stage.set_paused(false);
    stage.process_frame(Stage::PHYSICS_STEP);
    // The count is 1, not 2: the frame missed while paused is not made up after the pause ends.
    EXPECT_EQ(pausable->frames, 1);
    EXPECT_EQ(switched_off->frames, 0);
    EXPECT_EQ(switched_off->physics_frames, 0);
    // Paused passes still advance the stage's counters. One paused and one running frame give 2,
    // and the single physics pass ran while paused.
    EXPECT_EQ(stage.get_frame_count(), 2u);
    EXPECT_EQ(stage.get_physics_frame_count(), 1u);
}

// The walks are built once per change of the tree; what changes between or during passes (a
// process mode, the pause, nodes added or removed by a callback) still decides at once.
class Meddler : public Node {
public:
    using Node::Node;
    // The count goes up before the action runs, so a pass in which the action disables this node's
    // own group still counts for it.
    void update(double) override {
        ++frames;
        if (action) {
            action();
        }
    }
    // Runs the same action without touching frames, which lets one Meddler interfere with either
    // kind of pass.
    void physics_update(double) override {
        if (action) {
            action();
        }
    }
    std::function<void()> action;
    int frames = 0;
};

// First is made before Second, so its action runs before Second's turn comes in the same pass. The
// tests of changes during a pass rest on that order.
TEST(StagePause, ChangesDuringAndBetweenPassesDecideAtOnce) {
    Stage stage;
    auto* group = stage.get_root()->make_child<Node>("Group");
    auto* first = group->make_child<Meddler>("First");
    auto* second = group->make_child<Ticker>("Second");
    auto* plain = group->make_child<Node>("Plain");
    stage.process_frame(Stage::PHYSICS_STEP);
    EXPECT_EQ(second->frames, 1);

    group->set_pause_behavior(PauseBehavior::DISABLED);
    stage.process_frame(Stage::PHYSICS_STEP);
    EXPECT_EQ(first->frames, 1) << "a mode changed between passes";

    group->set_pause_behavior(PauseBehavior::INHERIT);
    first->action = [&] { group->set_pause_behavior(PauseBehavior::DISABLED); };
    stage.process_frame(Stage::PHYSICS_STEP);
    EXPECT_EQ(first->frames, 2);
    EXPECT_EQ(second->frames, 1) << "a mode changed during the pass, by a node before";

    group->set_pause_behavior(PauseBehavior::ALWAYS);
    first->action = [&] { stage.set_paused(true); };
    // The group is now ALWAYS, which Second would inherit and so run through the pause. Its own
    // PAUSABLE mode makes the pause set by First reach it.
    second->set_pause_behavior(PauseBehavior::PAUSABLE);
    stage.process_frame(Stage::PHYSICS_STEP);
    EXPECT_EQ(second->frames, 1) << "paused during the pass";
    stage.set_paused(false);

    // A node added during a pass runs from the next one; one removed is skipped at once.
    Ticker* added = nullptr;
    first->action = [&] {
        added = group->make_child<Ticker>("Added");
        second->free_later();
        plain->set_position({1, 1});
        // Clearing the action keeps the next frame from adding a second node. It also destroys the
        // lambda that is running, with its captures, so it has to stay the last statement.
        first->action = nullptr;
    };
    stage.process_frame(Stage::PHYSICS_STEP);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->frames, 0);
    stage.process_frame(Stage::PHYSICS_STEP);
    EXPECT_EQ(added->frames, 1);
    // Six frames ran, and First was skipped in the one where the group was disabled from the
    // start: 1, 1, 2, 3, 4, 5.
    EXPECT_EQ(first->frames, 5);

    // A plain node has no per-frame work: leaving it out of the walks changes nothing it shows.
    EXPECT_TRUE(plain->is_update_enabled());
    EXPECT_EQ(plain->get_global_position().x, 1.0);
}

// Nodes switched off are left out of the frame walk, and nodes with their physics update off
// out of the physics walk, yet one switched on or off during a pass decides at once, as in a walk
// of every node: after the switch in tree order it runs (or not) in the same pass, before it from
// the next.
struct SwitchedPass {
    const char* name;
    void (*run)(Stage&);
    // This setter and the counter below must belong to the pass that run starts, as the test body
    // reaches the nodes only through these pointers.
    void (Node::*set_enabled)(bool);
    int Ticker::*count;
};

// The tree order is Early, Switcher, Late, Later. Expected counts after the three passes are Early
// 0, 0, 1, then Late 0, 1, 2, then Later 1, 2, 2. The same body runs for frame and physics passes
// on a fresh stage each time, so no count carries over.
TEST(StagePasses, UpdatesSwitchedDuringAPassDecideAtOnce) {
    const SwitchedPass passes[] = {
        {"frame", [](Stage& stage) { stage.process_frame(Stage::PHYSICS_STEP); }, &Node::set_update_enabled,
         &Ticker::frames},
        {"physics", [](Stage& stage) { stage.process_physics(Stage::PHYSICS_STEP); },
         &Node::set_physics_update_enabled, &Ticker::physics_frames},
    };
    for (const SwitchedPass& pass : passes) {
        SCOPED_TRACE(pass.name);
        Stage stage;
        auto* early = stage.get_root()->make_child<Ticker>("Early");
        auto* switcher = stage.get_root()->make_child<Meddler>("Switcher");
        auto* late = stage.get_root()->make_child<Ticker>("Late");
        auto* later = stage.get_root()->make_child<Ticker>("Later");
        const auto set = [&](Ticker* node, bool on) { (node->*pass.set_enabled)(on); };
        set(early, false);
        set(late, false);
        pass.run(stage);
        EXPECT_EQ(early->*pass.count, 0);
        EXPECT_EQ(late->*pass.count, 0);
        EXPECT_EQ(later->*pass.count, 1);

        // Early lies before the switcher and Late after it, so one action covers both sides of the
        // current position in the walk.
        switcher->action = [&] {
            set(early, true);
            set(late, true);
            switcher->action = nullptr;
        };
        pass.run(stage);
        EXPECT_EQ(early->*pass.count, 0) << "its turn had passed";
        EXPECT_EQ(late->*pass.count, 1) << "switched on before its turn";
        // Switching nodes on in the middle of a walk must neither restart it nor skip its tail:
        // Later goes from 1 to exactly 2.
        EXPECT_EQ(later->*pass.count, 2) << "the rest of the walk still runs once";

        switcher->action = [&] {
            set(later, false);
            switcher->action = nullptr;
        };
        pass.run(stage);
        EXPECT_EQ(early->*pass.count, 1);
        EXPECT_EQ(late->*pass.count, 2);
        EXPECT_EQ(later->*pass.count, 2) << "switched off before its turn";
    }
}

TEST(StageScenes, ChangeSceneFreesTheOldOneAtFrameEnd) {
    Stage stage;
    Node* first = stage.change_scene(std::make_unique<Node>("Home"));
    ASSERT_EQ(stage.get_current_scene(), first);
    // The id is kept because the pointer dangles once the node is freed; is_alive can be asked
    // about an id after that.
    const eng::ObjectId first_id = first->id();

    Node* second = stage.change_scene(std::make_unique<Node>("Game"));
    EXPECT_EQ(stage.get_current_scene(), second);
    EXPECT_TRUE(eng::is_alive(first_id)) << "freed at the end of the frame, not at once";
    // The old scene leaves the stage at once although its memory lives on until the frame ends, so
    // code still running inside it can finish.
    EXPECT_FALSE(first->is_in_stage());
    stage.process_frame(0.01);
    EXPECT_FALSE(eng::is_alive(first_id));
    EXPECT_EQ(second->get_path(), "/root/Game");

    stage.scenes().register_scene("scenes/game/board/board_scene",
                                  [] { return std::make_unique<Node>("BoardScene"); });
    Node* board = stage.change_scene_to_path("scenes/game/board/board_scene");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->get_name(), "BoardScene");

    test::ScopedLogCapture log;
    EXPECT_EQ(stage.change_scene_to_path("scenes/missing"), nullptr);
    EXPECT_EQ(stage.get_current_scene(), board) << "a missing scene leaves the current one";
    EXPECT_TRUE(log.contains("SceneRegistry: no scene registered at scenes/missing"));
}

// The signal is emitted before "physics done" is written, yet its handler must appear after it in
// the journal. An immediate connection would give the opposite order.
TEST(StageFrame, DeferredCallsRunAfterPhysicsAndFrameDrawnFires) {
    Stage stage;
    std::vector<std::string> journal;
    eng::Signal<int> landed;
    landed.connect([&](int v) { journal.push_back("deferred " + std::to_string(v)); },
                   eng::ConnectFlags::DEFERRED);

    class Emitter : public Node {
    public:
        Emitter(eng::Signal<int>* signal, std::vector<std::string>* journal)
            : Node("Emitter"), _signal(signal), _journal(journal) {}
        void physics_update(double) override {
            _signal->emit(7);
            _journal->push_back("physics done");
        }

    private:
        // Borrowed pointers to locals of the test. The stage is declared before them and so is
        // destroyed after them, which means this node must not use them in a destructor.
        eng::Signal<int>* _signal;
        std::vector<std::string>* _journal;
    };
    stage.get_root()->make_child<Emitter>(&landed, &journal);
    int drawn = 0;
    stage.frame_drawn.connect([&] { ++drawn; });

    stage.process_physics(Stage::PHYSICS_STEP);
    EXPECT_EQ(journal, (std::vector<std::string>{"physics done", "deferred 7"}));
    stage.notify_frame_drawn();
    EXPECT_EQ(drawn, 1);
}

// Input passes: pre-widget nodes in reverse tree order, then the widget router, then unhandled.
class InputProbe : public Node {
public:
    InputProbe(std::string name, std::vector<std::string>* journal, bool consume_first,
               bool consume_unhandled)
        : Node(std::move(name)),
          _journal(journal),
          _consume_first(consume_first),
          _consume_unhandled(consume_unhandled) {}
    // The journal entry is written before the event is marked as handled, so a node that consumes
    // an event still shows up in the expected lists.
    void input(const InputEvent&) override {
        _journal->push_back("input " + get_name());
        if (_consume_first) {
            get_stage()->set_input_as_handled();
        }
    }
    void unhandled_input(const InputEvent&) override {
        _journal->push_back("unhandled " + get_name());
        if (_consume_unhandled) {
            get_stage()->set_input_as_handled();
        }
    }

private:
    std::vector<std::string>* _journal;
    bool _consume_first;
    bool _consume_unhandled;
};

TEST(StageInput, PassesRunInReverseTreeOrderAndStopWhenHandled) {
    struct Case {
        const char* label;
        bool a_consumes_first;
        bool router_takes;
        std::vector<std::string> expected;
    };
    // B is made after A and therefore hears events first. In the last case A consumes in the first
    // pass, so B has already been called, while the router and the unhandled pass are never
    // reached.
    const std::vector<Case> cases = {
        {"nobody consumes", false, false, {"input B", "input A", "router", "unhandled B", "unhandled A"}},
        {"the router takes it", false, true, {"input B", "input A", "router"}},
        {"a pre-widget node consumes it", true, true, {"input B", "input A"}},
    };
    for (const Case& c : cases) {
        Stage stage;
        std::vector<std::string> journal;
        stage.get_root()->make_child<InputProbe>("A", &journal, c.a_consumes_first, false);
        stage.get_root()->make_child<InputProbe>("B", &journal, false, false);
        // Returning true means the router took the event, which ends its journey before the
        // unhandled pass.
        stage.set_widget_router([&](InputEvent& event) {
            journal.push_back("router");
            return c.router_takes;
        });
        InputEvent event;
        event.type = InputEventType::TOUCH_DOWN;
        stage.push_input(event);
        EXPECT_EQ(journal, c.expected) << c.label;
    }

    // The first unhandled consumer stops the last pass, and paused nodes hear nothing.
    Stage stage;
    std::vector<std::string> journal;
    auto* a = stage.get_root()->make_child<InputProbe>("A", &journal, false, false);
    stage.get_root()->make_child<InputProbe>("B", &journal, false, true);
    a->set_input_enabled(false);
    stage.push_input(InputEvent());
    // With its input off, A is absent from the first pass. In the unhandled pass B comes first and
    // consumes the event, so the journal would end there even if A were listening. No router is
    // set here, and the event still gets through to the unhandled pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"input B", "unhandled B"}));
    journal.clear();
    // Both probes keep the default pause behavior, so pausing the stage silences B as well, which
    // had answered in both passes just before.
    stage.set_paused(true);
    stage.push_input(InputEvent());
    EXPECT_TRUE(journal.empty());
}

TEST(StageViewport, SizeChangeEmitsOnce) {
    Stage stage;
    int changes = 0;
    stage.size_changed.connect([&] { ++changes; });
    stage.set_visible_size({1080, 1920});
    // Setting an equal size again must stay silent, so listeners do not redo their layout for
    // nothing.
    stage.set_visible_size({1080, 1920});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stage.get_visible_size(), eng::Vector2(1080, 1920));
}

}  // namespace
