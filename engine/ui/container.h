#pragma once

#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace eng {

/// A widget that places its widget children itself (their anchors are ignored) and whose
/// minimum size follows theirs. Subclasses implement `sort_children` and `get_content_min_size`.
class Container : public Widget {
public:
    /// Containers only arrange: by default they let pointer events they do not use pass on.
    explicit Container(std::string name = "Container") : Widget(std::move(name)) {
        set_pointer_filter(PointerFilter::PASS);
    }

    /// Lays the children out again now (re-entrant calls are folded into one more pass).
    void request_layout();
    /// Signal-like hook for screens: emitted after every layout pass.
    Signal<> sort_finished;

    /// Places `child` inside `rect` according to its size flags: FILL takes the whole extent,
    /// otherwise the child keeps its minimum size at the start, centre or end.
    static void fit_child_in_rect(Widget& child, const Rect& rect);
    /// Places `child` at exactly `rect` (grown to its minimum size).
    static void place_child(Widget& child, const Rect& rect) { child.place(rect); }

    /// Once per frame: lays out again when children were reordered since the last layout
    /// (moving a child tells the container nothing). Subclasses overriding it call this too.
    void update(double delta) override;

protected:
    virtual void sort_children() = 0;
    /// The visible widget children a layout considers, in tree order.
    std::vector<Widget*> layout_children() const;

private:
    std::vector<const Node*> _sorted_children;
    bool _sorting = false;
    bool _sort_again = false;
};

}  // namespace eng
