#pragma once

#include <string>

#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace eng {

/// Shows a texture in its rect: stretched, scaled to fit or cover keeping its aspect, or at its
/// own size centred. Its minimum size is the texture's size unless it may shrink.
class ImageView : public Widget {
public:
    enum class StretchMode { SCALE, KEEP_CENTERED, KEEP_ASPECT_CENTERED, KEEP_ASPECT_COVERED };

    explicit ImageView(std::string name = "ImageView", TextureRef texture = nullptr);

    void set_texture(TextureRef texture);
    const TextureRef& get_texture() const { return _texture; }
    void set_stretch_mode(StretchMode mode);
    StretchMode get_stretch_mode() const { return _stretch; }
    /// When set (the default), the minimum size ignores the texture.
    void set_shrinkable(bool shrinkable);
    void set_flip_h(bool flip);
    void set_tint_color(Color color);
    /// Where the texture lands in local space, and which part of it.
    void get_draw_rects(Rect& target, Rect& source) const;

    Vector2 get_content_min_size() const override;
    void draw(DrawList& list) override;

private:
    TextureRef _texture;
    StretchMode _stretch = StretchMode::KEEP_ASPECT_CENTERED;
    bool _shrinkable = true;
    bool _flip_h = false;
    Color _tint;
};

}  // namespace eng
