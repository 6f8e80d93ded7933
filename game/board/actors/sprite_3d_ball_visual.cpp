#include "game/board/actors/sprite_3d_ball_visual.h"

#include <algorithm>
#include <cmath>

#include "engine/core/paths.h"
#include "engine/render/draw_list.h"
#include "game/board/actors/ball.h"

namespace game {

namespace {

Sprite3DBallVisual::Quaternion multiply(const Sprite3DBallVisual::Quaternion& a,
                                        const Sprite3DBallVisual::Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

}  // namespace

Sprite3DBallVisual::Sprite3DBallVisual(std::string name) : eng::Node(std::move(name)) {}

eng::ShaderRef Sprite3DBallVisual::sphere_shader() {
    // Read once per process; every rolled ball shares the program and so batches alike.
    static const eng::ShaderRef shader =
        eng::Shader::load(eng::Paths::content_path("board/shaders/ball_sphere"));
    return shader;
}

eng::MaterialRef Sprite3DBallVisual::sphere_material() {
    // One material for every sphere: each turns by its own orientation, carried in its vertices,
    // so a board of rolling balls draws them all in one call.
    static const eng::MaterialRef shared = [] {
        const eng::ShaderRef shader = sphere_shader();
        return shader ? std::make_shared<eng::Material>(shader) : nullptr;
    }();
    return shared;
}

void Sprite3DBallVisual::on_ready() {
    if (!material) {
        material = sphere_material();
    }
    reset_roll();
}

void Sprite3DBallVisual::set_ball_texture(eng::TextureRef value) {
    texture = std::move(value);
    request_redraw();
}

void Sprite3DBallVisual::reset_roll() {
    _rotation = Quaternion{};
    _push();
}

void Sprite3DBallVisual::roll_by(eng::Vector2 movement) {
    eng::Vector2 v = movement * (1.0 / 3.0);
    if (!reversed) {
        v = v * -1.0;
    }
    if (v.length() <= 0.01) {
        return;
    }
    rotate_3d(v.y * rotation_speed, -v.x * rotation_speed);
}

void Sprite3DBallVisual::rotate_3d(double x_rotation, double y_rotation) {
    const Quaternion qx{std::sin(x_rotation / 2.0), 0.0, 0.0, std::cos(x_rotation / 2.0)};
    const Quaternion qy{0.0, std::sin(y_rotation / 2.0), 0.0, std::cos(y_rotation / 2.0)};
    Quaternion q = multiply(multiply(_rotation, qx), qy);
    const double len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len > 0.0) {
        q = {q.x / len, q.y / len, q.z / len, q.w / len};
    }
    _rotation = q;
    _push();
}

void Sprite3DBallVisual::_push() {
    request_redraw();
}

void Sprite3DBallVisual::update(double delta) {
    // The sphere stays upright however its body turns. Most balls never turn, and the transform is
    // already worked out for drawing, so the counter-rotation is only redone when it is off.
    // An x axis on +x is a turn of exactly zero, told without the arc tangent.
    constexpr double UPRIGHT_TOLERANCE = 1e-9;
    const eng::Vector2 x_axis = get_global_transform().x;
    const bool upright = x_axis.y == 0.0 && x_axis.x > 0.0;
    if (!upright && std::abs(std::atan2(x_axis.y, x_axis.x)) > UPRIGHT_TOLERANCE) {
        set_global_rotation(0.0);
    }
    if (!shader_active) {
        return;
    }
    if (auto* body = eng::object_cast<Ball>(parent)) {
        // A body at rest (every pooled ball) rolls by nothing.
        const eng::Vector2 velocity = body->get_linear_velocity();
        if (velocity.x != 0.0 || velocity.y != 0.0) {
            roll_by(velocity * delta);
        }
    }
}

void Sprite3DBallVisual::draw(eng::DrawList& list) {
    if (!texture) {
        return;
    }
    const eng::MaterialRef saved = list.material();
    const eng::Color saved_custom = list.custom();
    if (material) {
        list.set_material(material);
    }
    list.set_custom(eng::Color(static_cast<float>(_rotation.x), static_cast<float>(_rotation.y),
                               static_cast<float>(_rotation.z), static_cast<float>(_rotation.w)));
    // A sphere is round whatever the map's proportions (a 2:1 map is common for a sphere).
    const double side = std::max(texture->width(), texture->height());
    const eng::Vector2 size{side, side};
    list.draw_texture_rect(texture, eng::Rect(size * -0.5, size));
    list.set_custom(saved_custom);
    list.set_material(saved);
}

}  // namespace game
