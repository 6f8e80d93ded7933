#pragma once

namespace game {

/// A ball rule that launches its ball at its own speed and gravity, so the aim guide previews
/// that flight; the first such rule of the ball wins. 0 or less means none.
class LaunchPreviewSource {
public:
    virtual ~LaunchPreviewSource() = default;

    virtual double get_launch_speed() const = 0;
    virtual double get_gravity_scale() const = 0;
};

}  // namespace game
