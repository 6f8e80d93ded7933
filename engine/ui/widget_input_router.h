#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"

namespace eng {

class Node;
class Stage;
class Widget;
struct InputEvent;

/// Delivers pointer events to widgets. Installed on a Stage as its widget pass (after the
/// pre-widget `input` pass, which may consume an event first). Picks the topmost widget under
/// the pointer in reverse draw order (layer, then z-index, then tree order), skipping IGNORE
/// widgets and points clipped away by an ancestor; the event then bubbles to parent widgets
/// until one accepts it or a STOP widget is reached. A press captures its pointer (each touch
/// index, and the mouse as index -1): that pointer's motion and release go to the capturing
/// widget wherever they happen. While a press is captured inside a ScrollView (or by the view
/// itself), a drag past the view's dead zone hands the pointer to the view and cancels the press
/// - unless the capturing widget accepted that motion: a widget that makes its own drag
/// decision (a draggable token) keeps the pointer for as long as it accepts the motions.
/// Owned by the app (or a test) next to the stage; uninstalls itself when destroyed.
class WidgetInputRouter {
public:
    explicit WidgetInputRouter(Stage& stage);
    ~WidgetInputRouter();
    WidgetInputRouter(const WidgetInputRouter&) = delete;
    WidgetInputRouter& operator=(const WidgetInputRouter&) = delete;

    /// One event from the stage; true when a widget consumed it.
    bool route(InputEvent& event);
    /// The widget a press at `global_position` would reach first, or null.
    Widget* pick(Vector2 global_position);
    /// The widget holding `pointer`'s press, or null.
    Widget* get_captured(int pointer) const;
    Widget* get_hovered() const;

    /// The last mouse position seen by any router, in design space.
    static Vector2 get_pointer_position();

private:
    /// Bubbles `event` up from `target`; `accepted_by` (when given) receives the widget that
    /// accepted it, or null.
    bool deliver(Widget* target, const InputEvent& event, Widget** accepted_by = nullptr);
    void set_hovered(Widget* widget);
    void release_scroll_views(int pointer);

    Stage* _stage;
    std::unordered_map<int, ObjectId> _captured;
    /// Scroll views above a captured press, nearest first, that may take the drag over.
    std::unordered_map<int, std::vector<ObjectId>> _scroll_candidates;
    ObjectId _hovered;
};

}  // namespace eng
