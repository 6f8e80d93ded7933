#pragma once

namespace game {

class BallActor;
class BucketActor;

/// What a bucket slot needs of the board's action runtime: the landing entry point. The board's
/// action runtime implements it beside BoardActionRuntime; a bucket finds it by casting the
/// board's `actions()`, and a board without it still latches and announces the landing.
class BucketLandingRuntime {
public:
    virtual ~BucketLandingRuntime() = default;
    /// Queues the "bucket_land" action of one landing for the next physics pump.
    virtual void trigger_bucket_land_rule(BallActor* ball, BucketActor* bucket) = 0;
};

}  // namespace game
