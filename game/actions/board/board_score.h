#pragma once

namespace game {

class ActionFrame;

/// The round's score and the run's cash as the command handlers change them: the one place the
/// board changes the run's score, its wallet, the round's score breakdown and the best score.
/// Showing a change is the feedback's job; a handler commits here and then asks for the show.
class BoardScore {
public:
    /// What earned a score, which decides what the round records beside the sum.
    enum class Earned {
        /// A hit or any other action's score: logged as a peg score and, for a money ball on a
        /// money peg, told to the rules.
        HIT,
        /// A ball's landing shown as a score expression.
        LANDING,
        /// The shot's speed bonus.
        SPEED,
    };

    virtual ~BoardScore() = default;

    /// Adds to the run's score (kept finite) and the best score; `frame` may be null.
    virtual void commit_score(double amount, const ActionFrame* frame, Earned earned) = 0;
    /// The amount granted (cut to the round's cap; negative takes cash away, never below 0).
    virtual double add_capped_cash(double amount) = 0;
    virtual double add_uncapped_cash(double amount) = 0;
};

}  // namespace game
