#pragma once

#include "engine/render/render_backend.h"
#include "engine/render/screen_shake_target.h"

namespace test {

/// The screen-shake target a render test publishes over its own backend, standing in for the
/// frame presenter that does the same in the game (withdrawn again on destruction).
class FeedbackBackendShakeTarget : public eng::ScreenShakeTarget {
public:
    explicit FeedbackBackendShakeTarget(eng::RenderBackend& backend) : _backend(backend) {
        eng::ScreenShakeTarget::set_shared(this);
    }
    ~FeedbackBackendShakeTarget() override {
        if (eng::ScreenShakeTarget::shared() == this) {
            eng::ScreenShakeTarget::set_shared(nullptr);
        }
        _backend.set_post_material(nullptr);
        _backend.set_screen_offset(eng::Vector2());
    }

    void set_screen_offset(eng::Vector2 offset) override { _backend.set_screen_offset(offset); }
    void set_post_material(eng::MaterialRef material) override {
        _backend.set_post_material(std::move(material));
    }

private:
    eng::RenderBackend& _backend;
};

}  // namespace test
