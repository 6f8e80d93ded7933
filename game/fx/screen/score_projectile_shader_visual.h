#pragma once

#include "engine/core/math.h"
#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// The trail, orb and impact sparks of one score projectile with the shader backend: a fixed
/// batch of 66 coded instances written once, animated entirely by its program from the four path
/// points and the flight progress. Made by the projectile as a child of its display (at the
/// display's origin), so it stays where it was drawn; all positions in the display's space.
class ScoreProjectileShaderVisual : public eng::Node {
public:
    static constexpr int TRAIL_SEGMENTS = 25;
    static constexpr int TRAIL_LAYERS = 2;
    static constexpr int ORB_LAYERS = 2;
    static constexpr int ATTACH_PARTICLES = 14;
    static constexpr int INSTANCE_COUNT = TRAIL_SEGMENTS * TRAIL_LAYERS + ORB_LAYERS + ATTACH_PARTICLES;
    static constexpr int LAST_INSTANCE_CODE = INSTANCE_COUNT - 1;
    static constexpr const char* SHADER_PATH = "fx/screen/score_projectile";

    ScoreProjectileShaderVisual();

    /// Sets every parameter, progress 0; stays hidden until the first `set_flight_progress`.
    void configure(eng::Vector2 source, eng::Vector2 control_a, eng::Vector2 control_b, eng::Vector2 target,
                   eng::Color glow, eng::Color core);
    /// Follows the number while it drifts and shakes.
    void update_path(eng::Vector2 control_a, eng::Vector2 control_b, eng::Vector2 target);
    /// Shows the node; the progress is clamped to 0..1.
    void set_flight_progress(double progress);
    void prepare_for_pool();

    /// Whether the program could be loaded; without it the projectile draws its own trails.
    bool has_program() const { return _material != nullptr; }
    const eng::MaterialRef& material() const { return _material; }
    const eng::InstanceBatch& batch() const { return _batch; }

    void draw(eng::DrawList& list) override;

private:
    eng::InstanceBatch _batch{false, true};
    eng::MaterialRef _material;
    eng::TextureRef _texture;
};

}  // namespace game
