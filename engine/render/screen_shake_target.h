#pragma once

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace eng {

/// Where a full-screen shake lands: whatever composites the finished picture (the GL frame
/// presenter in a window, a test's recorder). The game reaches it through `shared()` without
/// knowing about SDL or GL; with no target published (headless logic runs) a shake moves nothing.
///
/// The presenter publishes itself when it starts and withdraws when it shuts down; the target is
/// not owned by anyone who reads it. Main thread only.
class ScreenShakeTarget {
public:
    virtual ~ScreenShakeTarget() = default;

    /// Moves the whole finished picture by `offset` design pixels; (0, 0) puts it back.
    virtual void set_screen_offset(Vector2 offset) = 0;
    /// Draws the finished picture through `material` (its fragment stage reads `v_uv` and
    /// `u_texture`); null turns the post effect off.
    virtual void set_post_material(MaterialRef material) = 0;

    /// The published target, or null.
    static ScreenShakeTarget* shared();
    /// Publishes `target` (null withdraws it). Not owned.
    static void set_shared(ScreenShakeTarget* target);
};

}  // namespace eng
