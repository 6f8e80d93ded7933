#pragma once

#include <string>

#include "engine/ui/container.h"

namespace eng {

/// Lines its children up along one axis with a gap, giving spare room to EXPAND children by
/// their stretch ratios (or aligning the row when none expands). Base of VBox and HBox.
class BoxContainer : public Container {
public:
    enum class Alignment { BEGIN, CENTER, END };

    BoxContainer(bool vertical, std::string name);

    bool is_vertical() const { return _vertical; }
    /// Gap between children; negative uses the theme's `box_separation`.
    void set_separation(double separation);
    double get_separation() const;
    void set_alignment(Alignment alignment);
    Alignment get_alignment() const { return _alignment; }

    Vector2 get_content_min_size() const override;

protected:
    void sort_children() override;

private:
    bool _vertical;
    double _separation = -1.0;
    Alignment _alignment = Alignment::BEGIN;
};

}  // namespace eng
