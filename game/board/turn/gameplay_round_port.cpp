/*
 * Passes the turn logic's calls on to the controller's runtimes, fetching the runtime afresh on
 * each call instead of caching it. Where a runtime is missing, a command does nothing and a query
 * answers with zero, false, null or an empty value, so the turn logic can run on a partly built
 * board. Items arrive as general references and are narrowed to `BallItem` here; anything else is
 * dropped before it reaches a runtime.
 */
#include "game/board/turn/gameplay_round_port.h"

#include "engine/core/variant.h"
#include "game/board/gameplay_controller.h"
#include "game/items/ball_item.h"

namespace game {

// `controller` must not be null: the methods check the runtimes it returns, but not the controller
// itself.
GameplayRoundPort::GameplayRoundPort(std::unique_ptr<GameplayController> controller)
    : _controller(std::move(controller)) {}

// Defaulted here, not in the header, because destroying the `unique_ptr` needs the complete
// `GameplayController` type, which the header only forward-declares.
GameplayRoundPort::~GameplayRoundPort() = default;

void GameplayRoundPort::reset_round_runtime() {
    _controller->reset_round_runtime();
    // The launch offset is reset by a separate call on the balls runtime, after the controller's
    // own reset.
    if (auto* balls = _controller->balls()) {
        balls->reset_launch_offset();
    }
}

void GameplayRoundPort::setup_pegs() {
    if (auto* pegs = _controller->pegs()) {
        pegs->setup_pegs();
    }
}

void GameplayRoundPort::setup_buckets() {
    if (auto* buckets = _controller->buckets()) {
        buckets->setup_buckets();
    }
}

void GameplayRoundPort::rebuild_rule_registry() {
    if (auto* actions = _controller->actions()) {
        actions->rebuild_rule_registry();
    }
}

void GameplayRoundPort::notify_round_start() {
    if (auto* actions = _controller->actions()) {
        actions->notify_round_start();
    }
}

// Records the unlaunched balls first, so they are already with the rounds runtime when the actions
// runtime hears that the round is over. An empty list skips only the recording; the notification
// still goes out.
void GameplayRoundPort::notify_round_over(const std::vector<std::string>& unlaunched_ball_ids) {
    if (auto* rounds = _controller->rounds(); rounds != nullptr && !unlaunched_ball_ids.empty()) {
        rounds->record_unlaunched_balls(unlaunched_ball_ids);
    }
    if (auto* actions = _controller->actions()) {
        actions->notify_round_over();
    }
}

void GameplayRoundPort::notify_round_over_relics() {
    if (auto* actions = _controller->actions()) {
        actions->notify_round_over_relics();
    }
}

void GameplayRoundPort::notify_player_launch_ready(const ItemRef& ball_item, int64_t pending_after_drop) {
    // The cast yields null for a null item or one that is not a ball, and then nobody is notified.
    auto ball = std::dynamic_pointer_cast<BallItem>(ball_item);
    if (auto* actions = _controller->actions(); actions != nullptr && ball != nullptr) {
        actions->notify_player_launch_ready(ball, pending_after_drop);
    }
}

// Hands over an empty list as well, unlike `notify_round_over`, which filters it out.
void GameplayRoundPort::record_unlaunched_balls(const std::vector<std::string>& ball_ids) {
    if (auto* rounds = _controller->rounds()) {
        rounds->record_unlaunched_balls(ball_ids);
    }
}

void GameplayRoundPort::set_player_drop_pending_count_after_drop(int64_t count) {
    if (auto* balls = _controller->balls()) {
        balls->set_player_drop_pending_count_after_drop(count);
    }
}

eng::Vector2 GameplayRoundPort::get_board_launch_point() {
    auto* balls = _controller->balls();
    return balls != nullptr ? balls->get_board_launch_point() : eng::Vector2();
}

// True only if the balls runtime returned a ball. False covers three cases: no balls runtime, an
// item that is not a ball, and a drop the runtime answered with null.
bool GameplayRoundPort::drop_ball(const ItemRef& ball_item, eng::Vector2 spawn_point, bool player_drop,
                                  eng::Vector2 launch_velocity) {
    auto ball = std::dynamic_pointer_cast<BallItem>(ball_item);
    auto* balls = _controller->balls();
    if (balls == nullptr || ball == nullptr) {
        return false;
    }
    return balls->drop_ball(ball, spawn_point, player_drop, launch_velocity) != nullptr;
}

// The ball prepares its own feedback and gets the controller as a plain pointer; ownership stays
// with the port. An item that is not a ball gives an empty dictionary.
eng::Dictionary GameplayRoundPort::prepare_pre_drop_feedback(const ItemRef& ball_item,
                                                             eng::Vector2 spawn_point) {
    auto ball = std::dynamic_pointer_cast<BallItem>(ball_item);
    return ball != nullptr ? ball->prepare_pre_drop_feedback(_controller.get(), spawn_point)
                           : eng::Dictionary();
}

int64_t GameplayRoundPort::active_ball_count() {
    auto* balls = _controller->balls();
    return balls != nullptr ? balls->get_active_ball_count() : 0;
}

bool GameplayRoundPort::has_pending_actions() {
    auto* actions = _controller->actions();
    return actions != nullptr && actions->has_pending_actions();
}

// This query and the next one ask the commands runtime, while `has_pending_actions` asks the
// actions runtime, so none of the three answers for the others.
bool GameplayRoundPort::has_pending_world_mutations() {
    auto* commands = _controller->commands();
    return commands != nullptr && commands->has_pending_world_mutations();
}

bool GameplayRoundPort::has_pending_delayed_ball_spawns() {
    auto* commands = _controller->commands();
    return commands != nullptr && commands->has_pending_delayed_ball_spawns();
}

void GameplayRoundPort::return_active_balls_for_timeout() {
    if (auto* balls = _controller->balls()) {
        balls->return_active_balls_for_timeout();
    }
}

BoardFrameStep* GameplayRoundPort::physics_step() {
    // The address of a reference, so never null, whereas `shot_budget()` can return null and its
    // callers must check.
    return &_controller->physics_step();
}

void GameplayRoundPort::flush_shot_score_attribution() {
    if (auto* rounds = _controller->rounds()) {
        rounds->flush_shot_score_attribution();
    }
}

void GameplayRoundPort::end_shot_budget() {
    if (auto* budget = _controller->shot_budget()) {
        budget->end_shot();
    }
}

ShotBudget* GameplayRoundPort::shot_budget() {
    return _controller->shot_budget();
}

// Turns the tracker's rows into dictionaries with "item" and "score", in the tracker's order. An
// empty array means either no tracker or no rows.
eng::Array GameplayRoundPort::get_round_score_breakdown() {
    eng::Array rows;
    auto* tracker = _controller->score_breakdown();
    if (tracker == nullptr) {
        return rows;
    }
    for (const auto& row : tracker->get_round_score_breakdown()) {
        eng::Dictionary entry;
        // The source key, so a row credited to a catalogue template finds that item's icon.
        entry.set("item", row.key);
        entry.set("score", row.score);
        rows.push_back(entry);
    }
    return rows;
}

}  // namespace game
