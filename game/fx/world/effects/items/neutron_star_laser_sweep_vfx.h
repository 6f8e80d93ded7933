#pragma once

#include <deque>
#include <unordered_set>

#include "engine/core/object_id.h"
#include "game/fx/world/framework/timed_vfx.h"
#include "game/fx/world/framework/vfx_spark_list.h"

namespace game {

/// "peg.neutron_star_laser_sweep" and "ball.laser_beam": a beam that grows out of "origin" to
/// its full "depth" in "sweep_start_delay" seconds, turns the shorter way from "start_angle" to
/// "end_angle" in "sweep_duration" seconds and fades in 0.15 s, throwing sparks at its muzzle,
/// its tip and every peg it passes over. The laser ball's beam has equal angles and never turns.
/// Placed at the canvas origin; the params are canvas positions. "board", when given, is the
/// object id of the node whose children are the board's pegs (disabled pegs are never slashed).
/// Its request completes at d + D + 0.15 s, before the neutron star pulse's wait runs out.
class NeutronStarLaserSweepVfx : public TimedVfx {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/neutron_star_peg/neutron_star_laser_sweep_vfx";
    static constexpr double FADE_SECONDS = 0.15;
    static constexpr int TIP_HISTORY = 10;
    static constexpr double SLASH_ANGLE_DEGREES = 3.5;

    NeutronStarLaserSweepVfx();

    void play(const eng::Dictionary& params) override;
    void draw(eng::DrawList& list) override;

    /// The beam's angle and length at elapsed time `e`.
    double angle_at(double e) const;
    double length_at(double e) const;
    eng::Vector2 tip_at(double e) const;
    size_t spark_count() const { return _sparks.size(); }
    size_t slashed_count() const { return _slashed.size(); }
    size_t tip_history_size() const { return _history.size(); }

protected:
    void _advance(double delta) override;

private:
    void _add_spark(eng::Vector2 at, double direction, double speed_lo, double speed_hi, double life_lo,
                    double life_hi, double size_lo, double size_hi, double drag, const char* texture,
                    bool rotate_with_direction, double spin, double white_share, bool lilac);
    void _slash_pegs(double angle);

    eng::Vector2 _origin;
    double _depth = 500.0;
    double _width = 28.0;
    double _start_angle = 0.0;
    double _end_angle = 0.0;
    double _delay = 0.15;
    double _duration = 0.5;
    eng::ObjectId _board;
    eng::Vector2 _jitter;
    VfxSparkList _sparks;
    std::deque<eng::Vector2> _history;
    std::unordered_set<eng::ObjectId> _slashed;
};

}  // namespace game
