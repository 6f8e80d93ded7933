#pragma once

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"

namespace eng {
class ScreenShakeTarget;
}

namespace game {

/// The full-screen shake of the FX layer hub (its child "ScreenShake"). Each frame of a shake
/// it writes a random offset, shrinking with the time left, to its post material
/// ("shake_offset_px", "viewport_size"), which the screen target composites the picture through
/// while the shake runs. Without the shader file the offset goes to the target's plain screen
/// offset instead. The target is the one given, else the published `eng::ScreenShakeTarget`
/// (none headless: then only the values change). Hidden and idle while no shake runs, and the
/// post effect is off then. Main thread only.
class ScreenShake : public eng::Node {
public:
    static constexpr const char* SHADER_PATH = "fx/screen/screen_shake";

    ScreenShake();

    /// Seconds, 0.01..0.5 for authors.
    double duration = 0.1;
    /// Pixels, 0..16 for authors.
    double amplitude = 3.0;

    /// Replaces any running shake; a negative argument means the setting.
    void shake(double custom_amplitude = -1.0, double custom_duration = -1.0);
    /// Ends the shake with the picture exactly unshifted.
    void stop();

    /// The picture that moves; not owned. Null (the default) means the published shared target,
    /// looked up at every write so a presenter that starts later is still found.
    void set_target(eng::ScreenShakeTarget* target) { _target = target; }
    /// The post material the offset is written to; null writes nothing.
    void set_material(eng::MaterialRef material) { _material = std::move(material); }
    const eng::MaterialRef& material() const { return _material; }

    double remaining() const { return _remaining; }
    double active_amplitude() const { return _active_amplitude; }
    double active_duration() const { return _active_duration; }
    eng::Vector2 offset() const { return _offset; }

    void update(double delta) override;

protected:
    void on_ready() override;
    void on_exit_tree() override;

private:
    void _write_offset(eng::Vector2 offset);
    eng::ScreenShakeTarget* _current_target() const;
    void _release_target();

    double _remaining = 0.0;
    double _active_amplitude = 0.0;
    double _active_duration = 0.0;
    eng::Vector2 _offset;
    eng::MaterialRef _material;
    eng::ScreenShakeTarget* _target = nullptr;
    // The target our post material was handed to, so it is taken back from that one only.
    eng::ScreenShakeTarget* _post_holder = nullptr;
};

}  // namespace game
