#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/render/cpu_particles.h"
#include "engine/render/curve.h"
#include "engine/render/gradient.h"
#include "engine/scene/node.h"

namespace game {

/// A ball's comet trail: a tapering line through the ball's recent global positions, kept in a
/// fixed ring of timed points, plus a particle emitter in world space. Each ball holds exactly one
/// (its child "CometTrail"); BallPool keeps spares under its fade root and swaps them in so a
/// returned ball's trail can fade out where it was while the ball is reused at once.
///
/// States: stopped, emitting (`start_emit`), finishing (`finish_emit`, ends in stopped with
/// `fade_finished`). Per-frame work is on only while emitting or finishing.
class CometTrail : public eng::Node {
public:
    static constexpr int DEFAULT_MAX_POINTS = 72;
    static constexpr double BASE_LINE_WIDTH = 24.0;

    explicit CometTrail(std::string name = "CometTrail");

    /// Ring capacity (at least 1 is used); takes effect at the next `start_emit`.
    int max_points = DEFAULT_MAX_POINTS;
    /// Seconds after which a recorded point expires.
    double lifetime = 0.85;
    /// Pixels from the newest point at which the next one is recorded.
    double min_distance = 3.0;

    double line_width = BASE_LINE_WIDTH;
    eng::Curve width_curve;
    eng::Gradient line_gradient;
    eng::CpuParticles particles;

    void start_emit();
    void stop_emit();
    void finish_emit();

    bool is_emitting() const { return _emitting; }
    bool is_finishing() const { return _finishing; }
    int point_count() const { return _count; }
    int capacity() const { return static_cast<int>(_points.size()); }
    /// Recorded global points, newest first.
    std::vector<eng::Vector2> recorded_points() const;
    /// The line's points in the trail's own space, newest first (rebuilt when the ring changes).
    const std::vector<eng::Vector2>& line_points() const { return _line; }

    /// Records a point now, as the per-frame step does; for tests and the hand-off.
    void record_point(eng::Vector2 global_position);

    /// Emitted once when a finishing trail has faded out completely.
    eng::Signal<> fade_finished;

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    struct TimedPoint {
        eng::Vector2 position;
        double time = 0.0;
    };
    void _expire();
    void _rebuild_line();

    std::vector<TimedPoint> _points;
    int _head = 0;
    int _count = 0;
    double _elapsed = 0.0;
    bool _emitting = false;
    bool _finishing = false;
    double _finish_elapsed = 0.0;
    bool _dirty = false;
    std::vector<eng::Vector2> _line;
};

}  // namespace game
