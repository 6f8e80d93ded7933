#pragma once

namespace eng {

/// One vertex as the backends receive it: screen position (design pixels), texture coordinate,
/// colour (may exceed 1: tint above 1 brightens) and whether the texture is sampled. Plain
/// shapes set `textured` 0 so they can share a batch with whatever texture is bound. `custom`
/// is four numbers a material's shader reads per draw (`v_custom`), such as a rolled ball's
/// orientation: unlike a uniform, it lets draws of one material with different values share a
/// call.
struct DrawVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float textured = 0.0f;
    float custom[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace eng
