#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/math.h"

namespace eng {

/// Colour stops over 0..1 (a line's colour along its length, a particle's colour over its life),
/// interpolated linearly; outside the first and last stop the end colours hold.
class Gradient {
public:
    struct Stop {
        double offset = 0.0;
        Color color;
    };

    Gradient() = default;
    Gradient(std::initializer_list<Stop> stops);

    void add_stop(double offset, Color color);
    void clear() { _stops.clear(); }
    bool empty() const { return _stops.empty(); }
    const std::vector<Stop>& stops() const { return _stops; }
    /// Opaque white for an empty gradient.
    Color sample(double offset) const;

private:
    std::vector<Stop> _stops;
};

}  // namespace eng
