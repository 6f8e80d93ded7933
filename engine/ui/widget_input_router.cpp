/*
 * Turns a stage's pointer events into calls on widgets. A press picks the topmost widget, captures
 * the pointer for it and notes the scroll views around it; motion goes to the capturing widget
 * until one of those views takes the drag over; a release ends both. Captures, hover and scroll
 * candidates are kept as object ids, not pointers, because a handler may free widgets, and the id
 * of a freed one resolves to null.
 */
#include "engine/ui/widget_input_router.h"

#include <algorithm>

#include "engine/core/input_event.h"
#include "engine/scene/layer.h"
#include "engine/scene/stage.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"

namespace eng {

namespace {

// Shared by all routers and written only for the mouse pointer, so touches leave it unchanged.
Vector2 g_mouse_position;

/// True when no clipping ancestor cuts `global` away from `widget`.
bool inside_clips(const Widget& widget, Vector2 global) {
    // Starts at the parent: a widget's own clip flag cuts its children, not itself.
    for (const Node* n = widget.get_parent(); n != nullptr; n = n->get_parent()) {
        const auto* parent = dynamic_cast<const Widget*>(n);
        if (parent != nullptr && parent->is_clipping_children() &&
            !parent->has_point(parent->to_local(global))) {
            return false;
        }
        // Clips below a layer, and the layer's own, count; clips further up do not reach through
        // it.
        if (n->is_layer()) {
            break;
        }
    }
    return true;
}

}  // namespace

// The stage keeps a callback holding this router's address. The stage must outlive the router,
// whose destructor calls into it to remove the callback.
WidgetInputRouter::WidgetInputRouter(Stage& stage) : _stage(&stage) {
    stage.set_widget_router([this](InputEvent& event) { return route(event); });
}

WidgetInputRouter::~WidgetInputRouter() {
    _stage->set_widget_router(nullptr);
}

Vector2 WidgetInputRouter::get_pointer_position() {
    return g_mouse_position;
}

Widget* WidgetInputRouter::get_captured(int pointer) const {
    auto found = _captured.find(pointer);
    // Null both for a pointer without a press and for one whose widget has been freed since.
    return found == _captured.end() ? nullptr : object_cast<Widget>(found->second);
}

Widget* WidgetInputRouter::get_hovered() const {
    return object_cast<Widget>(_hovered);
}

Widget* WidgetInputRouter::pick(Vector2 global_position) {
    struct Candidate {
        Widget* widget;
        int layer;
        int z;
        size_t order;
    };
    std::vector<Candidate> candidates;
    const std::vector<ObjectId>& order = _stage->tree_order();
    for (size_t i = 0; i < order.size(); ++i) {
        auto* widget = object_cast<Widget>(order[i]);
        if (widget == nullptr || !widget->is_in_stage() ||
            widget->get_pointer_filter() == PointerFilter::IGNORE) {
            continue;
        }
        candidates.push_back({widget, Layer::layer_of(*widget), widget->get_effective_z_index(), i});
    }
    // Topmost first: what draws last is hit first.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.layer != b.layer) {
            return a.layer > b.layer;
        }
        // With equal layer and z-index the later widget in tree order wins: of entries 5 and 9, 9
        // is tested first.
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.order > b.order;
    });
    for (const Candidate& c : candidates) {
        // Checked here rather than while collecting, so it runs only for candidates reached before
        // a hit.
        if (!c.widget->is_visible_on_stage()) {
            continue;
        }
        if (c.widget->has_point(c.widget->to_local(global_position)) &&
            inside_clips(*c.widget, global_position)) {
            // Scroll bars draw above their view's content, so they are hit before it.
            for (ScrollView* view = ScrollView::nearest_ancestor(c.widget); view != nullptr;
                 view = ScrollView::nearest_ancestor(view)) {
                const Vector2 local = view->to_local(global_position);
                if (view->get_bar_rect(true).has_point(local) || view->get_bar_rect(false).has_point(local)) {
                    return view;
                }
            }
            return c.widget;
        }
    }
    return nullptr;
}

// Returns true both when a handler accepts the event and when a STOP widget ends the bubbling.
// Only acceptance fills `accepted_by`, and route needs that difference to decide on a scroll
// takeover.
bool WidgetInputRouter::deliver(Widget* target, const InputEvent& event, Widget** accepted_by) {
    if (accepted_by != nullptr) {
        *accepted_by = nullptr;
    }
    ObjectId current = target != nullptr ? target->id() : ObjectId();
    while (auto* widget = object_cast<Widget>(current)) {
        // Read before the handler runs: if the handler frees or moves the widget, the event still
        // bubbles to the parent it had.
        Widget* parent = widget->get_parent_widget();
        const ObjectId parent_id = parent != nullptr ? parent->id() : ObjectId();
        const PointerFilter filter = widget->get_pointer_filter();
        // The target gets the event even with an IGNORE filter, which can happen when the filter
        // changes after the press was captured.
        if (filter != PointerFilter::IGNORE || widget == target) {
            InputEvent local = event;
            // Converted from the screen position in `event` at each level, as a child's local
            // value would be wrong for its parent.
            local.position = widget->to_local(event.position);
            widget->handle_pointer_input(local);
            // The handler may have freed the widget; look it up again.
            Widget* alive = object_cast<Widget>(current);
            // Taking the flag also clears it, so this acceptance cannot carry over to the next
            // event.
            if (alive != nullptr && alive->take_event_accepted()) {
                if (accepted_by != nullptr) {
                    *accepted_by = alive;
                }
                return true;
            }
            if (filter == PointerFilter::STOP) {
                return true;
            }
        }
        current = parent_id;
    }
    return false;
}

void WidgetInputRouter::set_hovered(Widget* widget) {
    Widget* previous = get_hovered();
    if (previous == widget) {
        return;
    }
    // Stored before the callbacks, so get_hovered already gives the new widget inside
    // on_mouse_exited.
    _hovered = widget != nullptr ? widget->id() : ObjectId();
    if (previous != nullptr) {
        previous->set_hovered(false);
        previous->on_mouse_exited();
    }
    // The exit callback may have freed the new widget or changed the hover again; the enter call
    // is then skipped.
    if (widget != nullptr && object_cast<Widget>(_hovered) == widget) {
        widget->set_hovered(true);
        widget->on_mouse_entered();
    }
}

void WidgetInputRouter::release_scroll_views(int pointer) {
    auto found = _scroll_candidates.find(pointer);
    if (found == _scroll_candidates.end()) {
        return;
    }
    for (ObjectId id : found->second) {
        if (auto* view = object_cast<ScrollView>(id)) {
            view->release_pointer(pointer);
        }
    }
    _scroll_candidates.erase(found);
}

bool WidgetInputRouter::route(InputEvent& event) {
    if (!event.is_pointer()) {
        return false;
    }
    const int pointer = event.index;
    if (pointer == MOUSE_POINTER_INDEX) {
        g_mouse_position = event.position;
    }

    if (event.is_pointer_press()) {
        Widget* target = pick(event.position);
        if (target == nullptr) {
            return false;
        }
        // A second press on this index without a release in between must not leave the earlier
        // press's views tracking it.
        release_scroll_views(pointer);
        _captured[pointer] = target->id();
        std::vector<ObjectId> views;
        auto* own = dynamic_cast<ScrollView*>(target);
        for (ScrollView* view = own != nullptr ? own : ScrollView::nearest_ancestor(target); view != nullptr;
             view = ScrollView::nearest_ancestor(view)) {
            if (view->is_drag_scroll_enabled()) {
                view->track_press(pointer, event.position);
                views.push_back(view->id());
            }
        }
        _scroll_candidates[pointer] = std::move(views);
        return deliver(target, event);
    }

    if (event.is_pointer_motion()) {
        if (Widget* captured = get_captured(pointer)) {
            Widget* accepted_by = nullptr;
            bool handled = deliver(captured, event, &accepted_by);
            captured = get_captured(pointer);
            auto found = _scroll_candidates.find(pointer);
            // Only the capturing widget's own acceptance holds off a takeover. Acceptance by a
            // parent, or a STOP that leaves `accepted_by` null, does not.
            if (captured != nullptr && accepted_by != captured && found != _scroll_candidates.end()) {
                // Copied because the calls below run widget code that could change the map.
                const std::vector<ObjectId> views = found->second;
                for (ObjectId id : views) {
                    auto* view = object_cast<ScrollView>(id);
                    if (view == nullptr || !view->wants_takeover(pointer, event.position)) {
                        continue;
                    }
                    // They are equal when the view took over earlier or was itself pressed; there
                    // is no other widget's press to cancel then.
                    if (view != captured) {
                        // The drag is a scroll: the press underneath must not act on its release.
                        captured->on_pointer_cancelled(pointer);
                        _captured[pointer] = view->id();
                    }
                    handled = deliver(view, event) || handled;
                    break;
                }
            }
            return handled;
        }
        // A captured mouse has returned above, so hover stays as it was during a drag. Touch
        // motion without a capture reaches no widget.
        if (event.type == InputEventType::MOUSE_MOTION) {
            Widget* under = pick(event.position);
            set_hovered(under);
            return under != nullptr && deliver(under, event);
        }
        return false;
    }

    if (event.is_pointer_release()) {
        Widget* captured = get_captured(pointer);
        // Erased before delivery, so the handler already sees the pointer as free.
        _captured.erase(pointer);
        bool handled = false;
        if (captured != nullptr) {
            handled = deliver(captured, event);
        } else if (Widget* under = pick(event.position)) {
            handled = deliver(under, event);
        }
        // Done after delivery, so the views still track the press while the release is handled.
        release_scroll_views(pointer);
        return handled;
    }

    // Wheel and the other mouse buttons go to what is under the pointer.
    Widget* under = pick(event.position);
    return under != nullptr && deliver(under, event);
}

}  // namespace eng
