#include "game/board/runtime/round_score.h"

#include <algorithm>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "game/board/runtime/board_log_tags.h"
#include "game/board/runtime/board_runtime_host.h"
#include "game/board/runtime/round_score_breakdown_tracker.h"
#include "game/core/score_value.h"
#include "game/core/test_logger.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "game/run/progression.h"

namespace game {
namespace {

bool is_money_hit(BallActor* ball, PegActor* peg) {
    return ball != nullptr && peg != nullptr && ball->item() && peg->peg_item() &&
           ball->item()->has_tag(Item::Tag::MONEY) && peg->peg_item()->has_tag(Item::Tag::MONEY);
}

}  // namespace

void RoundScore::commit_score(double amount, const ActionFrame* frame, Earned earned) {
    if (earned != Earned::HIT) {
        if (earned == Earned::LANDING && _links.breakdown != nullptr) {
            _links.breakdown->record_round_score_impact(frame);
        }
        _add_to_run_score(amount);
        return;
    }
    RoundScoreRules* rules = _links.rules;
    commit_hit_score(amount, frame, rules ? rules->current_resolver_ball() : nullptr,
                     rules ? rules->current_resolver_peg() : nullptr);
}

void RoundScore::commit_hit_score(double amount, const ActionFrame* frame, BallActor* ball, PegActor* peg) {
    if (_links.breakdown != nullptr) {
        _links.breakdown->record_round_score_impact(frame);
    }
    _add_to_run_score(amount);
    if (_links.host == nullptr) {
        return;
    }
    if (TestLogger* logger = _links.host->recording_test_logger()) {
        eng::Dictionary data;
        data.set("ball", ball_log_tag(ball));
        data.set("peg", peg_log_tag(peg));
        data.set("amount", amount);
        data.set("run_score", _run_state ? _run_state->score : 0.0);
        logger->event("peg_score", data);
    }
    if (amount > 0.0 && is_money_hit(ball, peg) && _links.rules != nullptr) {
        _links.rules->notify_money_peg_scored(ball, peg, amount);
    }
}

void RoundScore::_add_to_run_score(double amount) {
    if (_run_state == nullptr) {
        return;
    }
    _run_state->score = ScoreValue::finite(_run_state->score + amount);
    if (GameState* state = _links.host != nullptr ? _links.host->get_game_state() : nullptr) {
        state->update_best_score_from_current_score();
    }
}

double RoundScore::add_capped_cash(double amount) {
    if (_run_state == nullptr || eng::is_equal_approx(amount, 0.0)) {
        return 0.0;
    }
    if (amount < 0.0) {
        return _charge(amount);
    }
    const double cap = Progression::get_round_cash_cap(_run_state->current_level, _run_state->cash_cap_bonus);
    const double remaining = std::max(cap - _run_state->round_cash_earned, 0.0);
    const double granted = std::min(amount, remaining);
    if (!(granted > 0.0)) {
        return 0.0;
    }
    _run_state->wallet_cash += granted;
    _run_state->round_cash_earned += granted;
    _tell_cash_gained(granted);
    return granted;
}

double RoundScore::add_uncapped_cash(double amount) {
    if (_run_state == nullptr || eng::is_equal_approx(amount, 0.0)) {
        return 0.0;
    }
    if (amount < 0.0) {
        return _charge(amount);
    }
    _run_state->wallet_cash += amount;
    _tell_cash_gained(amount);
    return amount;
}

double RoundScore::_charge(double amount) {
    const double before = _run_state->wallet_cash;
    _run_state->wallet_cash = std::max(0.0, before + amount);
    return _run_state->wallet_cash - before;
}

void RoundScore::_tell_cash_gained(double amount) {
    if (_links.rules != nullptr) {
        _links.rules->notify_cash_gained(amount);
    }
}

}  // namespace game
