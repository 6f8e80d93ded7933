/*
 * Puts balls into play, moves them and takes them out again, drawing their bodies from a pool and
 * working the rest of the board through linked services. Player drops and generated balls both end
 * in drop_ball, which prepares a pooled body, restores launch modifiers, lets the roll rules act
 * and then reports the drop. Generated balls first pass gates that may refuse them or queue them
 * as a command. Teleports run as coroutines that share a table of ball ids and sequence numbers,
 * which tells a waking coroutine whether its teleport still counts. Returning a ball cancels its
 * teleport before the pool gets the body back.
 */
#include "game/board/runtime/board_ball_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/joined_text.h"
#include "engine/core/rng.h"
#include "engine/core/translation.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "engine/time/wait.h"
#include "engine/ui/widget.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_resolver.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/layout/board_rect.h"
#include "game/board/layout/board_wall.h"
#include "game/board/runtime/board_action_runtime.h"
#include "game/board/runtime/board_round_ledger.h"
#include "game/board/runtime/board_runtime_host.h"
#include "game/board/runtime/board_world_mutations.h"
#include "game/board/runtime/shot_budget.h"
#include "game/board/runtime/shot_score_attribution.h"
#include "game/core/test_logger.h"
#include "game/core/vfx_handle.h"
#include "game/items/ball_item.h"
#include "game/items/gameplay_board.h"
#include "game/items/rule_value_modifier.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_duration.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/echo/launch_snapshot.h"
#include "game/run/collection_progress_service.h"

namespace game {
namespace {

// A point with a NaN or infinite coordinate stands for "not given", so (0, 0) remains a usable
// position.
bool is_given(eng::Vector2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace

// Only object ids are kept, so every later use looks the node up again and has to cope with a null
// result. A node passed as null leaves an empty id.
void BoardBallController::setup(const Nodes& nodes) {
    const auto id_of = [](const eng::Node* node) { return node != nullptr ? node->id() : eng::ObjectId(); };
    _board_node = id_of(nodes.board);
    _balls_container = id_of(nodes.balls_container);
    _drop_area = id_of(nodes.drop_area);
    _buckets_container = id_of(nodes.buckets_container);
    _ball_pool = id_of(nodes.ball_pool);
}

BallPool* BoardBallController::_pool() const {
    return eng::object_cast<BallPool>(_ball_pool);
}

eng::Node* BoardBallController::_container() const {
    return eng::object_cast<eng::Node>(_balls_container);
}

// Drops the waiting pending count, so a drop in the next round can't pick up one from this round,
// and ends the teleports under way.
void BoardBallController::reset_round_runtime() {
    player_drop_pending_count_after_drop = -1;
    // The ids are copied first because _cancel_teleport erases from the map that would otherwise
    // be iterated.
    std::vector<eng::ObjectId> ids;
    for (const auto& [id, sequence] : _teleporting_ball_ids) {
        ids.push_back(id);
    }
    for (const eng::ObjectId& id : ids) {
        _cancel_teleport(eng::object_cast<Ball>(id));
    }
    // A ball that no longer exists resolves to null and is skipped by _cancel_teleport, so its
    // entries are removed here.
    _teleporting_ball_ids.clear();
    _teleport_tweens.clear();
}

// The drop area may be either a UI widget or a BoardRect. On false, rect is left as the caller
// passed it.
bool BoardBallController::_has_drop_area_rect(eng::Rect& rect) const {
    if (auto* widget = eng::object_cast<eng::Widget>(_drop_area)) {
        rect = widget->get_global_rect();
        return true;
    }
    if (auto* board_rect = eng::object_cast<BoardRect>(_drop_area)) {
        rect = board_rect->get_global_rect();
        return true;
    }
    return false;
}

// Takes a body from the pool and launches it with the item. Returns null when the pool, the
// container, the item or a free body is missing; up to that point the item has not been touched.
// The order of the steps matters: old launch modifiers go before the snapshots come in, rules are
// registered before the roll is resolved, and the drop is announced last, with the velocity
// already settled.
Ball* BoardBallController::drop_ball(
    const std::shared_ptr<BallItem>& ball_item, eng::Vector2 target_global_position, bool player_dropped,
    eng::Vector2 launch_velocity, const std::vector<StatModifierRef>& launch_stat_modifier_snapshot,
    const std::vector<std::shared_ptr<RuleValueModifier>>& launch_rule_value_snapshot,
    bool exclude_multiplier_snapshot, const std::string& pool_reason) {
    BallPool* pool = _pool();
    eng::Node* container = _container();
    if (pool == nullptr || container == nullptr || !ball_item) {
        return nullptr;
    }
    Ball* ball = pool->get_first_available(ball_item->catalog_id, pool_reason);
    if (ball == nullptr) {
        // A spawn lost to an exhausted pool is still counted in the shot budget.
        if (_links.shot_budget != nullptr) {
            _links.shot_budget->record_ball_spawn_dropped();
        }
        return nullptr;
    }
    ball->set_board(_links.rule_board);
    ball->on_ball_dropped();
    ball->set_item(ball_item);
    ball_item->active_ball = ActorLink<BallActor>(ball);
    // Launch-duration modifiers from the item's previous launch end here. This must come before
    // restore_launch_snapshots, or restored modifiers of that same duration would be wiped at
    // once.
    if (ball_item->stat_block) {
        ball_item->stat_block->clear_modifiers_by_duration(StatDuration::LAUNCH);
    }
    if (_links.run_state != nullptr) {
        _links.run_state->ensure_rule_value_store().clear_modifiers_by_duration(
            RuleValueModifier::DURATION_LAUNCH);
    }
    if (ball->get_parent() != container) {
        ball->reparent(container, false);
    }
    // Placed after the reparent, which could otherwise shift the ball, since its global position
    // depends on its parent.
    ball->set_global_pos(target_global_position);
    ball->setup();
    ball->activate_from_pool();
    restore_launch_snapshots(ball_item, launch_stat_modifier_snapshot, launch_rule_value_snapshot,
                             exclude_multiplier_snapshot);
    BoardActionRuntime* actions = _links.actions;
    // The item's rules must be in the registry before resolve_ball_roll below raises the roll, or
    // they could not respond to it.
    if (actions != nullptr) {
        actions->ensure_ball_item_rules_registered(ball_item);
    }
    ball_item->on_roll(ball);
    if (actions != nullptr) {
        actions->resolve_ball_roll(ball);
    }
    ball->apply_configured_drop_velocity();
    // The launch velocity is added to the configured drop velocity, not put in its place;
    // generated balls pass zero and keep the configured one.
    ball->set_linear_velocity(ball->get_linear_velocity() + launch_velocity);
    // The item's own hook is the fallback: it runs when there is no action runtime or when the
    // runtime reports false. A ball without an item gets neither.
    if (ball->item() && (actions == nullptr || !actions->resolve_ball_drop_velocity_ready(ball))) {
        ball_item->on_roll_after_drop_velocity(ball);
    }
    // -1 means no count is known, and is what drops not made by the player report.
    int64_t pending = -1;
    if (player_dropped) {
        ++ball_item->times_used;
        // The count is used up by one player drop. If it is 3, this drop reports 3 and the next
        // one reports -1 unless it is set again.
        pending = player_drop_pending_count_after_drop;
        player_drop_pending_count_after_drop = -1;
        if (_links.shot_budget != nullptr) {
            _links.shot_budget->begin_shot();
        }
        if (ShotScoreAttribution* attribution = _attribution()) {
            attribution->begin_shot(ball, pending);
        }
    }
    // Sent after the shot has begun in the budget and the attribution, so whatever the drop
    // triggers falls within the new shot.
    if (actions != nullptr) {
        actions->notify_ball_dropped(ball, pending);
    }
    return ball;
}

// Picks a uniform random point in the drop area, kept a margin away from its edges. Without a drop
// area it gives the origin.
eng::Vector2 BoardBallController::get_random_ball_global_start_position() const {
    eng::Rect rect;
    if (!_has_drop_area_rect(rect)) {
        return {0.0f, 0.0f};
    }
    // If the area is too small for two margins, the range collapses onto its near edge. With a
    // width of 1.5 margins, the right limit would be 0.5 margins in, left of the left limit at 1,
    // so both become 1 and the range never turns inside out.
    const double left = rect.position.x + LAUNCH_OFFSET_MARGIN;
    const double right =
        std::max(left, static_cast<double>(rect.position.x + rect.size.x) - LAUNCH_OFFSET_MARGIN);
    const double top = rect.position.y + LAUNCH_OFFSET_MARGIN;
    const double bottom =
        std::max(top, static_cast<double>(rect.position.y + rect.size.y) - LAUNCH_OFFSET_MARGIN);
    eng::Rng& rng = eng::Rng::global();
    const double x = rng.randf_range(left, right);
    const double y = rng.randf_range(top, bottom);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The centre of the drop area plus launch_offset. An area at (100, 50) of size (400, 80) with an
// offset of (10, 0) gives (310, 90). With no area, the offset alone is returned.
eng::Vector2 BoardBallController::get_board_launch_point() {
    eng::Rect rect;
    if (!_has_drop_area_rect(rect)) {
        return launch_offset;
    }
    return rect.position + rect.size * 0.5f + launch_offset;
}

// Each key is present only if the node it is measured from was found, so callers must check for a
// key before reading it.
eng::Dictionary BoardBallController::get_board_play_bounds(double wall_margin) {
    eng::Dictionary bounds;
    auto* board_node = eng::object_cast<eng::Node>(_board_node);
    if (board_node == nullptr) {
        return bounds;
    }
    // The inner face of a side wall: its centre plus or minus half its scaled width.
    const auto inner_x = [wall_margin](const eng::Node* wall, double side) {
        // side is -1 for the left wall and 1 for the right, so both faces move towards the middle.
        // With a box 40 wide at scale 0.5 and a margin of 5, a left wall centred at 100 gives 115
        // and a right wall at 500 gives 485. The absolute scale keeps a mirrored wall from giving
        // a negative width, and a node that is not a BoardWall counts as having no width.
        const double centre = wall->get_global_position().x;
        const auto* box = dynamic_cast<const BoardWall*>(wall);
        const double half = box != nullptr ? box->size.x * std::abs(wall->get_global_scale().x) / 2.0 : 0.0;
        return centre - side * (half + wall_margin);
    };
    if (const eng::Node* walls = board_node->find_child("Walls")) {
        if (const eng::Node* left = walls->find_child("LeftWall")) {
            bounds["left"] = inner_x(left, -1.0);
        }
        if (const eng::Node* right = walls->find_child("RightWall")) {
            bounds["right"] = inner_x(right, 1.0);
        }
    }
    eng::Rect drop;
    if (_has_drop_area_rect(drop)) {
        bounds["top"] = static_cast<double>(drop.position.y);
    }
    if (const auto* buckets = eng::object_cast<eng::Node>(_buckets_container)) {
        bounds["bottom"] = buckets->get_global_position().y - 90.0;
    }
    return bounds;
}

// Packs a spawn request so that it can wait in the world mutation queue. The source action id is
// not part of the command; spawn_temp_ball_with_reason hands it to the queue separately.
std::shared_ptr<SpawnBallCommand> BoardBallController::make_spawn_ball_command(const TempSpawn& spawn) const {
    auto command = SpawnBallCommand::make(spawn.ball_item);
    command->target_position = spawn.target;
    command->feedback_position = spawn.feedback_position;
    command->feedback_text = spawn.feedback_text;
    command->spawn_source_item = spawn.source_item;
    command->launch_stat_snapshot = spawn.stat_snapshot;
    command->launch_rule_value_snapshot = spawn.rule_value_snapshot;
    command->split_settlement_source_ball_id = spawn.split_settlement_source_ball_id;
    command->generation_kind = spawn.generation_kind;
    command->apply_round_generated_regeneration = spawn.apply_round_generated_regeneration;
    command->exclude_multiplier_snapshot = spawn.exclude_multiplier_snapshot;
    return command;
}

BallActor* BoardBallController::spawn_temp_ball(const TempSpawn& spawn) {
    return spawn_temp_ball_with_reason(spawn, "");
}

// Spawns a generated ball now, queues it for later or refuses it. Null therefore does not always
// mean the ball is lost: it may be waiting as a command.
Ball* BoardBallController::spawn_temp_ball_with_reason(const TempSpawn& spawn,
                                                       const std::string& pool_reason) {
    BoardWorldMutations* commands = _links.commands;
    if (commands == nullptr || !spawn.ball_item) {
        return nullptr;
    }
    // While a shot is being forced to settle, new balls would keep it alive, so the spawn is
    // counted as dropped and not queued.
    if (commands->is_forcing_shot_settle()) {
        commands->record_ball_spawn_dropped();
        return nullptr;
    }
    if (commands->should_queue_generation_mutation()) {
        commands->queue_world_mutation(make_spawn_ball_command(spawn), spawn.source_action_id);
        return nullptr;
    }
    bool reserved = false;
    // A flush of queued mutations spawns without reserving a slot. Outside a flush, a spawn that
    // finds no slot free joins the queue.
    if (!commands->is_flushing_world_mutations()) {
        if (!commands->reserve_ball_generation_slot()) {
            commands->queue_world_mutation(make_spawn_ball_command(spawn), spawn.source_action_id);
            return nullptr;
        }
        reserved = true;
    }
    // The item is marked only once the spawn goes ahead; for a queued spawn these values travel in
    // the command.
    const std::shared_ptr<BallItem>& item = spawn.ball_item;
    item->temp = true;
    item->split_settlement_source_ball_id = spawn.split_settlement_source_ball_id;
    if (spawn.apply_round_generated_regeneration && _links.rounds != nullptr) {
        _links.rounds->apply_round_generated_ball_regeneration(item);
    }
    const eng::Vector2 point =
        is_given(spawn.target) ? spawn.target : get_random_ball_global_start_position();
    // The pool reason is the caller's if given, then the generation kind, then plain "generated".
    const std::string reason = !pool_reason.empty()
                                   ? pool_reason
                                   : (!spawn.generation_kind.empty() ? spawn.generation_kind : "generated");
    Ball* ball = drop_ball(item, point, false, eng::Vector2(0.0f, 0.0f), spawn.stat_snapshot,
                           spawn.rule_value_snapshot, spawn.exclude_multiplier_snapshot, reason);
    if (ball != nullptr) {
        CollectionProgressService::record_discovery(item->catalog_id);
    }
    if (ShotScoreAttribution* attribution = _attribution()) {
        // An id of 0 means the request named no action, so the spawn is credited to the one being
        // resolved now.
        const int64_t action_id =
            spawn.source_action_id != 0 ? spawn.source_action_id : commands->current_resolver_action_id();
        attribution->record_ball_spawn(ball, spawn.source_item, action_id);
    }
    if (spawn.source_item && _links.actions != nullptr) {
        _links.actions->notify_ball_generated(spawn.source_item, item, spawn.generation_kind);
    }
    // Feedback appears only when a position was given; without a text of its own, it names the
    // ball that joined.
    if (is_given(spawn.feedback_position) && _links.feedback != nullptr) {
        const std::string text =
            !spawn.feedback_text.empty()
                ? spawn.feedback_text
                : FeedbackText::text(FeedbackText::BALL_JOINED,
                                     {eng::Variant(eng::Translation::instance().tr(item->display_name))});
        _links.feedback->show_feedback_text(text, spawn.feedback_position);
    }
    // The slot is held through the notifications above, so balls generated in response to this one
    // compete for the remaining slots. No path returns between the reservation and this release.
    if (reserved) {
        commands->release_ball_generation_slot();
    }
    return ball;
}

// ---- teleports ----------------------------------------------------------------------------------

eng::Node* BoardBallController::_tween_host(eng::Node* ball) const {
    // The ball itself is the fallback host when the board node is gone.
    auto* board_node = eng::object_cast<eng::Node>(_board_node);
    return board_node != nullptr ? board_node : ball;
}

// BallActor is an interface here, so the id is reached by a cast to Object; a null ball or one
// that is no Object counts as not teleporting.
bool BoardBallController::is_teleporting(const BallActor* ball) const {
    const auto* object = dynamic_cast<const eng::Object*>(ball);
    return object != nullptr && _teleporting_ball_ids.count(object->id()) > 0;
}

// Returns true when a teleport has been started, not when it has finished. Immune balls and balls
// already teleporting are refused, so a ball has at most one current teleport.
bool BoardBallController::teleport_ball_to_top(BallActor* ball_actor, const ItemRef& source_item) {
    auto* ball = dynamic_cast<Ball*>(ball_actor);
    if (ball == nullptr || !eng::is_alive(ball->id()) || _links.host == nullptr) {
        return false;
    }
    if (ball->item() && ball->item()->teleport_immune) {
        return false;
    }
    if (_teleporting_ball_ids.count(ball->id()) > 0) {
        return false;
    }
    // The entry is written before the task starts, because _run_teleport checks it as its first
    // step.
    const int64_t sequence = ++_next_teleport_sequence;
    _teleporting_ball_ids[ball->id()] = sequence;
    _links.host->start_board_task(_run_teleport(ball->id(), sequence, source_item), _life.watch());
    return true;
}

// True only while the ball exists and this run is still its latest teleport. Say run 7 is
// cancelled, the body is reused and run 8 begins on it: when run 7 wakes it finds 8 in the table
// and stops.
bool BoardBallController::_teleport_current(eng::ObjectId ball_id, int64_t sequence) const {
    if (!eng::is_alive(ball_id)) {
        return false;
    }
    auto found = _teleporting_ball_ids.find(ball_id);
    return found != _teleporting_ball_ids.end() && found->second == sequence;
}

// Erases only the caller's own entry, so an outdated run that ends late can't remove the record or
// the tween of a newer one.
void BoardBallController::_forget_teleport(eng::ObjectId ball_id, int64_t sequence) {
    auto found = _teleporting_ball_ids.find(ball_id);
    if (found != _teleporting_ball_ids.end() && found->second == sequence) {
        _teleporting_ball_ids.erase(found);
        _teleport_tweens.erase(ball_id);
    }
}

// Ends a teleport early and restores the body. Erasing the entry is what stops the coroutine: it
// finds itself no longer current at its next check. Harmless for a ball that is not teleporting.
void BoardBallController::_cancel_teleport(Ball* ball) {
    if (ball == nullptr) {
        return;
    }
    auto tween = _teleport_tweens.find(ball->id());
    // The tween is killed before the scale is reset below, or it could go on shrinking the visual
    // afterwards.
    if (tween != _teleport_tweens.end()) {
        if (tween->second && tween->second->is_running()) {
            tween->second->kill();
        }
        _teleport_tweens.erase(tween);
    }
    const bool was_teleporting = _teleporting_ball_ids.erase(ball->id()) > 0;
    // A cancelled teleport must not leave the body without its callbacks or shrunk: the pool
    // hands it out again and a reused body has to behave like a fresh one.
    if (was_teleporting && ball->is_teleporting()) {
        ball->end_teleport();
    }
    if (was_teleporting && ball->visual_container() != nullptr) {
        ball->visual_container()->set_scale({1.0f, 1.0f});
    }
}

// Shrinks the ball, hides it, moves it to a random start point and grows it back. The arguments
// are taken by value because the coroutine outlives the call that started it. After the waits, the
// run must check that it is still current and look the ball up again before touching it, since the
// ball may have been returned, reused or destroyed meanwhile.
eng::Task BoardBallController::_run_teleport(eng::ObjectId ball_id, int64_t sequence, ItemRef source_item) {
    if (!_teleport_current(ball_id, sequence)) {
        _forget_teleport(ball_id, sequence);
        co_return;
    }
    Ball* ball = eng::object_cast<Ball>(ball_id);
    const eng::Vector2 start = ball->get_global_position();
    // Chosen before the first animation because the opening effect is given the destination too.
    const eng::Vector2 target = get_random_ball_global_start_position();
    ball->begin_teleport();
    ball->target_scale = {1.0f, 1.0f};

    std::shared_ptr<eng::Tween> suck_in;
    if (eng::Node* visual = ball->visual_container()) {
        visual->set_scale({1.0f, 1.0f});
        // Bound to the board, not the ball: the ball stops processing while it is out of play.
        suck_in = _tween_host(ball)->create_tween();
        if (suck_in) {
            suck_in->tween_scale(visual, {0.0f, 0.0f}, TELEPORT_SCALE_SECONDS)
                .set_curve(eng::EaseCurve::QUAD)
                .set_ease_direction(eng::EaseDirection::IN);
            _teleport_tweens[ball_id] = suck_in;
        }
    }
    VfxHandleRef suck_handle;
    if (_links.feedback != nullptr) {
        eng::Dictionary params;
        params.set("mode", "suck_in");
        params.set("target_pos", target);
        suck_handle = _links.feedback->emit_vfx("teleport_rift", start, params, true);
    }
    if (suck_in) {
        co_await eng::Wait::tween(suck_in);
    }
    if (!_teleport_current(ball_id, sequence)) {
        _forget_teleport(ball_id, sequence);
        co_return;
    }
    ball = eng::object_cast<Ball>(ball_id);
    ball->hide();
    // The effect may outlast the tween. The wait has a time limit, so an effect that never reports
    // completion can't leave the ball hidden for good.
    if (suck_handle && !suck_handle->completed) {
        // The handle is captured by value, which keeps it alive for as long as the wait polls it.
        auto completed = [suck_handle] { return suck_handle->completed; };
        co_await eng::Wait::until(completed, TELEPORT_RIFT_VFX_TIMEOUT_SECONDS);
    }
    if (!_teleport_current(ball_id, sequence)) {
        _forget_teleport(ball_id, sequence);
        co_return;
    }
    ball = eng::object_cast<Ball>(ball_id);
    ball->set_global_pos(target);
    ball->show();
    std::shared_ptr<eng::Tween> spit_out;
    if (eng::Node* visual = ball->visual_container()) {
        visual->set_scale({0.0f, 0.0f});
        spit_out = _tween_host(ball)->create_tween();
        if (spit_out) {
            spit_out->tween_scale(visual, {1.0f, 1.0f}, TELEPORT_SCALE_SECONDS)
                .set_curve(eng::EaseCurve::BACK)
                .set_ease_direction(eng::EaseDirection::OUT);
            _teleport_tweens[ball_id] = spit_out;
        }
    }
    VfxHandleRef spit_handle;
    if (_links.feedback != nullptr) {
        eng::Dictionary params;
        params.set("mode", "spit_out");
        spit_handle = _links.feedback->emit_vfx("teleport_rift", target, params, true);
    }
    // Neither of these two waits is followed by any use of the ball until the check below, so one
    // check covers both.
    if (spit_out) {
        co_await eng::Wait::tween(spit_out);
    }
    if (spit_handle && !spit_handle->completed) {
        auto completed = [spit_handle] { return spit_handle->completed; };
        co_await eng::Wait::until(completed, TELEPORT_RIFT_VFX_TIMEOUT_SECONDS);
    }
    if (!_teleport_current(ball_id, sequence)) {
        _forget_teleport(ball_id, sequence);
        co_return;
    }
    ball = eng::object_cast<Ball>(ball_id);
    ball->end_teleport();
    // The ball resumes from rest, without the speed or spin it had when it was caught.
    ball->set_linear_velocity({0.0f, 0.0f});
    ball->set_angular_velocity(0.0);
    ball->target_scale = {1.0f, 1.0f};
    // Forgotten before the notification, so a rule that answers it by teleporting the same ball
    // again is not refused as already teleporting.
    _forget_teleport(ball_id, sequence);
    if (_links.feedback != nullptr) {
        // Shown where the ball vanished, not where it came out.
        _links.feedback->show_feedback_text(FeedbackText::text(FeedbackText::TELEPORT), start);
    }
    if (_links.actions != nullptr) {
        _links.actions->notify_space_teleport(ball, source_item);
    }
}

// ---- returns ------------------------------------------------------------------------------------

void BoardBallController::return_active_balls_for_timeout() {
    BallPool* pool = _pool();
    if (pool == nullptr) {
        return;
    }
    for (Ball* ball : pool->get_active_items()) {
        if (ball == nullptr) {
            continue;
        }
        // Comes first so that the body goes back to the pool at full scale and out of its teleport
        // state.
        _cancel_teleport(ball);
        if (_links.host != nullptr) {
            if (TestLogger* logger = _links.host->recording_test_logger()) {
                const auto item = ball->item();
                eng::Dictionary data;
                data.set("ball",
                         TestLogger::ball_tag(true, item ? item->display_name : "", ball->id().to_int()));
                const eng::Vector2 at = ball->get_global_position();
                data.set("position",
                         eng::joined_text({"(", std::to_string(at.x), ", ", std::to_string(at.y), ")"}));
                data.set("bumps_fire", ball->bumps_this_fire());
                logger->event("ball_timeout", data);
            }
            // A null bucket records the ball as landed in none. This and the bump statistics are
            // taken while the ball is still active, before the pool gets it back.
            if (ShotScoreAttribution* attribution = _attribution()) {
                attribution->record_ball_landed(ball, nullptr);
            }
            if (_links.rounds != nullptr) {
                _links.rounds->flush_ball_bump_stats(ball);
            }
        }
        pool->return_item(ball);
    }
}

bool BoardBallController::has_active_balls() const {
    BallPool* pool = _pool();
    return pool != nullptr && pool->get_active_count() > 0;
}

int BoardBallController::get_active_ball_count() const {
    BallPool* pool = _pool();
    return pool ? pool->get_active_count() : 0;
}

// Balls without an item are left out, so the list can be shorter than get_active_ball_count.
std::vector<Ball*> BoardBallController::active_ball_nodes() const {
    std::vector<Ball*> out;
    BallPool* pool = _pool();
    if (pool == nullptr) {
        return out;
    }
    for (Ball* ball : pool->get_active_items()) {
        if (ball != nullptr && ball->item()) {
            out.push_back(ball);
        }
    }
    return out;
}

void BoardBallController::return_ball(BallActor* ball_actor) {
    // The return area took it: the shot report lists it as landed, in no bucket.
    if (ShotScoreAttribution* attribution = _attribution(); attribution != nullptr && ball_actor != nullptr) {
        attribution->record_ball_landed(ball_actor, nullptr);
    }
    return_item(ball_actor);
}

// The attribution belongs to the round ledger and is looked up on each use; without a ledger there
// is none, so callers check for null.
ShotScoreAttribution* BoardBallController::_attribution() const {
    return _links.rounds != nullptr ? _links.rounds->shot_attribution() : nullptr;
}

// Returns the ball without recording a landing, which return_ball does before calling this.
void BoardBallController::return_item(BallActor* ball_actor) {
    auto* ball = dynamic_cast<Ball*>(ball_actor);
    BallPool* pool = _pool();
    if (ball == nullptr || pool == nullptr) {
        return;
    }
    _cancel_teleport(ball);
    // Held in its own reference before the return, so the item is still at hand for the rule
    // cleanup whatever the pool does with the ball.
    const std::shared_ptr<BallItem> item = ball->item();
    pool->return_item(ball);
    if (item && _links.actions != nullptr) {
        _links.actions->unregister_inactive_temp_ball_item_rules(item);
    }
}

// ---- launch snapshots -----------------------------------------------------------------------------

std::vector<StatModifierRef> BoardBallController::snapshot_launch_stat_modifiers(
    const std::shared_ptr<BallItem>& ball_item) {
    return LaunchSnapshot::stat_modifiers(ball_item);
}

std::vector<std::shared_ptr<RuleValueModifier>> BoardBallController::snapshot_launch_rule_value_modifiers()
    const {
    return LaunchSnapshot::rule_value_modifiers(_links.run_state);
}

// Puts the modifiers captured for a launch back in force. Stat modifiers go onto this ball's item,
// while rule values go into the run's store, which is not tied to a single ball.
void BoardBallController::restore_launch_snapshots(
    const std::shared_ptr<BallItem>& ball_item, const std::vector<StatModifierRef>& stat_modifier_snapshot,
    const std::vector<std::shared_ptr<RuleValueModifier>>& rule_value_snapshot,
    bool exclude_multiplier_snapshot) {
    if (ball_item && !stat_modifier_snapshot.empty()) {
        StatBlock& block = ball_item->ensure_stat_block();
        for (const StatModifierRef& modifier : stat_modifier_snapshot) {
            // The exclusion applies to the multiplier stat alone; rule values below are restored
            // regardless of it.
            if (!modifier || (exclude_multiplier_snapshot && modifier->stat_id == "multiplier")) {
                continue;
            }
            // A copy is stored, so one snapshot can serve several balls without them sharing a
            // modifier object.
            block.set_modifier(modifier->duplicate());
        }
    }
    if (_links.run_state != nullptr) {
        RuleValueStore& store = _links.run_state->ensure_rule_value_store();
        for (const auto& modifier : rule_value_snapshot) {
            if (modifier) {
                store.set_modifier(std::make_shared<RuleValueModifier>(*modifier));
            }
        }
    }
}

}  // namespace game
