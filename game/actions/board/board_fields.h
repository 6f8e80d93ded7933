#pragma once

namespace game {

class BoardBallServices;
class BoardBucketField;
class BoardDestroyServices;
class BoardFeedback;
class BoardPegField;
class BoardRoundServices;
class BoardScore;

/// The play board's parts a rule or a command changes: balls, pegs, buckets, destroys, feedback,
/// the round's score and the round services. Each is null when the runtime has none (the loadout
/// service has none of them); the runtime owns them and they live as long as it does.
class BoardFields {
public:
    virtual ~BoardFields() = default;

    virtual BoardDestroyServices* destroy() = 0;
    virtual BoardBallServices* balls() = 0;
    virtual BoardPegField* pegs() = 0;
    virtual BoardBucketField* buckets() = 0;
    virtual BoardFeedback* feedback() = 0;
    /// The round's score and the run's cash; the play board's, null elsewhere.
    virtual BoardScore* round_score() = 0;
    /// Round runtime, score breakdown and shot budget together.
    virtual BoardRoundServices* rounds() = 0;
};

}  // namespace game
