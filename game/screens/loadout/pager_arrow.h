#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace game {

/// The arrow glyph of a loadout pager button: a chevron drawn as a line, pointing left or right,
/// whose colour tells whether its button can be pressed. Owned by its button; lets the pointer
/// through so the button takes every press.
class PagerArrow : public eng::Widget {
public:
    static constexpr double LINE_WIDTH = 5.0;

    explicit PagerArrow(bool points_left, std::string name = "PagerArrow");

    void set_color(eng::Color color);
    eng::Color get_color() const { return _color; }
    bool points_left() const { return _points_left; }

    void draw(eng::DrawList& list) override;

private:
    bool _points_left = false;
    eng::Color _color{0.18f, 0.10f, 0.02f, 1.0f};
};

}  // namespace game
