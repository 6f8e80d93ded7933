#pragma once

namespace game {

class PegItem;
class RuleActionPort;

/// A peg rule that adds to every hit score taken from a ball's base while its peg stands on the
/// board, credited to that peg. The scoring rules' shared helper scans the board once per action.
class BallBaseScoreShareSource {
public:
    virtual ~BallBaseScoreShareSource() = default;

    virtual double get_hit_score_ball_base_bonus(RuleActionPort& context, PegItem& peg_item) = 0;
};

}  // namespace game
