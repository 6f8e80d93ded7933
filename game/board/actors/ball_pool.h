#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/scene/node.h"
#include "game/board/actors/ball.h"

namespace game {

class CometTrail;

/// The board's reusable ball bodies: made ahead when the pool becomes ready, handed out newest
/// free first, taken back and never destroyed; a new one is made in play only when none is free,
/// up to `max_total_count`. It also keeps spare comet trails under its "TrailFadePool" so a
/// returned ball's visible trail fades out where it was while the ball is reused at once.
///
/// A child of the board; owns the balls it made until the ball controller moves them under the
/// balls container (the tree owns them either way). Lists hold object ids.
class BallPool : public eng::Node {
public:
    using BallFactory = std::function<std::unique_ptr<Ball>()>;
    using TrailFactory = std::function<std::unique_ptr<CometTrail>()>;

    struct Counters {
        int64_t checkouts = 0;
        int64_t pool_hits = 0;
        int64_t instantiations = 0;
        int64_t exhausted = 0;
        int64_t returns = 0;
        int64_t trail_overflows = 0;
        std::map<std::string, int64_t> checkouts_by_catalog;
        std::map<std::string, int64_t> checkouts_by_reason;
        std::map<std::string, int64_t> instantiations_by_catalog;
        std::map<std::string, int64_t> instantiations_by_reason;
    };

    explicit BallPool(std::string name = "BallPool");

    /// What the pool instances; a plain Ball when unset.
    BallFactory scene;
    TrailFactory trail_scene;
    int prewarm_count = 12;
    /// 0 or less: no limit.
    int max_total_count = 32;
    int trail_fade_prewarm_count = 12;
    int trail_fade_max_count = 32;
    bool trails_enabled = true;
    Ball::RenderModeOverride ball_render_mode_override = Ball::RenderModeOverride::NATIVE;

    /// A ball shown and processing but still frozen and without collisions, or null when the
    /// pool is exhausted. The two texts only label the counters.
    Ball* get_first_available(const std::string& catalog_id = "", const std::string& reason = "");
    /// Takes a checked-out ball back; anything else is ignored.
    void return_item(Ball* ball);
    int get_active_count() const;
    int get_total_count() const;
    /// A copy: safe to return balls while walking it.
    std::vector<Ball*> get_active_items() const;
    std::vector<Ball*> get_free_items() const;
    int free_trail_count() const;
    int fading_trail_count() const;
    int made_trail_count() const { return _made_trails; }
    const Counters& counters() const { return _counters; }
    eng::Node* fade_root() const;

protected:
    void on_ready() override;

private:
    Ball* _instance();
    std::unique_ptr<CometTrail> _take_spare_trail();
    std::unique_ptr<CometTrail> _make_trail();
    void _on_fade_finished(eng::ObjectId trail);
    void _prepare(Ball& ball);

    std::vector<eng::ObjectId> _free_items;
    std::vector<eng::ObjectId> _active_items;
    std::vector<eng::ObjectId> _free_trails;
    std::vector<eng::ObjectId> _fading_trails;
    int _made_trails = 0;
    eng::ObjectId _fade_root;
    Counters _counters;
};

}  // namespace game
