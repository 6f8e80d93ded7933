/*
 * Builds small trees, mostly under a Stage, and checks the rules that callers of the node tree
 * rely on: notification order, unique names and paths, change stamps, deletion during a frame, and
 * how transforms, tint, z index and visibility pass down. A parent owns its children through
 * unique_ptr, so the raw pointers used here are valid only while the node stays in its tree or in
 * a unique_ptr held by the test. Nodes that write to a journal or counter borrow it from the test,
 * which reads it after the tree has changed or a frame has run.
 */
#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/stage.h"
#include "tests/support/log_capture.h"

namespace {

using eng::Node;
using eng::Stage;
using eng::Vector2;

// Records its notifications into a shared journal.
class JournalNode : public Node {
public:
    // The journal is borrowed and must outlive the node, because leaving the tree writes to it
    // too.
    JournalNode(std::string name, std::vector<std::string>* journal)
        : Node(std::move(name)), _journal(journal) {}

    void update(double) override { _journal->push_back("update " + get_name()); }

protected:
    void on_enter_tree() override { _journal->push_back("enter " + get_name()); }
    void on_ready() override { _journal->push_back("ready " + get_name()); }
    void on_exit_tree() override { _journal->push_back("exit " + get_name()); }

private:
    std::vector<std::string>* _journal;
};

TEST(NodeTree, NotificationOrderFollowsTheTree) {
    std::vector<std::string> journal;  // outlives the stage, whose teardown still writes exits
    Stage stage;
    auto parent = std::make_unique<JournalNode>("P", &journal);
    parent->make_child<JournalNode>("A", &journal)->make_child<JournalNode>("A1", &journal);
    parent->make_child<JournalNode>("B", &journal);

    // The whole subtree is built before it is added, so one add_child sends every notification.
    // Enter runs from parent to child; ready runs from child to parent, so a node's children are
    // ready before it is.
    Node* p = stage.get_root()->add_child(std::move(parent));
    EXPECT_EQ(journal, (std::vector<std::string>{"enter P", "enter A", "enter A1", "enter B", "ready A1",
                                                 "ready A", "ready B", "ready P"}));

    journal.clear();
    stage.process_frame(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"update P", "update A", "update A1", "update B"}));

    journal.clear();
    // Exit is the exact reverse of enter, so a node still has its parent in the tree while it
    // leaves. The returned pointer now owns P and everything below it.
    std::unique_ptr<Node> removed = stage.get_root()->remove_child(p);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit B", "exit A1", "exit A", "exit P"}));

    // Ready comes once per node; entering again only enters.
    journal.clear();
    stage.get_root()->add_child(std::move(removed));
    EXPECT_EQ(journal, (std::vector<std::string>{"enter P", "enter A", "enter A1", "enter B"}));
}

TEST(NodeTree, PathsNamesAndIndices) {
    Stage stage;
    Node* game = stage.get_root()->make_child<Node>("Game");
    Node* board = game->make_child<Node>("Board");
    Node* pegs = board->make_child<Node>("PegsContainer");
    Node* first = pegs->make_child<Node>("Peg");
    Node* second = pegs->make_child<Node>("Peg");
    // The second Peg has already been renamed to Peg2, so this explicit Peg2 collides as well and
    // moves on to Peg3.
    Node* third = pegs->make_child<Node>("Peg2");

    EXPECT_EQ(second->get_name(), "Peg2");
    EXPECT_EQ(third->get_name(), "Peg3");
    EXPECT_EQ(first->get_path(), "/root/Game/Board/PegsContainer/Peg");
    EXPECT_EQ(game->get_node("Board/PegsContainer/Peg2"), second);
    // Two steps up from PegsContainer is Game, and Board is then looked up from there.
    EXPECT_EQ(pegs->get_node("../../Board"), board);
    EXPECT_EQ(first->get_node("/root/Game"), game);
    EXPECT_EQ(first->get_node("./../Peg3"), third);
    EXPECT_EQ(game->get_node_as<Node>("Board"), board);
    EXPECT_EQ(game->find_descendant("Peg2"), second);
    EXPECT_EQ(game->find_descendant("Game"), nullptr) << "only below the node";

    test::ScopedLogCapture log;
    EXPECT_EQ(game->get_node("Board/Missing"), nullptr);
    EXPECT_TRUE(log.contains("Node: node not found: Board/Missing"));
    EXPECT_EQ(game->get_node_or_null("/other/Game"), nullptr);
    // The one line comes from get_node; get_node_or_null reports a miss only through its result.
    EXPECT_EQ(log.lines.size(), 1u);

    pegs->move_child(third, 0);
    EXPECT_EQ(third->get_index(), 0);
    EXPECT_EQ(first->get_index(), 1);
    // Negative indices count from the end. The order is now third, first, second, so -1 is second,
    // while 3 is one past the end.
    EXPECT_EQ(pegs->get_child(-1), second);
    EXPECT_EQ(pegs->get_child(3), nullptr);

    // Renaming into a taken name picks the next free one.
    first->set_name("Peg3");
    // Peg3 belongs to third and Peg2 to second, so the first free number is 4.
    EXPECT_EQ(first->get_name(), "Peg4");
}

TEST(NodeTree, ChildrenStampMovesWithEveryChangeOfTheChildrenAndNeverRepeats) {
    Node root("Root");
    Node* a = root.make_child<Node>("A");
    Node* b = root.make_child<Node>("B");
    std::vector<uint64_t> seen{root.children_stamp(), a->children_stamp(), b->children_stamp()};
    // Each call also stores the stamp it read, so call it once per change: a second call without a
    // change would find the stamp in the list and return false. Stamps of different nodes share
    // the list, so a value repeated on another node fails too.
    const auto changed = [&](const Node& node) {
        const uint64_t now = node.children_stamp();
        const bool fresh = std::find(seen.begin(), seen.end(), now) == seen.end();
        seen.push_back(now);
        return fresh;
    };
    root.move_child(b, 0);
    EXPECT_TRUE(changed(root)) << "moved";
    const uint64_t before = root.children_stamp();
    // B is already at index 0, so this move changes nothing and must leave the stamp alone.
    // Otherwise code that compares stamps would redo work for no reason.
    root.move_child(b, 0);
    root.get_child(0)->set_position(Vector2(3.0f, 4.0f));
    EXPECT_EQ(root.children_stamp(), before) << "no move, and a child's own change, are no change";
    std::unique_ptr<Node> taken = root.remove_child(a);
    EXPECT_TRUE(changed(root)) << "removed";
    root.add_child(std::move(taken));
    EXPECT_TRUE(changed(root)) << "added back";
    Node* grandchild = b->make_child<Node>("C");
    EXPECT_TRUE(changed(*b));
    EXPECT_EQ(grandchild->get_parent(), b);
    // A node made where another was freed starts from a stamp no node had.
    for (int i = 0; i < 3; ++i) {
        auto fresh = std::make_unique<Node>("Fresh");
        EXPECT_TRUE(changed(*fresh));
    }
}

TEST(NodeTree, RefusesCyclesAndSecondParents) {
    Stage stage;
    Node* a = stage.get_root()->make_child<Node>("A");
    Node* b = a->make_child<Node>("B");
    test::ScopedLogCapture log;
    EXPECT_FALSE(b->reparent(b));
    // B lies below A, so this would close a cycle and cut both off from the root.
    EXPECT_FALSE(a->reparent(b));
    EXPECT_EQ(b->get_parent(), a);
    EXPECT_EQ(a->get_parent(), stage.get_root());
    EXPECT_EQ(stage.get_root()->add_child(nullptr), nullptr);
    // The root is A's parent, not its child, so there is nothing to remove and no ownership to
    // hand back.
    EXPECT_EQ(a->remove_child(stage.get_root()), nullptr);
    EXPECT_FALSE(log.lines.empty());
}

TEST(NodeTree, FreeLaterDuringUpdateDetachesNowAndDeletesAtFrameEnd) {
    Stage stage;

    // Frees itself and the sibling after it, mid-iteration.
    class Freer : public Node {
    public:
        using Node::Node;
        void update(double) override {
            if (Node* victim = get_parent()->get_node_or_null("Victim")) {
                victim->free_later();
            }
            // Deletion waits for the end of the frame, so the object is still alive and its
            // members may be used after this call.
            free_later();
            ++updates;
        }
        int updates = 0;
    };
    class Counter : public Node {
    public:
        // The count lives outside the node, so the test can read it after the node has been
        // deleted.
        Counter(std::string name, int* updates) : Node(std::move(name)), _updates(updates) {}
        void update(double) override { ++*_updates; }

    private:
        int* _updates;
    };

    Node* holder = stage.get_root()->make_child<Node>("Holder");
    // Freer must come before Victim: siblings update in child order, and a victim placed first
    // would have been updated before it was freed.
    Freer* freer = holder->make_child<Freer>("Freer");
    int victim_updates = 0;
    int survivor_updates = 0;
    Counter* victim = holder->make_child<Counter>("Victim", &victim_updates);
    holder->make_child<Counter>("Survivor", &survivor_updates);
    // Ids are taken before the frame because both pointers dangle after it; an id can still be
    // asked about once its node is gone.
    const eng::ObjectId freer_id = freer->id();
    const eng::ObjectId victim_id = victim->id();
    bool victim_exited = false;
    victim->tree_exited.connect([&] { victim_exited = true; });

    stage.process_frame(0.01);

    EXPECT_EQ(victim_updates, 0) << "a node freed earlier in the frame is not processed";
    EXPECT_EQ(survivor_updates, 1);
    EXPECT_TRUE(victim_exited);
    EXPECT_FALSE(eng::is_alive(freer_id));
    EXPECT_FALSE(eng::is_alive(victim_id));
    EXPECT_EQ(holder->get_child_count(), 1);
    EXPECT_EQ(Node::free_queue_size(), 0u);
}

TEST(NodeTree, ANodeDeletedOutrightMidFrameIsSkipped) {
    Stage stage;
    int victim_updates = 0;
    class Remover : public Node {
    public:
        using Node::Node;
        void update(double) override {
            // Removing and dropping at once deletes the sibling while the pass is under way.
            if (Node* victim = get_parent()->get_node_or_null("Victim")) {
                // remove_child hands ownership back and reset destroys the node on the spot.
                // Unlike free_later, this leaves no object behind for the running pass to look at,
                // so the pass must notice the deletion without touching it.
                get_parent()->remove_child(victim).reset();
            }
        }
    };
    class Counter : public Node {
    public:
        Counter(std::string name, int* updates) : Node(std::move(name)), _updates(updates) {}
        void update(double) override { ++*_updates; }

    private:
        int* _updates;
    };
    stage.get_root()->make_child<Remover>("Remover");
    stage.get_root()->make_child<Counter>("Victim", &victim_updates);
    stage.process_frame(0.01);
    EXPECT_EQ(victim_updates, 0);
    EXPECT_EQ(stage.get_root()->get_child_count(), 1);
}

TEST(NodeTree, FreeLaterWithoutParentIsRefused) {
    Node orphan("Orphan");
    test::ScopedLogCapture log;
    // With no parent there is nothing to detach from. The request is refused and logged, and the
    // node, which lives on this stack frame, is not queued for deletion.
    orphan.free_later();
    EXPECT_FALSE(orphan.is_pending_free());
    EXPECT_TRUE(log.contains("Node: free_later"));
}

TEST(NodeTransform, GlobalTransformChainsAndReparentKeepsIt) {
    Stage stage;
    Node* a = stage.get_root()->make_child<Node>("A");
    a->set_position({100, 50});
    a->set_scale({2, 2});
    Node* b = a->make_child<Node>("B");
    b->set_position({10, 0});
    b->set_rotation(eng::PI / 2);
    Node* c = b->make_child<Node>("C");
    c->set_position({5, 0});

    // A scales by 2, B turns a quarter: C's (5, 0) becomes (0, 10) from B's origin (120, 50).
    const Vector2 global = c->get_global_position();
    EXPECT_NEAR(global.x, 120.0, 1e-9);
    EXPECT_NEAR(global.y, 60.0, 1e-9);

    Node* other = stage.get_root()->make_child<Node>("Other");
    other->set_position({-40, 7});
    other->set_rotation(0.3);
    // Without a second argument, reparent keeps the global transform by working out a new local
    // one. Other is turned by 0.3, so C's local rotation has to become PI / 2 - 0.3.
    ASSERT_TRUE(c->reparent(other));
    EXPECT_EQ(c->get_parent(), other);
    EXPECT_NEAR(c->get_global_position().x, 120.0, 1e-9);
    EXPECT_NEAR(c->get_global_position().y, 60.0, 1e-9);
    EXPECT_NEAR(c->get_global_rotation(), eng::PI / 2, 1e-9);

    // A global position is converted into the parent's space, so the parent's offset and turn must
    // both be undone for C to land on the origin.
    c->set_global_position({0, 0});
    EXPECT_NEAR(c->get_global_position().x, 0.0, 1e-9);
    EXPECT_NEAR(c->get_global_position().y, 0.0, 1e-9);
}

// The global transform is cached: every change above a node (a move, a new parent, a layer's
// offset, top-level) must reach the nodes below that have already been asked.
TEST(NodeTransform, CachedGlobalTransformFollowsEveryChangeAbove) {
    Stage stage;
    auto* layer = stage.get_root()->make_child<eng::Layer>("Layer");
    Node* a = layer->make_child<Node>("A");
    Node* b = a->make_child<Node>("B");
    Node* c = b->make_child<Node>("C");
    c->set_position({1, 0});
    // Each call reads C's global position and so fills the cache again. The next change then has a
    // cached value to invalidate, which is why every step is followed by a check.
    auto expect_at = [&](double x, double y, const char* after) {
        EXPECT_NEAR(c->get_global_position().x, x, 1e-9) << after;
        EXPECT_NEAR(c->get_global_position().y, y, 1e-9) << after;
    };
    expect_at(1, 0, "start");
    a->set_position({10, 0});
    expect_at(11, 0, "grandparent moved");
    b->set_scale({3, 3});
    // B's scale stretches C's offset of 1 to 3, and A adds 10.
    expect_at(13, 0, "parent scaled");
    a->set_rotation(eng::PI / 2);
    // A's quarter turn sends (3, 0) to (0, 3), and A's own position (10, 0) is added after it.
    expect_at(10, 3, "grandparent turned");
    layer->set_offset({0, 100});
    expect_at(10, 103, "layer offset");
    a->set_transform(eng::Transform::from_parts({0, 0}, 0.0, {1, 1}));
    // Setting the whole transform clears A's position and rotation together: 3 from B's scale and
    // 100 from the layer remain.
    expect_at(3, 100, "grandparent transform set");
    Node* other = layer->make_child<Node>("Other");
    other->set_position({50, 0});
    // Passing false keeps B's local transform instead of its place, so C jumps from x = 3 to 50 +
    // 3.
    ASSERT_TRUE(b->reparent(other, false));
    expect_at(53, 100, "parent reparented without keeping its place");
    other->set_position({60, 0});
    expect_at(63, 100, "new grandparent moved");
    b->set_top_level(true);
    other->set_position({0, 0});
    expect_at(63, 100, "a top-level parent ignores its own parent");
    // Other is now at the origin, so B must take a local x of 60 to stay where it was. Moving
    // Other by -3 next gives 60 + 3 - 3 = 60.
    b->set_top_level(false);
    expect_at(63, 100, "back under its parent, it keeps its place");
    other->set_position({-3, 0});
    expect_at(60, 100, "and follows that parent again");
}

TEST(NodeTransform, ReparentInsideTheTreeKeepsTasksAndSendsNoExit) {
    std::vector<std::string> journal;  // outlives the stage, whose teardown still writes exits
    Stage stage;
    Node* from = stage.get_root()->make_child<Node>("From");
    Node* to = stage.get_root()->make_child<Node>("To");
    auto* moving = from->make_child<JournalNode>("Moving", &journal);
    auto tween = moving->create_tween();
    tween->tween_wait(1.0);
    // Drops the enter and ready lines written when the node was made, so whatever is found later
    // comes from the reparent.
    journal.clear();

    ASSERT_TRUE(moving->reparent(to));
    EXPECT_TRUE(journal.empty());
    // A removal followed by an add would have sent exit and enter; the valid tween and the empty
    // journal show that the node never left the tree.
    EXPECT_TRUE(tween->is_valid());
    EXPECT_EQ(moving->get_path(), "/root/To/Moving");
}

TEST(NodeTransform, LayersStartScreenSpaceAndTopLevelIgnoresParents) {
    Stage stage;
    Node* board = stage.get_root()->make_child<Node>("Board");
    board->set_position({300, 300});
    board->set_tint({1, 1, 1, 0.5f});
    auto* hud = board->make_child<eng::Layer>("HUD", 3);
    hud->set_offset({10, 20});
    Node* label = hud->make_child<Node>("Label");
    label->set_position({1, 2});
    label->set_z_index(2);

    // Layer offset (10, 20) plus label position (1, 2). The board's (300, 300) is left out because
    // a layer starts from screen space.
    EXPECT_EQ(label->get_global_position(), Vector2(11, 22));
    EXPECT_EQ(eng::Layer::layer_of(*label), 3);
    EXPECT_EQ(eng::Layer::layer_of(*board), 0);
    EXPECT_FLOAT_EQ(label->get_global_tint().a, 1.0f) << "tint does not cross a layer";
    EXPECT_EQ(label->get_effective_z_index(), 2);

    Node* background = board->make_child<Node>("Background");
    background->set_position({5, 5});
    background->set_top_level(true);
    EXPECT_EQ(background->get_global_position(), Vector2(305, 305)) << "becoming top level keeps the place";
    board->set_position({0, 0});
    // The place was fixed at 300 + 5 when top level was switched on, so later moves of the board
    // no longer reach it.
    EXPECT_EQ(background->get_global_position(), Vector2(305, 305));

    board->hide();
    EXPECT_FALSE(label->is_visible_on_stage()) << "a hidden screen hides its layers";
    // Hiding an ancestor leaves the node's own flag set; only the answer for the stage looks at
    // the whole chain above.
    EXPECT_TRUE(label->is_visible());
}

TEST(NodeTransform, ZIndexTintAndVisibilityInherit) {
    Stage stage;
    Node* a = stage.get_root()->make_child<Node>("A");
    a->set_z_index(3);
    a->set_tint({0.5f, 1, 1, 0.5f});
    Node* b = a->make_child<Node>("B");
    b->set_z_index(2);
    b->set_tint({1, 1, 1, 0.5f});
    b->set_self_tint({1, 1, 1, 0.5f});
    Node* c = b->make_child<Node>("C");
    c->set_z_index(10000);

    // Relative z adds up along the parents: 3 from A plus 2 from B.
    EXPECT_EQ(b->get_effective_z_index(), 5);
    // Values beyond the range are clamped when set, not refused.
    EXPECT_EQ(c->get_z_index(), Node::Z_MAX);
    b->set_z_as_relative(false);
    EXPECT_EQ(b->get_effective_z_index(), 2);
    // Alpha multiplies down the tree: 0.5 from A times 0.5 from B. The draw tint then applies B's
    // self tint as well, giving 0.125, while children inherit only the 0.25.
    EXPECT_FLOAT_EQ(b->get_global_tint().a, 0.25f);
    EXPECT_FLOAT_EQ(b->get_global_tint().r, 0.5f);
    EXPECT_FLOAT_EQ(b->get_draw_tint().a, 0.125f);
    EXPECT_FLOAT_EQ(c->get_global_tint().a, 0.25f) << "self tint stays on its node";

    Node detached("Detached");
    // A node outside a stage is not visible on one, whatever its own flag says.
    EXPECT_FALSE(detached.is_visible_on_stage());
    a->set_visible(false);
    EXPECT_FALSE(c->is_visible_on_stage());
}

}  // namespace
