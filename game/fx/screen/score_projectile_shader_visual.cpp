/*
 * Draws a projectile and its trail as one batch of instanced quads whose placement is left
 * entirely to a shader. The CPU side only feeds uniforms: configure sets the path, colours and
 * trail span and leaves the node hidden, set_flight_progress reveals it and moves it along, and
 * update_path can bend the curve in mid-flight. Shader and texture are shared between instances,
 * while each one owns its material, so their uniforms stay separate.
 */
#include "game/fx/screen/score_projectile_shader_visual.h"

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/render/draw_list.h"
#include "engine/render/shader.h"
#include "engine/render/texture_generator.h"

namespace game {

namespace {

const eng::ShaderRef& shared_shader() {
    // Kept once loaded; a miss is tried again so a content folder set later still counts.
    static eng::ShaderRef shader;
    if (shader == nullptr) {
        const std::string path = eng::Paths::content_path(ScoreProjectileShaderVisual::SHADER_PATH);
        if (eng::Files::exists(path + ".frag")) {
            shader = eng::Shader::load(path);
        }
    }
    return shader;
}

const eng::TextureRef& shared_texture() {
    static const eng::TextureRef texture = eng::TextureGenerator::solid(2, 2, eng::Color(1, 1, 1, 1));
    return texture;
}

}  // namespace

ScoreProjectileShaderVisual::ScoreProjectileShaderVisual() : eng::Node("ScoreProjectileShaderVisual") {
    _batch.set_instance_count(INSTANCE_COUNT);
    _batch.set_visible_count(INSTANCE_COUNT);
    _batch.set_quad_size(eng::Vector2(1.0, 1.0));
    // Each instance is told apart by its code alone; the program places every one of them.
    for (int i = 0; i < INSTANCE_COUNT; ++i) {
        _batch.set_instance_transform(i, eng::Transform());
        // The codes rise in equal steps from 0 for the first instance, and the cast to float keeps
        // the division from truncating.
        _batch.set_instance_custom_data(i, static_cast<float>(i) / LAST_INSTANCE_CODE, 0.0f, 0.0f, 0.0f);
    }
    // The material is created only here, so an instance built while the shader file is absent
    // stays without one and draws nothing, even if the shader loads later.
    if (const eng::ShaderRef& shader = shared_shader()) {
        _material = std::make_shared<eng::Material>(shader);
    }
    _texture = shared_texture();
    set_update_enabled(false);
    hide();
}

void ScoreProjectileShaderVisual::configure(eng::Vector2 source, eng::Vector2 control_a,
                                            eng::Vector2 control_b, eng::Vector2 target, eng::Color glow,
                                            eng::Color core) {
    if (_material != nullptr) {
        // The setting is read on every configure, so a change applies from the next flight; a
        // value of 1.7 is held to 1.0, and 0 becomes 0.02.
        const double span = std::clamp(
            eng::ProjectSettings::get_float("brimwold/performance/score_projectile_trail_span", 0.28), 0.02,
            1.0);
        _material->set_uniform("source_position", eng::Material::Uniform(source));
        _material->set_uniform("trail_span", span);
        _material->set_uniform("glow_color", eng::Material::Uniform(glow));
        _material->set_uniform("core_color", eng::Material::Uniform(core));
        _material->set_uniform("flight_progress", 0.0);
    }
    update_path(control_a, control_b, target);
    set_tint(eng::Color(1, 1, 1, 1));
    hide();
}

void ScoreProjectileShaderVisual::update_path(eng::Vector2 control_a, eng::Vector2 control_b,
                                              eng::Vector2 target) {
    if (_material == nullptr) {
        return;
    }
    _material->set_uniform("control_position_a", eng::Material::Uniform(control_a));
    _material->set_uniform("control_position_b", eng::Material::Uniform(control_b));
    _material->set_uniform("target_position", eng::Material::Uniform(target));
    request_redraw();
}

void ScoreProjectileShaderVisual::set_flight_progress(double progress) {
    // Configuring leaves the node hidden, so the first progress call is what makes it visible.
    // Progress outside 0 to 1 is clamped: 1.2 is sent as 1.0.
    show();
    if (_material != nullptr) {
        _material->set_uniform("flight_progress", std::clamp(progress, 0.0, 1.0));
    }
    request_redraw();
}

// Path and colours keep their old values here, so configure must run before the next flight.
void ScoreProjectileShaderVisual::prepare_for_pool() {
    hide();
    set_tint(eng::Color(1, 1, 1, 1));
    if (_material != nullptr) {
        _material->set_uniform("flight_progress", 0.0);
    }
}

void ScoreProjectileShaderVisual::draw(eng::DrawList& list) {
    if (_material == nullptr) {
        return;
    }
    list.set_material(_material);
    list.set_blend_mode(eng::BlendMode::ADD);
    list.draw_instances(_batch, _texture);
    // Resets to no material and normal blending rather than to the list's earlier state.
    list.set_material(nullptr);
    list.set_blend_mode(eng::BlendMode::NORMAL);
}

}  // namespace game
