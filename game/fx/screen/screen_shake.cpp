/*
 * Runs a timed random shake of the whole picture. `shake` sets the countdown and turns updates on;
 * each update writes a fresh offset that shrinks as time runs out, and the last one goes through
 * `stop`, which zeroes the offset and takes the post material back. With a loaded shader the
 * offset travels as a uniform, otherwise as the target's own screen offset.
 */
#include "game/fx/screen/screen_shake.h"

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/rng.h"
#include "engine/render/program_warmup.h"
#include "engine/render/screen_shake_target.h"
#include "engine/render/shader.h"
#include "engine/scene/stage.h"

namespace game {

ScreenShake::ScreenShake() : eng::Node("ScreenShake") {
    hide();
    set_update_enabled(false);
}

void ScreenShake::on_ready() {
    if (_material == nullptr) {
        const std::string path = eng::Paths::content_path(SHADER_PATH);
        if (eng::Files::exists(path + ".frag")) {
            if (auto shader = eng::Shader::load(path)) {
                // Built with the screen, not at the first shake in the middle of play.
                eng::ProgramWarmup::request(shader, eng::ProgramWarmup::Kind::POST);
                _material = std::make_shared<eng::Material>(shader);
            }
        }
    }
    // A shake started before the node was ready has its time left already set, so it goes on from
    // here.
    set_update_enabled(_remaining > 0.0);
}

void ScreenShake::on_exit_tree() {
    // The zero goes first because a write on a visible node can hand the material to the target;
    // in the other order it could stay attached after the node has left.
    _write_offset(eng::Vector2());
    _release_target();
}

eng::ScreenShakeTarget* ScreenShake::_current_target() const {
    return _target != nullptr ? _target : eng::ScreenShakeTarget::shared();
}

void ScreenShake::_release_target() {
    if (_post_holder != nullptr) {
        // Only a target that still stands is told; a presenter that shut down withdrew itself.
        if (_post_holder == _current_target()) {
            _post_holder->set_post_material(nullptr);
        }
        _post_holder = nullptr;
    }
}

void ScreenShake::shake(double custom_amplitude, double custom_duration) {
    // Only negative values fall back to the settings: a duration of 0 is taken as given and ends
    // at the next update.
    _active_amplitude = custom_amplitude < 0.0 ? amplitude : custom_amplitude;
    _active_duration = custom_duration < 0.0 ? duration : custom_duration;
    _remaining = _active_duration;
    show();
    set_update_enabled(true);
}

void ScreenShake::stop() {
    _remaining = 0.0;
    _active_amplitude = 0.0;
    _active_duration = 0.0;
    _write_offset(eng::Vector2());
    _release_target();
    hide();
    set_update_enabled(false);
}

void ScreenShake::update(double delta) {
    _remaining -= delta;
    if (_remaining <= 0.0 || _active_duration <= 0.0) {
        stop();
        return;
    }
    eng::Rng& rng = eng::Rng::global();
    // With the default 3 px and 0.1 s, 0.075 s left gives 0.75, so each axis stays within 2.25 px
    // of rest.
    const double falloff = _remaining / _active_duration;
    _write_offset(eng::Vector2(rng.randf_range(-1.0, 1.0), rng.randf_range(-1.0, 1.0)) * _active_amplitude *
                  falloff);
}

void ScreenShake::_write_offset(eng::Vector2 offset) {
    _offset = offset;
    eng::ScreenShakeTarget* target = _current_target();
    const bool shader_ready = _material != nullptr && _material->shader() != nullptr;
    // The plain offset is sent at every write, but the material is handed over once per target;
    // later writes reach it through its uniforms.
    if (target != nullptr) {
        if (!shader_ready) {
            target->set_screen_offset(offset);
        } else if (is_visible() && _post_holder != target) {
            // The shader moves the picture; the composite offset stays at rest so it is not
            // moved twice.
            _release_target();
            target->set_post_material(_material);
            target->set_screen_offset(eng::Vector2());
            _post_holder = target;
        }
    }
    if (_material == nullptr) {
        return;
    }
    _material->set_uniform("shake_offset_px", eng::Material::Uniform(offset));
    const eng::Vector2 viewport =
        get_stage() != nullptr ? get_stage()->get_visible_size() : eng::Vector2(720, 1280);
    _material->set_uniform("viewport_size", eng::Material::Uniform(viewport));
}

}  // namespace game
