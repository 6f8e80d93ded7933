#pragma once

#include <string>

#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace eng {

/// A texture drawn as a nine-patch over the rect: corners keep their size, edges stretch along
/// one axis, the centre along both (or is left out). Minimum size is the sum of the margins.
class NinePatch : public Widget {
public:
    explicit NinePatch(std::string name = "NinePatch", TextureRef texture = nullptr);

    void set_texture(TextureRef texture);
    const TextureRef& get_texture() const { return _texture; }
    /// The part of the texture to use (texture pixels); an empty region uses all of it.
    void set_region(const Rect& region);
    void set_patch_margin(Side side, double margin);
    double get_patch_margin(Side side) const { return _margins[static_cast<int>(side)]; }
    void set_draw_center(bool draw_center);

    Vector2 get_content_min_size() const override;
    void draw(DrawList& list) override;

private:
    TextureRef _texture;
    Rect _region;
    double _margins[4] = {0.0, 0.0, 0.0, 0.0};
    bool _draw_center = true;
};

}  // namespace eng
