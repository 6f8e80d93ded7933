#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace eng {
class Label;
class Panel;
}  // namespace eng

namespace game {

/// The place an item is dropped on to sell it. The edit screen shows it in Done's place while
/// an item is dragged, tints it warm while the pointer is over it, and asks it whether a drop
/// position lies inside; the drag controller reads its rectangle for `finish_sell_drag`.
/// Owned by the edit screen's bottom slot.
class SellDropZone : public eng::Widget {
public:
    static constexpr eng::Color PLAIN_TINT{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr eng::Color HOVER_TINT{1.0f, 0.85f, 0.55f, 1.0f};

    SellDropZone();

    /// The big "SELL" caption and the line under it, already translated by the caller.
    void set_texts(const std::string& title, const std::string& hint);
    /// Warm tint while true, plain otherwise.
    void set_hovered_tint(bool hovered);
    bool is_hover_tinted() const { return _hover; }
    /// `point` in screen coordinates.
    bool contains_global_point(eng::Vector2 point) const;

    eng::Label* title_label() const { return _title; }
    eng::Label* hint_label() const { return _hint; }

private:
    eng::Panel* _panel = nullptr;
    eng::Label* _title = nullptr;
    eng::Label* _hint = nullptr;
    bool _hover = false;
};

}  // namespace game
