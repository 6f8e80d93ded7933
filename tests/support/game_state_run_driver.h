#pragma once

#include <memory>

#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "game/run/run_save_service.h"
#include "game/run/shop_session.h"

namespace test {

/// Plays a run through GameState the way the flow controller and the play screen do, without a
/// board: the test sets each round's score. Every step checks the same preconditions the flow
/// controller checks and writes the same autosaves, so tests can follow cash, targets, flow
/// states and save points through a whole run.
class GameStateRunDriver {
public:
    using FlowState = game::GameState::FlowState;
    using SavePoint = game::RunSaveService::SavePoint;

    explicit GameStateRunDriver(std::shared_ptr<game::GameState> initial = nullptr)
        : state(initial ? std::move(initial) : std::make_shared<game::GameState>()) {}

    std::shared_ptr<game::GameState> state;

    game::RunState& run() { return *state->run_state; }
    game::ShopSession& shop() { return *state->shop_session; }

    /// Flow start: the board when balls are equipped, otherwise the starting roll (rolled only
    /// when no results exist). A restored state resumes at its saved flow state.
    void start() {
        switch (state->flow_state()) {
            case FlowState::SHOP:
            case FlowState::SHOP_EDIT:
            case FlowState::BAG:
            case FlowState::SELL:
                state->set_flow_state(FlowState::SHOP);
                state->enter_shop(false);
                return;
            case FlowState::REWARD:
                state->confirm_bucket_rewards();
                state->trigger_autosave(SavePoint::REWARD_CHOICES);
                return;
            case FlowState::BOOTSTRAPPING:
            case FlowState::STARTING_ROLL:
                if (!state->has_equipped_balls()) {
                    state->set_flow_state(FlowState::STARTING_ROLL);
                    if (state->start_roll_results.empty()) {
                        state->roll_starting_balls();
                    }
                    return;
                }
                begin_round();
                return;
            default:
                begin_round();
                return;
        }
    }

    /// The starting-roll overlay's confirm.
    void confirm_start_balls() {
        state->confirm_starting_balls();
        state->trigger_autosave(SavePoint::START_BALL_ROLL);
        begin_round();
    }

    /// The play screen's round start.
    void begin_round() {
        state->prepare_round();
        state->enter_board_first_shot_ready();
        state->trigger_autosave(SavePoint::BOARD_READY);
    }

    /// The play screen's round end with `score`; a cleared round goes on to the reward choices.
    void finish_round(double score) {
        state->enter_board_resolving();
        run().score = score;
        state->update_best_score_from_current_score();
        if (score < state->target_score) {
            state->set_flow_state(FlowState::FAILED);
            state->save_service->delete_save();
            return;
        }
        state->set_flow_state(FlowState::CLEARING);
        state->grant_round_clear_cash();
        state->advance_round();
        state->grant_next_bucket_rewards();
        state->roll_rewards();
        state->set_flow_state(FlowState::REWARD);
        state->confirm_bucket_rewards();
        state->trigger_autosave(SavePoint::REWARD_CHOICES);
    }

    /// A retry from the failure overlay; false when none is left.
    bool retry() {
        if (state->flow_state() != FlowState::FAILED || !state->retry_current_round()) {
            return false;
        }
        begin_round();
        return true;
    }

    game::ItemRef pick_reward(int64_t index) {
        game::ItemRef picked = state->select_reward(index);
        open_shop();
        return picked;
    }

    void skip_reward() {
        state->skip_reward();
        open_shop();
    }

    /// Buys when in the shop, unsold and affordable.
    game::ItemRef buy(int64_t index) {
        if (state->flow_state() != FlowState::SHOP || shop().is_offer_sold(index) ||
            !shop().can_buy_offer(index)) {
            return nullptr;
        }
        game::ItemRef bought = state->buy_shop_offer(index);
        state->trigger_autosave(SavePoint::SHOP_MUTATION);
        return bought;
    }

    bool refresh() {
        if (state->flow_state() != FlowState::SHOP || !shop().can_refresh()) {
            return false;
        }
        state->refresh_shop();
        state->trigger_autosave(SavePoint::SHOP_MUTATION);
        return true;
    }

    bool next_round() {
        if (state->flow_state() != FlowState::SHOP || !state->can_start_next_round()) {
            return false;
        }
        begin_round();
        return true;
    }

    /// Clears the current round with its exact target.
    void clear_round() { finish_round(state->target_score); }

private:
    void open_shop() {
        state->enter_shop(true);
        state->notify_shop_entered();
        state->set_flow_state(FlowState::SHOP);
        state->trigger_autosave(SavePoint::SHOP_ENTER);
    }
};

}  // namespace test
