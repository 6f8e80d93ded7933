/*
 * Draws one texture inside the widget's rect. draw() gets a target in local space and a source in
 * texture pixels from get_draw_rects(), where the stretch mode sets both, then mirrors the source
 * if flipped and passes them on with the tint. Changes of look only ask for a redraw, while the
 * texture and the shrinkable flag also affect the minimum size.
 */
#include "engine/ui/image_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"

namespace eng {

ImageView::ImageView(std::string name, TextureRef texture)
    : Widget(std::move(name)), _texture(std::move(texture)) {
    set_pointer_filter(PointerFilter::IGNORE);
}

void ImageView::set_texture(TextureRef texture) {
    _texture = std::move(texture);
    notify_min_size_changed();
    request_redraw();
}

void ImageView::set_stretch_mode(StretchMode mode) {
    _stretch = mode;
    request_redraw();
}

void ImageView::set_shrinkable(bool shrinkable) {
    _shrinkable = shrinkable;
    notify_min_size_changed();
}

void ImageView::set_flip_h(bool flip) {
    _flip_h = flip;
    request_redraw();
}

void ImageView::set_tint_color(Color color) {
    _tint = color;
    request_redraw();
}

Vector2 ImageView::get_content_min_size() const {
    return _texture && !_shrinkable ? _texture->size() : Vector2();
}

void ImageView::get_draw_rects(Rect& target, Rect& source) const {
    const Vector2 size = get_size();
    const Vector2 tex = _texture ? _texture->size() : Vector2();
    source = Rect(Vector2(), tex);
    target = Rect(Vector2(), size);
    // Both rects already hold their full-size defaults, and returning here keeps the divisions
    // below away from zero.
    if (tex.x <= 0.0 || tex.y <= 0.0 || size.x <= 0.0 || size.y <= 0.0) {
        return;
    }
    switch (_stretch) {
        case StretchMode::SCALE:
            break;
        case StretchMode::KEEP_CENTERED:
            target = Rect(((size - tex) * 0.5).x, ((size - tex) * 0.5).y, tex.x, tex.y);
            break;
        case StretchMode::KEEP_ASPECT_CENTERED: {
            // The smaller ratio keeps the whole texture visible: 200x100 in a 100x100 rect scales
            // by 0.5 to 100x50, placed at (0, 25).
            const double scale = std::min(size.x / tex.x, size.y / tex.y);
            const Vector2 drawn = tex * scale;
            target = Rect((size - drawn) * 0.5, drawn);
            break;
        }
        case StretchMode::KEEP_ASPECT_COVERED: {
            // Fill the rect and crop the texture's overflow evenly.
            const double scale = std::max(size.x / tex.x, size.y / tex.y);
            // Dividing by the scale gives the shown part in texture pixels: 200x100 in a 100x100
            // rect has scale 1, so the middle 100x100 is taken from x = 50.
            const Vector2 visible = size / scale;
            source = Rect((tex - visible) * 0.5, visible);
            break;
        }
    }
}

void ImageView::draw(DrawList& list) {
    if (!_texture) {
        return;
    }
    Rect target;
    Rect source;
    get_draw_rects(target, source);
    if (_flip_h) {
        // A negative source width mirrors the region.
        source = Rect(source.position.x + source.size.x, source.position.y, -source.size.x, source.size.y);
    }
    list.draw_texture_region(_texture, target, source, _tint);
}

}  // namespace eng
