#pragma once

#include "engine/core/object_id.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// A ball's rolled 3D look: a sprite whose sphere shader wraps the ball texture around a sphere
/// turned by `current_rotation` (x y z w, handed to the shader in the draw's vertices). Each rendered frame
/// it rolls from the linear velocity of its `parent` body (a Ball) unless `shader_active` is off; the loadout
/// widgets switch that off and call `roll_by` themselves. Owned by the ball's visual container.
class Sprite3DBallVisual : public eng::Node {
public:
    struct Quaternion {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double w = 1.0;
    };

    explicit Sprite3DBallVisual(std::string name = "RolledSphere");

    bool reversed = true;
    /// Radians of turn per pixel of movement divided by 3.
    double rotation_speed = 0.1;
    bool shader_active = true;
    /// The body whose velocity rolls the picture (a Ball); any other node is ignored.
    eng::ObjectId parent;
    eng::TextureRef texture;
    /// Null when no sphere shader is available (headless): the orientation is kept, nothing shows it.
    /// Shared by every sphere (`sphere_material`).
    eng::MaterialRef material;

    void set_ball_texture(eng::TextureRef value);
    void reset_roll();
    /// Rolls by a movement in pixels.
    void roll_by(eng::Vector2 movement);
    /// Turns the orientation about its own x then y axis (radians).
    void rotate_3d(double x_rotation, double y_rotation);
    const Quaternion& current_rotation() const { return _rotation; }

    /// The shared sphere program (content/board/shaders/ball_sphere), or null when it cannot be read.
    static eng::ShaderRef sphere_shader();
    /// The one material every sphere draws with; null when the program cannot be read.
    static eng::MaterialRef sphere_material();

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;

private:
    void _push();
    Quaternion _rotation;
};

}  // namespace game
