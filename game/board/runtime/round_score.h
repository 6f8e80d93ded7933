#pragma once

#include "game/actions/board/board_score.h"

namespace game {

class BallActor;
class BoardRuntimeHost;
class PegActor;
class RoundScoreBreakdownTracker;
class RunState;
class TestLogger;

/// What the round's score reads from the shot in flight and tells the rules. The board's action
/// runtime implements it.
class RoundScoreRules {
public:
    virtual ~RoundScoreRules() = default;
    /// The ball and peg of the action being resolved, or null.
    virtual BallActor* current_resolver_ball() const = 0;
    virtual PegActor* current_resolver_peg() const = 0;
    virtual void notify_cash_gained(double amount) = 0;
    virtual void notify_money_peg_scored(BallActor* ball, PegActor* peg, double amount) = 0;
};

/// The board's model of the round's score and the run's cash, below everything that shows them.
///
/// The road of one peg hit, from the physics contact to the HUD:
///   1. `Peg::handle_ball_contact` sees the ball touch the peg and calls `PegItem::on_hit`.
///   2. The peg item hands the hit to the board's action runtime (`actions()`), whose
///      `resolve_peg_hit_score` queues a "peg_hit" action; the play screen's physics step runs the
///      board's `BoardPhysicsStep`, which pumps that runtime's queue once per physics frame.
///   3. The runtime's `ActionResolver` resolves the action: every rule bound to it adds to the
///      hit's `ScoreSettlement`, and the settled score becomes an `AddScoreCommand`.
///   4. The command dispatcher hands the command to `AddScoreCommandHandler`, which asks
///      `BoardFeedbackPresenter` to show it (the score text or a landing's expression, and the
///      shake), then commits the amount here (`commit_score`): the run's score, the best score,
///      the round's breakdown and the rules told of a money peg's score all change in this one
///      place. Last it asks the presenter for the HUD refresh.
///   5. The presenter emits what it shows on the board's one `BoardEvents` stream and changes
///      nothing.
///   6. The play screen listens to that stream in two places: `BoardHudReadout` shows the run's
///      numbers again (at most once a rendered frame), and `BoardFeedbackThrottle` gathers the
///      frame's texts, shakes, haptics and sounds and hands them on at the frame's end.
///
/// One per play screen, owned by GameplayController; holds the run and its links (not owned).
class RoundScore : public BoardScore {
public:
    /// What the score tells and records beside the run; each may be null, and the owner links
    /// again whenever one of them is rebuilt. The host gives the best score's game state and the
    /// test log.
    struct Links {
        BoardRuntimeHost* host = nullptr;
        RoundScoreRules* rules = nullptr;
        RoundScoreBreakdownTracker* breakdown = nullptr;
    };

    void setup(RunState* run_state) { _run_state = run_state; }
    void link(const Links& links) { _links = links; }

    void commit_score(double amount, const ActionFrame* frame, Earned earned) override;
    /// A hit's score by a ball on a peg named here rather than read from the resolver.
    void commit_hit_score(double amount, const ActionFrame* frame, BallActor* ball, PegActor* peg);
    double add_capped_cash(double amount) override;
    double add_uncapped_cash(double amount) override;

private:
    /// The breakdown and the run's score of a hit.
    void _record_hit(double amount, const ActionFrame* frame);
    void _log_peg_score(TestLogger& logger, double amount, BallActor* ball, PegActor* peg) const;
    /// Tells the rules of a money ball's score on a money peg.
    void _tell_money_hit(double amount, BallActor* ball, PegActor* peg);
    void _add_to_run_score(double amount);
    double _charge(double amount);
    void _tell_cash_gained(double amount);

    RunState* _run_state = nullptr;
    Links _links;
};

}  // namespace game
