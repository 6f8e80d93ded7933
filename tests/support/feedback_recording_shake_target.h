#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/screen_shake_target.h"

namespace test {

/// A screen-shake target that remembers what it was told, published as the shared target for
/// its lifetime (the one before it comes back afterwards).
class FeedbackRecordingShakeTarget : public eng::ScreenShakeTarget {
public:
    FeedbackRecordingShakeTarget() : _previous(eng::ScreenShakeTarget::shared()) {
        eng::ScreenShakeTarget::set_shared(this);
    }
    ~FeedbackRecordingShakeTarget() override { eng::ScreenShakeTarget::set_shared(_previous); }

    void set_screen_offset(eng::Vector2 offset) override { offsets.push_back(offset); }
    void set_post_material(eng::MaterialRef material) override {
        post = material;
        post_changes.push_back(std::move(material));
    }

    std::vector<eng::Vector2> offsets;
    eng::MaterialRef post;
    std::vector<eng::MaterialRef> post_changes;

private:
    eng::ScreenShakeTarget* _previous;
};

}  // namespace test
