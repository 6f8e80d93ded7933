#pragma once

#include <optional>
#include <string>

#include "engine/ui/box_style.h"
#include "engine/ui/container.h"

namespace eng {

/// Draws a BoxStyle behind its children and places them inside the style's content margins.
class Panel : public Container {
public:
    /// A panel is a surface: presses on it do not reach what lies beneath.
    explicit Panel(std::string name = "Panel") : Container(std::move(name)) {
        set_pointer_filter(PointerFilter::STOP);
    }

    /// Overrides the theme's panel style.
    void set_style(const BoxStyle& style);
    void clear_style();
    const BoxStyle& get_style() const;

    Vector2 get_content_min_size() const override;
    void draw(DrawList& list) override;

protected:
    void sort_children() override;

private:
    std::optional<BoxStyle> _style;
};

}  // namespace eng
