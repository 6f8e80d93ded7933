#include "game/board/runtime/round_score.h"

#include <algorithm>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "game/actions/score/finite_score.h"
#include "game/board/runtime/board_log_tags.h"
#include "game/board/runtime/board_runtime_host.h"
#include "game/board/runtime/round_score_breakdown_tracker.h"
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

// Inlined: every hit by a ball asks.
[[gnu::always_inline]] inline bool has_money_item(const BallActor* ball) {
    // Read in place: the tag is read while the ball holds its item.
    const BallItem* item = ball != nullptr ? ball->item_ptr() : nullptr;
    return item != nullptr && item->has_tag(Item::Tag::MONEY);
}

bool is_money_hit(const BallActor* ball, const PegActor* peg) {
    if (!has_money_item(ball) || peg == nullptr) {
        return false;
    }
    const PegItem* item = peg->peg_item_ptr();
    return item != nullptr && item->has_tag(Item::Tag::MONEY);
}

}  // namespace

// Out of line: an entry is made only while a scenario records, and the room it needs would
// otherwise be set up on every hit's commit.
[[gnu::noinline]] void RoundScore::_log_peg_score(TestLogger& logger, double amount, BallActor* ball,
                                                  PegActor* peg) const {
    eng::Dictionary data;
    data.set("ball", ball_log_tag(ball));
    data.set("peg", peg_log_tag(peg));
    data.set("amount", amount);
    data.set("run_score", _run_state ? _run_state->score : 0.0);
    logger.event("peg_score", data);
}

// Inlined into both commits: every hit's score passes through here once.
[[gnu::always_inline]] inline void RoundScore::_record_hit(double amount, const ActionFrame* frame) {
    if (_links.breakdown != nullptr) {
        _links.breakdown->record_round_score_impact(frame);
    }
    _add_to_run_score(amount);
}

void RoundScore::_tell_money_hit(double amount, BallActor* ball, PegActor* peg) {
    if (amount > 0.0 && _links.rules != nullptr && is_money_hit(ball, peg)) {
        _links.rules->notify_money_peg_scored(ball, peg, amount);
    }
}

void RoundScore::commit_score(double amount, const ActionFrame* frame, Earned earned) {
    if (earned != Earned::HIT) {
        if (earned == Earned::LANDING && _links.breakdown != nullptr) {
            _links.breakdown->record_round_score_impact(frame);
        }
        _add_to_run_score(amount);
        return;
    }
    _record_hit(amount, frame);
    if (_links.host == nullptr) {
        return;
    }
    RoundScoreRules* const rules = _links.rules;
    // The resolver finds its ball and peg by name in the action's payload, which costs more than
    // the rest of the commit: they are asked for only when the log or a money hit reads them.
    if (TestLogger* logger = _links.host->recording_test_logger()) {
        BallActor* const ball = rules != nullptr ? rules->current_resolver_ball() : nullptr;
        PegActor* const peg = rules != nullptr ? rules->current_resolver_peg() : nullptr;
        _log_peg_score(*logger, amount, ball, peg);
        _tell_money_hit(amount, ball, peg);
        return;
    }
    if (!(amount > 0.0) || rules == nullptr) {
        return;
    }
    // Most hits are not by a money ball: its peg is not needed to tell.
    BallActor* const ball = rules->current_resolver_ball();
    if (has_money_item(ball)) {
        _tell_money_hit(amount, ball, rules->current_resolver_peg());
    }
}

void RoundScore::commit_hit_score(double amount, const ActionFrame* frame, BallActor* ball, PegActor* peg) {
    _record_hit(amount, frame);
    if (_links.host == nullptr) {
        return;
    }
    if (TestLogger* logger = _links.host->recording_test_logger()) {
        _log_peg_score(*logger, amount, ball, peg);
    }
    _tell_money_hit(amount, ball, peg);
}

void RoundScore::_add_to_run_score(double amount) {
    if (_run_state == nullptr) {
        return;
    }
    // Inline for a score inside the bounds, which every hit's is.
    _run_state->score = finite_score(_run_state->score + amount);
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
