/*
 * Turns HUD update requests into writes on the scoreboard and the objectives panel. A request from
 * the event stream only sets a flag; update() sees the flag on a later frame and calls refresh(),
 * which takes the launch queue's size and lets _show() read the run and push its numbers out.
 * refresh() can also be called directly and clears the same flag. The ball row is cached between
 * refreshes, while the other numbers are written again on every successful one.
 */
#include "game/board/hud/board_hud_readout.h"

#include "engine/core/variant.h"
#include "game/board/aim/board_launch_queue.h"
#include "game/board/hud/objectives_panel.h"
#include "game/board/hud/scoreboard.h"
#include "game/board/runtime/board_events.h"
#include "game/board/scene/board_scene_links.h"
#include "game/items/ball_item.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"

namespace game {

BoardHudReadout::BoardHudReadout(const BoardSceneLinks& links, const BoardLaunchQueue& launches,
                                 Scoreboard& scoreboard, ObjectivesPanel& objectives)
    : _links(links), _launches(launches), _scoreboard(scoreboard), _objectives(objectives) {}

void BoardHudReadout::listen(BoardEvents& events) {
    _events_connection = eng::ScopedConnection(
        events.hud_update, events.hud_update.connect([this](bool animate) { request_update(animate); }));
}

void BoardHudReadout::request_update(bool animate_score) {
    (void)animate_score;
    _update_pending = true;
}

void BoardHudReadout::update(double delta) {
    if (!_update_pending) {
        return;
    }
    // Time adds up only on frames with a request pending, and refresh() sets it back to zero.
    // During RESOLVING with frames of 0.016 s the sum goes 0.016, 0.032, 0.048, 0.064, so the
    // fourth frame refreshes.
    _pending_elapsed += delta;
    const GameState* state = _links.state();
    const bool resolving = state != nullptr && state->flow_state() == GameState::FlowState::RESOLVING;
    // The small tolerance lets a sum of deltas that rounding left a hair under the interval still
    // count as reaching it.
    if (!resolving || _pending_elapsed >= RESOLVING_UPDATE_INTERVAL - 1e-9) {
        refresh();
    }
}

bool BoardHudReadout::refresh() {
    // Cleared before anything is shown or emitted, so a request made by a handler of `refreshed`
    // stays pending for a later frame.
    _update_pending = false;
    _pending_elapsed = 0.0;
    ++_updates;
    if (!_show(_launches.size())) {
        return false;
    }
    refreshed.emit();
    return true;
}

bool BoardHudReadout::_show(int64_t pending_balls) {
    GameState* state = _links.state();
    if (state == nullptr || state->run_state == nullptr) {
        return false;
    }
    RunState& run = *state->run_state;
    bool balls_changed = false;
    if (run.equipped_ball_ids != _ball_ids) {
        _ball_ids = run.equipped_ball_ids;
        _ball_items.clear();
        if (state->database != nullptr) {
            for (const std::string& id : _ball_ids) {
                // Ids the database does not know are skipped, so the item list can be shorter than
                // the id list.
                if (auto ball = state->database->get_ball_by_id(id)) {
                    _ball_items.push_back(ball);
                }
            }
        }
        balls_changed = true;
    }
    // With 5 balls equipped and 2 still queued, 3 are used. The count comes from the ids, not from
    // the items found.
    const int64_t used = static_cast<int64_t>(run.equipped_ball_ids.size()) - pending_balls;
    _scoreboard.set_score(run.score);
    _scoreboard.set_best(state->best_score);
    _scoreboard.set_stage(run.current_level);
    _scoreboard.set_stage_round(run.level_round);
    // `_used_balls` starts at -1, so an empty loadout with nothing queued (used = 0) is still
    // written the first time.
    if (balls_changed || used != _used_balls) {
        _scoreboard.set_balls(_ball_items, used);
        _used_balls = used;
    }
    _objectives.update_score(run.score, state->target_score);
    BoardRoundPort* port = _links.port();
    _objectives.update_breakdown(port != nullptr ? port->get_round_score_breakdown() : eng::Array());
    return true;
}

}  // namespace game
