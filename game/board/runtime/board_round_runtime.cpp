/*
 * Carries a ball from its bucket landing to its settled state and keeps the round's counters
 * around it. A landing resolves its queued actions first, then files the ball as discarded or
 * excused, notifies the action runtime, saves the bump record and hands the ball back, and only
 * then flushes mutations and refreshes the HUD. Refires leave a skip entry that a later landing
 * consumes, so the skip list and the discard pile have to be read together. Round start clears
 * round modifiers before anything for the new round is set up.
 */
#include "game/board/runtime/board_round_runtime.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "game/actions/board/board_feedback.h"
#include "game/board/actors/bucket.h"
#include "game/board/runtime/board_action_runtime.h"
#include "game/board/runtime/board_ball_play.h"
#include "game/board/runtime/board_log_tags.h"
#include "game/board/runtime/board_runtime_host.h"
#include "game/board/runtime/board_world_mutations.h"
#include "game/board/runtime/round_score_breakdown_tracker.h"
#include "game/board/runtime/shot_budget.h"
#include "game/board/runtime/shot_score_attribution.h"
#include "game/core/test_logger.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_duration.h"
#include "game/items/stat_modifier_registry.h"
#include "game/run/items_database.h"
#include "game/run/progression.h"

namespace game {

// May be called again with other pointers. The score recorder is created only once, so pointers
// handed out by `shot_attribution()` stay valid, and the environment's wish is read only at that
// first call.
void BoardRoundRuntime::setup(RunState* run_state, ItemsDatabase* database, eng::Node* buckets_container) {
    _run_state = run_state;
    _database = database;
    _buckets_container = buckets_container ? buckets_container->id() : eng::ObjectId();
    if (_shot_attribution == nullptr) {
        _shot_attribution = std::make_unique<ShotScoreAttribution>();
        _shot_attribution->set_enabled(ShotScoreAttribution::wanted_by_environment());
    }
}

// Defined here because the header only forward-declares `ShotScoreAttribution`, and the
// `unique_ptr` member needs the complete type to destroy it.
BoardRoundRuntime::BoardRoundRuntime() = default;
BoardRoundRuntime::~BoardRoundRuntime() = default;

// Leaves `_regeneration_layers` alone; `notify_round_start_local` is what zeroes them.
void BoardRoundRuntime::reset_round_runtime() {
    _discard_pile.clear();
    _discard_skips.clear();
    _unlaunched.clear();
    _balls_landed = 0;
    if (_shot_attribution != nullptr) {
        _shot_attribution->drop_open_shot();
    }
}

// Callers test this before building an event, so no tags or dictionaries are made when nothing
// records.
bool BoardRoundRuntime::_logging() const {
    return _links.host != nullptr && _links.host->recording_test_logger() != nullptr;
}

void BoardRoundRuntime::_log(const std::string& kind, const eng::Dictionary& data) const {
    if (TestLogger* logger = _links.host != nullptr ? _links.host->recording_test_logger() : nullptr) {
        logger->event(kind, data);
    }
}

void BoardRoundRuntime::notify_round_start_local() {
    // Has to come before the balls' `on_round_start` below: a round modifier added there would
    // otherwise be wiped at once.
    clear_stat_modifiers_by_duration(StatDuration::ROUND);
    // Layers last one round; a ball generated later is topped up only for layers added since this
    // point.
    _regeneration_layers = 0;
    if (_database != nullptr) {
        for (const auto& ball : _database->get_equipped_balls()) {
            if (ball) {
                ball->on_round_start();
            }
        }
    }
    if (_run_state != nullptr) {
        _run_state->bumps_this_round = 0;
    }
    if (_links.score_breakdown != nullptr) {
        _links.score_breakdown->reset();
    }
    if (_logging()) {
        eng::Dictionary data;
        data.set("level", _run_state ? _run_state->current_level : 0);
        data.set("round", _run_state ? _run_state->level_round : 0);
        data.set("bumps_highest_this_run", _run_state ? _run_state->bumps_highest_this_run : 0);
        data.set("score", _run_state ? _run_state->score : 0.0);
        data.set("wallet_cash", _run_state ? _run_state->wallet_cash : 0.0);
        _log("round_start", data);
    }
}

// Only writes the log event and changes no round state, so it returns early when nothing records.
void BoardRoundRuntime::notify_round_over_local() {
    if (!_logging()) {
        return;
    }
    eng::Dictionary data;
    data.set("level", _run_state ? _run_state->current_level : 0);
    data.set("round", _run_state ? _run_state->level_round : 0);
    data.set("score", _run_state ? _run_state->score : 0.0);
    data.set("wallet_cash", _run_state ? _run_state->wallet_cash : 0.0);
    data.set("bumps_this_round", _run_state ? _run_state->bumps_this_round : 0);
    data.set("bumps_highest_this_run", _run_state ? _run_state->bumps_highest_this_run : 0);
    // The round's own target, before a clear moves the run on, so a reader can tell the outcome.
    const double target =
        _run_state ? Progression::get_level_amount(_run_state->current_level, _run_state->level_round) : 0.0;
    data.set("target", target);
    // Reaching the target exactly counts as cleared: a score of 300 against a target of 300 gives
    // true. The null check matters because without a run state the target is 0.0, and the round
    // must not read as cleared.
    data.set("cleared", _run_state != nullptr && _run_state->score >= target);
    _log("round_over", data);
}

// Touches equipped balls only; pegs, relics, buckets and the run-wide registry keep any launch
// modifiers they hold.
void BoardRoundRuntime::clear_launch_stat_modifiers() {
    if (_database == nullptr) {
        return;
    }
    for (const auto& ball : _database->get_equipped_balls()) {
        if (ball && ball->stat_block) {
            ball->stat_block->clear_modifiers_by_duration(StatDuration::LAUNCH);
        }
    }
}

// Clears one duration everywhere it can be held: the run's registry and rule values, then equipped
// balls, pegs and relics, then the buckets on the board. Buckets come last because their labels
// are redrawn from the registry, which must already be cleared or they would show expired values.
void BoardRoundRuntime::clear_stat_modifiers_by_duration(const std::string& duration) {
    if (_run_state != nullptr) {
        _run_state->ensure_stat_modifier_registry().clear_modifiers_by_duration(duration);
        _run_state->ensure_rule_value_store().clear_modifiers_by_duration(duration);
    }
    if (_database != nullptr) {
        auto clear_item = [&](const ItemRef& item) {
            if (item && item->stat_block) {
                item->stat_block->clear_modifiers_by_duration(duration);
            }
        };
        for (const auto& item : _database->get_equipped_balls()) {
            clear_item(item);
        }
        for (const auto& item : _database->get_equipped_pegs()) {
            clear_item(item);
        }
        for (const auto& item : _database->get_equipped_relics()) {
            clear_item(item);
        }
    }
    auto* container = eng::object_cast<eng::Node>(_buckets_container);
    if (container == nullptr) {
        return;
    }
    const StatModifierRegistry* registry =
        _run_state ? &_run_state->ensure_stat_modifier_registry() : nullptr;
    for (const auto& child : container->get_children()) {
        auto* bucket = dynamic_cast<Bucket*>(child.get());
        // A bucket without an item or stat block has nothing to clear, and its label is not
        // refreshed either.
        if (bucket == nullptr || !bucket->bucket_item() || !bucket->bucket_item()->stat_block) {
            continue;
        }
        bucket->bucket_item()->stat_block->clear_modifiers_by_duration(duration);
        bucket->refresh_label_with_registry(registry);
    }
}

void BoardRoundRuntime::add_round_generated_ball_regeneration_layers(int64_t layers) {
    // Negative input adds nothing, so the total never falls during a round.
    _regeneration_layers += std::max<int64_t>(0, layers);
}

// Fills the ball up to the round's layers and does not add them on top. With 3 layers, a ball that
// has 1 pending refire gets 2 more, while a ball with 3 or more gets none and loses none.
void BoardRoundRuntime::apply_round_generated_ball_regeneration(const std::shared_ptr<BallItem>& ball_item) {
    if (!ball_item || _regeneration_layers == 0) {
        return;
    }
    const int64_t missing = _regeneration_layers - ball_item->pending_regeneration_refires;
    if (missing > 0) {
        ball_item->add_regeneration_refires(missing);
    }
}

// Temporary balls, and balls whose id the database does not know, are not owned. They never enter
// the discard pile or the skip list.
bool BoardRoundRuntime::_is_owned(const std::shared_ptr<BallItem>& ball_item) const {
    return ball_item && !ball_item->temp && _database != nullptr &&
           _database->get_ball_by_id(ball_item->id()) != nullptr;
}

void BoardRoundRuntime::record_refire_discard_skip(const std::shared_ptr<BallItem>& ball_item) {
    if (!_is_owned(ball_item)) {
        return;
    }
    const std::string& id = ball_item->id();
    // Holds at most one skip per ball: refiring the same ball twice before it lands excuses only
    // one landing, and the next one is discarded.
    if (std::find(_discard_skips.begin(), _discard_skips.end(), id) == _discard_skips.end()) {
        _discard_skips.push_back(id);
    }
}

// Removes only the first match, although the pile may hold an id more than once because landings
// append without checking. An id that is not there is ignored.
void BoardRoundRuntime::erase_discarded_ball(const std::string& ball_id) {
    auto found = std::find(_discard_pile.begin(), _discard_pile.end(), ball_id);
    if (found != _discard_pile.end()) {
        _discard_pile.erase(found);
    }
}

// Adds up the hits of all balls in the round, unlike `bumps_this_fire`, which belongs to one ball.
void BoardRoundRuntime::on_peg_impacted() {
    if (_run_state != nullptr) {
        ++_run_state->bumps_this_round;
    }
}

// The run's record is the best single fire of one ball, not a round total. With a record of 12, a
// ball with 15 bumps raises it to 15 and a ball with 9 leaves it at 12.
void BoardRoundRuntime::flush_ball_bump_stats(BallActor* ball) {
    if (_run_state == nullptr || ball == nullptr) {
        return;
    }
    const int64_t before = _run_state->bumps_highest_this_run;
    if (ball->bumps_this_fire() > before) {
        _run_state->bumps_highest_this_run = ball->bumps_this_fire();
    }
    if (_logging()) {
        eng::Dictionary data;
        data.set("ball", ball_log_tag(ball));
        data.set("bumps_fire", ball->bumps_this_fire());
        data.set("highest_before", before);
        data.set("highest_after", _run_state->bumps_highest_this_run);
        _log("bump_flush", data);
    }
}

void BoardRoundRuntime::on_bucket_ball_landed(BallActor* ball, Bucket* bucket) {
    if (_logging()) {
        eng::Dictionary data;
        data.set("ball", ball_log_tag(ball));
        data.set("bucket", bucket ? bucket->get_name() : std::string());
        data.set("bumps_fire", ball ? ball->bumps_this_fire() : 0);
        _log("bucket_land", data);
    }
    if (_shot_attribution != nullptr) {
        // Recorded before the pump, so the recorder knows of the landing before the actions
        // waiting in the queue resolve.
        _shot_attribution->record_ball_landed(ball, bucket);
    }
    if (_links.actions != nullptr) {
        // Queued actions resolve while the ball is still in play: it is not yet discarded and its
        // actor has not been returned.
        _links.actions->pump_action_queue();
    }
    finalize_landed_ball_without_score(ball);
    if (_links.commands != nullptr) {
        // Flushed after the ball is finished, so mutations requested by the pump or by the
        // settlement are applied before the HUD refresh.
        _links.commands->flush_world_mutations();
    }
    if (_links.feedback != nullptr) {
        _links.feedback->request_hud_update(true);
    }
}

void BoardRoundRuntime::finalize_landed_ball_without_score(BallActor* ball) {
    // Counted before the null check, so a landing whose ball is already gone still adds to the
    // total.
    ++_balls_landed;
    if (ball == nullptr) {
        return;
    }
    const std::shared_ptr<BallItem> item = ball->item();
    if (_is_owned(item)) {
        auto skip = std::find(_discard_skips.begin(), _discard_skips.end(), item->id());
        if (skip != _discard_skips.end()) {
            // The skip is used up here. A ball refired once stays out of the pile for this landing
            // and goes in at its next one.
            _discard_skips.erase(skip);
        } else {
            _discard_pile.push_back(item->id());
        }
    }
    if (item && _links.actions != nullptr) {
        // A split ball is reported as the owned ball it came from. If that source cannot be found,
        // it is reported as itself, so the notification is sent either way.
        std::shared_ptr<BallItem> settles_as = resolve_split_settlement_ball_item(item);
        _links.actions->notify_ball_scored(settles_as ? settles_as : item);
    }
    // Must stay ahead of `return_item`, because the bump count is read from the actor that is
    // about to be handed back.
    flush_ball_bump_stats(ball);
    if (_links.balls != nullptr) {
        _links.balls->return_item(ball);
    }
}

std::shared_ptr<BallItem> BoardRoundRuntime::resolve_split_settlement_ball_item(
    const std::shared_ptr<BallItem>& ball_item) const {
    // An empty source id marks a ball that settles as itself. The lookup can also find nothing, so
    // callers need a fallback for null.
    if (!ball_item || ball_item->split_settlement_source_ball_id.empty() || _database == nullptr) {
        return nullptr;
    }
    return _database->get_ball_by_id(ball_item->split_settlement_source_ball_id);
}

// Without a run state the shot ends with a score of 0.0, and without a host no logger is passed.
void BoardRoundRuntime::flush_shot_score_attribution() {
    if (_shot_attribution != nullptr) {
        _shot_attribution->end_shot(_run_state != nullptr ? _run_state->score : 0.0,
                                    _links.host != nullptr ? _links.host->test_logger() : nullptr);
    }
}

void BoardRoundRuntime::record_round_score_attribution_entries(const std::vector<eng::Dictionary>& entries,
                                                               double final_score) {
    if (_links.score_breakdown != nullptr) {
        _links.score_breakdown->record_round_score_attribution_entries(entries, final_score);
    }
}

void BoardRoundRuntime::record_action_processed() {
    if (_links.shot_budget != nullptr) {
        _links.shot_budget->record_action_processed();
    }
}

void BoardRoundRuntime::record_command_committed() {
    if (_links.shot_budget != nullptr) {
        _links.shot_budget->record_command_committed();
    }
}

}  // namespace game
