/*
 * Runs coroutine tasks on a real Stage and checks the exact frame on which each kind of wait
 * resumes, and what happens to a task whose owner, token or stage goes away. The task functions
 * write to a journal or to flags held by the test, so the order and the frame of each resumption
 * can be compared as plain values. Time moves only when a test calls run_frames, which makes the
 * frame numbers exact. Journals, signals and flags are passed by reference or pointer, so they
 * must stay alive for as long as a task may still use them.
 */
#include "engine/time/task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/stage.h"
#include "engine/scene/tween.h"
#include "engine/time/wait.h"
#include "tests/support/log_capture.h"

namespace {

using eng::CancelToken;
using eng::Node;
using eng::Stage;
using eng::Task;
using eng::Wait;

// The expected frame numbers rest on this step: a wait of 0.5 seconds ends on frame 60, so one
// step is 1/120 of a second.
constexpr double STEP = Stage::PHYSICS_STEP;

// Physics goes first within each iteration, so a task resumed by the physics pass can still be
// resumed again by the frame pass of the same iteration.
void run_frames(Stage& stage, int count) {
    for (int i = 0; i < count; ++i) {
        stage.process_physics(STEP);
        stage.process_frame(STEP);
    }
}

// Counts how many live frames hold one, to prove cancelled frames are destroyed.
struct FrameGuard {
    explicit FrameGuard(int* alive) : _alive(alive) { ++*_alive; }
    ~FrameGuard() { --*_alive; }
    // A copy would decrement the counter without having incremented it, so copying is ruled out.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    int* _alive;
};

Task record_waits(Stage& stage, std::vector<std::string>& journal) {
    journal.push_back("start " + std::to_string(stage.get_frame_count()));
    co_await Wait::seconds(0.5);
    journal.push_back("seconds " + std::to_string(stage.get_frame_count()));
    co_await Wait::next_frame();
    journal.push_back("frame " + std::to_string(stage.get_frame_count()));
    co_await Wait::next_physics_frame();
    journal.push_back("physics " + std::to_string(stage.get_physics_frame_count()));
    // A zero wait still suspends. The physics pass of iteration 62 resumes the task while the
    // frame count is 61, and the entry after this wait reads 62, so it resumed in the frame pass
    // that followed.
    co_await Wait::seconds(0.0);
    journal.push_back("zero " + std::to_string(stage.get_frame_count()));
}

TEST(Task, WaitsResumeOnExactFrames) {
    Stage stage;
    std::vector<std::string> journal;
    const eng::TaskId id = stage.start_task(record_waits(stage, journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"start 0"})) << "runs at once up to its first wait";
    EXPECT_TRUE(stage.tasks().is_running(id));
    run_frames(stage, 70);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start 0", "seconds 60", "frame 61", "physics 62", "zero 62"}));
    EXPECT_FALSE(stage.tasks().is_running(id));
    EXPECT_EQ(stage.tasks().running_count(), 0u);
}

Task child_step(std::vector<std::string>& journal, const char* name) {
    co_await Wait::next_frame();
    journal.push_back(name);
}

// Each child suspends for one frame, and the parent goes on in the same frame in which the child
// ends. The second child therefore starts in frame 1 and ends in frame 2, together with the
// parent's last entry.
Task parent_of_two(std::vector<std::string>& journal) {
    co_await child_step(journal, "first");
    co_await child_step(journal, "second");
    journal.push_back("parent done");
}

TEST(Task, NestedTasksRunInsideTheirParent) {
    Stage stage;
    std::vector<std::string> journal;
    stage.start_task(parent_of_two(journal));
    run_frames(stage, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    run_frames(stage, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "parent done"}));
}

Task guarded_wait(int* alive, bool* ran_past, double seconds) {
    // The guard is made before the first wait, so the counter goes up as soon as the body starts
    // and comes down only when the frame is destroyed, by finishing or by cancelling.
    FrameGuard guard(alive);
    co_await Wait::seconds(seconds);
    *ran_past = true;
}

Task nested_guarded(int* alive, bool* ran_past) {
    FrameGuard guard(alive);
    co_await guarded_wait(alive, ran_past, 1.0);
    *ran_past = true;
}

TEST(Task, CancelledWithItsOwnerWithoutRunningFurther) {
    Stage stage;
    int alive = 0;
    bool ran_past = false;
    Node* owner = stage.get_root()->make_child<Node>("Owner");
    owner->start_task(nested_guarded(&alive, &ran_past));
    // Starting the task runs the parent and its child up to the child's wait, so both guards exist
    // before any frame has run.
    EXPECT_EQ(alive, 2);

    run_frames(stage, 10);
    owner->free_later();
    EXPECT_EQ(alive, 0) << "both frames destroyed as the owner leaves";
    // The child's wait of 1.0 second would end after 120 frames, so 200 frames are enough to show
    // that nothing was left to resume.
    run_frames(stage, 200);
    EXPECT_FALSE(ran_past);
    EXPECT_EQ(stage.tasks().running_count(), 0u);
}

TEST(Task, StageTeardownDestroysEveryPendingFrame) {
    // The counter and flag are declared outside the inner block because the guards write to the
    // counter while the stage is being destroyed.
    int alive = 0;
    bool ran_past = false;
    {
        Stage stage;
        Node* owner = stage.get_root()->make_child<Node>("Owner");
        owner->start_task(nested_guarded(&alive, &ran_past));
        stage.start_task(guarded_wait(&alive, &ran_past, 5.0));
        run_frames(stage, 3);
        // Two guards come from the nested pair and one from the task started on the stage itself.
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(ran_past);
}

TEST(Task, CancelledByTokenAndById) {
    Stage stage;
    int alive = 0;
    bool ran_past = false;
    CancelToken token;
    Node* owner = stage.get_root()->make_child<Node>("Owner");
    owner->start_task(guarded_wait(&alive, &ran_past, 0.5), token.watch());
    const eng::TaskId by_id = stage.start_task(guarded_wait(&alive, &ran_past, 0.5));
    EXPECT_EQ(alive, 2);

    token.cancel();
    EXPECT_TRUE(stage.tasks().cancel(by_id));
    // The first cancel has already removed the task, so a second one with the same id finds
    // nothing and returns false.
    EXPECT_FALSE(stage.tasks().cancel(by_id));
    EXPECT_EQ(alive, 1) << "a cancel by id frees at once; a token is noticed at the next pump";
    run_frames(stage, 1);
    EXPECT_EQ(alive, 0);
    // Both waits were for 0.5 seconds, or 60 frames, so a task that had survived its cancel would
    // have set the flag by now.
    run_frames(stage, 100);
    EXPECT_FALSE(ran_past);

    // A watch taken after the cancel is live again.
    owner->start_task(guarded_wait(&alive, &ran_past, 0.1), token.watch());
    // 0.1 seconds is 12 frames, and one more leaves room for rounding.
    run_frames(stage, 13);
    EXPECT_TRUE(ran_past);
}

// The body runs inside start_task, so the owner is told to go while its own start_task call is
// still on the stack.
Task free_own_owner(Node* owner, bool* ran_past) {
    owner->free_later();
    co_await Wait::next_frame();
    *ran_past = true;
}

TEST(Task, ATaskMayFreeItsOwnNode) {
    Stage stage;
    bool ran_past = false;
    Node* owner = stage.get_root()->make_child<Node>("Owner");
    const eng::ObjectId owner_id = owner->id();
    const eng::TaskId id = owner->start_task(free_own_owner(owner, &ran_past));
    // The task is already gone when start_task returns, though the id it returned can still be
    // asked about.
    EXPECT_FALSE(stage.tasks().is_running(id));
    run_frames(stage, 3);
    EXPECT_FALSE(ran_past);
    // The node is looked up by the id saved earlier, since the pointer may no longer be used once
    // the node has been freed.
    EXPECT_FALSE(eng::is_alive(owner_id));
}

Task wait_landing(eng::Signal<int, std::string>& landed, std::vector<std::string>& journal) {
    auto [score, bucket] = co_await Wait::signal(landed);
    journal.push_back(bucket + " " + std::to_string(score));
}

TEST(Task, SignalWaitResumesInsideTheEmissionWithItsArguments) {
    Stage stage;
    std::vector<std::string> journal;
    eng::Signal<int, std::string> landed;
    stage.start_task(wait_landing(landed, journal));
    EXPECT_EQ(landed.listener_count(), 1);
    landed.emit(25, "bucket_3");
    // No frame has run since the emit, so the entry can only have been written during the emission
    // itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"bucket_3 25"}));
    landed.emit(1, "again");
    // The wait takes one emission only: the second finds no listener and adds nothing.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(landed.listener_count(), 0);

    // Cancelled before the emission: the connection goes with the frame.
    Node* owner = stage.get_root()->make_child<Node>("Owner");
    owner->start_task(wait_landing(landed, journal));
    EXPECT_EQ(landed.listener_count(), 1);
    owner->free_later();
    EXPECT_EQ(landed.listener_count(), 0);
    landed.emit(3, "late");
    EXPECT_EQ(journal.size(), 1u);
}

Task wait_deadline(std::shared_ptr<bool> done, double deadline, std::vector<std::string>& journal,
                   Stage& stage) {
    // The lambda holds its own share of the flag, so the condition stays valid for as long as the
    // wait can call it.
    auto is_done = [done] { return *done; };
    const bool completed = co_await Wait::until(is_done, deadline);
    journal.push_back(std::string(completed ? "completed " : "deadline ") +
                      std::to_string(stage.get_frame_count()));
}

TEST(Task, UntilReportsCompletionOrDeadline) {
    Stage stage;
    std::vector<std::string> journal;
    auto done = std::make_shared<bool>(false);
    stage.start_task(wait_deadline(done, 0.25, journal, stage));
    auto never = std::make_shared<bool>(false);
    stage.start_task(wait_deadline(never, 0.25, journal, stage));
    run_frames(stage, 10);
    *done = true;
    run_frames(stage, 40);
    // The condition is polled once a frame. The flag set after frame 10 is seen on frame 11, while
    // the other task runs to its deadline of 0.25 seconds, frame 30.
    EXPECT_EQ(journal, (std::vector<std::string>{"completed 11", "deadline 30"}));

    auto already = std::make_shared<bool>(true);
    journal.clear();
    stage.start_task(wait_deadline(already, -1.0, journal, stage));
    EXPECT_EQ(journal, (std::vector<std::string>{"completed 50"})) << "a met condition does not suspend";
}

Task wait_handle(eng::Signal<>& completed, bool already, std::vector<std::string>& journal, Stage& stage) {
    const bool done = co_await Wait::signal_or_deadline(completed, 0.5, already);
    journal.push_back(std::string(done ? "completed " : "deadline ") +
                      std::to_string(stage.get_frame_count()));
}

TEST(Task, HandleCompletedOrDeadline) {
    Stage stage;
    std::vector<std::string> journal;
    eng::Signal<> completed;
    eng::Signal<> never;
    stage.start_task(wait_handle(completed, false, journal, stage));
    stage.start_task(wait_handle(never, false, journal, stage));
    stage.start_task(wait_handle(never, true, journal, stage));
    EXPECT_EQ(journal, (std::vector<std::string>{"completed 0"})) << "a handle already done does not wait";
    run_frames(stage, 5);
    completed.emit();
    // A second emit before the next frame must not complete the wait twice. Unlike the plain
    // signal wait, this one resumes on the following frame, so the entry reads 6 and not 5.
    completed.emit();
    run_frames(stage, 100);
    EXPECT_EQ(journal, (std::vector<std::string>{"completed 0", "completed 6", "deadline 60"}));
    // The expired wait has dropped its connection, and the one that was already done has left none
    // behind.
    EXPECT_EQ(never.listener_count(), 0);
}

Task wait_tween(std::shared_ptr<eng::Tween> tween, std::vector<std::string>& journal, Stage& stage) {
    co_await Wait::tween(tween);
    journal.push_back("tween over " + std::to_string(stage.get_frame_count()));
}

TEST(Task, TweenWaitEndsWithTheTweenOrItsKill) {
    Stage stage;
    std::vector<std::string> journal;
    Node* card = stage.get_root()->make_child<Node>("Card");
    auto tween = card->create_tween();
    tween->tween_position(card, {10, 0}, 0.5);
    card->start_task(wait_tween(tween, journal, stage));
    auto killed = card->create_tween();
    killed->tween_wait(10.0);
    card->start_task(wait_tween(killed, journal, stage));
    run_frames(stage, 20);
    killed->kill();
    run_frames(stage, 50);
    // The kill after frame 20 is noticed on frame 21, long before the 10 seconds are up. The other
    // tween plays its full 0.5 seconds and ends on frame 60.
    EXPECT_EQ(journal, (std::vector<std::string>{"tween over 21", "tween over 60"}));
}

TEST(Task, PausedOwnersStandStill) {
    Stage stage;
    std::vector<std::string> journal;
    Node* owner = stage.get_root()->make_child<Node>("Owner");
    owner->start_task(record_waits(stage, journal));
    run_frames(stage, 30);
    stage.set_paused(true);
    run_frames(stage, 100);
    EXPECT_EQ(journal.size(), 1u);
    stage.set_paused(false);
    run_frames(stage, 30);
    // The frame count keeps rising during the pause but the wait's time does not: 30 frames
    // before, 100 paused and 30 after give 160, of which 60 counted.
    EXPECT_EQ(journal.back(), "seconds 160");
}

TEST(Task, MisuseIsReportedNotCrashed) {
    Stage stage;
    test::ScopedLogCapture log;
    EXPECT_EQ(stage.start_task(Task()), 0u);
    Node detached("Detached");
    std::vector<std::string> journal;
    EXPECT_EQ(detached.start_task(record_waits(stage, journal)), 0u);
    // Calling the coroutine function only creates the task. Its body waits for start_task, so a
    // refused start leaves the journal empty.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.contains("Node: start_task"));
}

}  // namespace
