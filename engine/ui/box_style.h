#pragma once

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace eng {

class DrawList;

/// A flat box look for panels, buttons and bars: fill (can be off), border per side, radius per
/// corner, inner content margins and a soft drop shadow. A value type; widgets copy it.
/// Corners are in the order top-left, top-right, bottom-right, bottom-left.
class BoxStyle {
public:
    enum Corner { TOP_LEFT = 0, TOP_RIGHT = 1, BOTTOM_RIGHT = 2, BOTTOM_LEFT = 3 };

    Color bg_color{0.6f, 0.6f, 0.6f, 1.0f};
    bool draw_center = true;
    Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
    /// Indexed by Side.
    double border_width[4] = {0.0, 0.0, 0.0, 0.0};
    /// Indexed by Corner.
    double corner_radius[4] = {0.0, 0.0, 0.0, 0.0};
    /// Arc segments per rounded corner.
    int corner_detail = 8;
    /// Indexed by Side; a negative margin uses that side's border width.
    double content_margin[4] = {-1.0, -1.0, -1.0, -1.0};
    Color shadow_color{0.0f, 0.0f, 0.0f, 0.6f};
    /// Pixels over which the shadow fades out; 0 draws none.
    double shadow_size = 0.0;
    Vector2 shadow_offset;

    static BoxStyle filled(Color color, double radius = 0.0);

    void set_border_width_all(double width);
    void set_corner_radius_all(double radius);
    void set_content_margin_all(double margin);
    void set_content_margins(double left, double top, double right, double bottom);

    /// The margin between the box's edge and its content on `side`.
    double get_margin(Side side) const;
    /// Left + right and top + bottom margins.
    Vector2 get_content_min_size() const;
    /// `rect` shrunk by the content margins.
    Rect content_rect(const Rect& rect) const;

    /// Records the box over `rect` (local space): shadow, fill, then border.
    void draw(DrawList& list, const Rect& rect) const;
};

}  // namespace eng
