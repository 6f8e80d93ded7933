/*
 * Shows one child page at a time under a row of equal-width tabs that the view draws and hit-tests
 * itself. `pages()` is rebuilt from the children on each call, and a tab index is a position in
 * that list; titles and disabled flags are keyed by this index, not by the page. A press is
 * matched through `get_tab_rect` and passed to `set_current_tab`, which stores the index and
 * requests a layout. `sort_children` then shows the chosen page and hides the rest.
 */
#include "engine/ui/tab_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input_event.h"
#include "engine/render/draw_list.h"
#include "engine/render/utf8.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"

namespace eng {

TabView::TabView(std::string name) : Container(std::move(name)) {
    set_pointer_filter(PointerFilter::STOP);
}

std::vector<Widget*> TabView::pages() const {
    std::vector<Widget*> out;
    for (const auto& child : get_children()) {
        auto* widget = dynamic_cast<Widget*>(child.get());
        if (widget != nullptr && !widget->is_pending_free() && !widget->is_top_level()) {
            out.push_back(widget);
        }
    }
    return out;
}

int TabView::get_tab_count() const {
    return static_cast<int>(pages().size());
}

int TabView::get_current_tab() const {
    const int count = get_tab_count();
    // `_current` is clamped on reading and left as stored: 3 with two pages reads as 1, and as 3
    // again once there are four.
    return count == 0 ? -1 : std::min(_current, count - 1);
}

Widget* TabView::get_tab_page(int index) const {
    const std::vector<Widget*> all = pages();
    return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}

void TabView::set_current_tab(int index) {
    if (index < 0 || index >= get_tab_count()) {
        return;
    }
    // Compared with the clamped index before `_current` is overwritten, so choosing the tab
    // already shown emits nothing.
    const bool changed = index != get_current_tab();
    _current = index;
    request_layout();
    request_redraw();
    if (changed) {
        tab_changed.emit(index);
    }
}

void TabView::set_tab_title(int index, std::string title) {
    _titles[index] = std::move(title);
    request_redraw();
}

std::string TabView::get_tab_title(int index) const {
    auto found = _titles.find(index);
    // A stored title wins even when it is empty; an index with no entry falls back to the page
    // name.
    if (found != _titles.end()) {
        return found->second;
    }
    const Widget* page = get_tab_page(index);
    return page != nullptr ? page->get_name() : std::string();
}

// Blocks pointer presses on the tab; `set_current_tab` can still select it.
void TabView::set_tab_disabled(int index, bool disabled) {
    _disabled[index] = disabled;
    request_redraw();
}

bool TabView::is_tab_disabled(int index) const {
    auto found = _disabled.find(index);
    return found != _disabled.end() && found->second;
}

void TabView::set_tabs_visible(bool visible) {
    _tabs_visible = visible;
    notify_min_size_changed();
    // Requested separately because the page area changes even when a larger explicit minimum size
    // hides the change in bar height.
    request_layout();
}

double TabView::bar_height() const {
    return _tabs_visible ? get_theme().tab_height : 0.0;
}

Rect TabView::get_tab_rect(int index) const {
    const int count = get_tab_count();
    if (!_tabs_visible || index < 0 || index >= count) {
        return {};
    }
    const double width = get_size().x / count;
    // Both edges are rounded so that neighbours share them: three tabs across 100 px get edges 0,
    // 33, 67 and 100, so widths 33, 34 and 33.
    return Rect(std::round(width * index), 0.0, std::round(width * (index + 1)) - std::round(width * index),
                bar_height());
}

Vector2 TabView::get_content_min_size() const {
    Vector2 largest;
    // Hidden pages count too, so switching tabs does not by itself change the minimum size.
    for (const Widget* page : pages()) {
        const Vector2 min = page->get_required_min_size();
        largest = Vector2(std::max(largest.x, min.x), std::max(largest.y, min.y));
    }
    return largest + get_theme().tab_panel.get_content_min_size() + Vector2(0.0, bar_height());
}

void TabView::sort_children() {
    const int current = get_current_tab();
    const double bar = bar_height();
    const Rect area =
        get_theme().tab_panel.content_rect(Rect(0.0, bar, get_size().x, std::max(0.0, get_size().y - bar)));
    const std::vector<Widget*> all = pages();
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->set_visible(static_cast<int>(i) == current);
        fit_child_in_rect(*all[i], area);
    }
}

void TabView::handle_pointer_input(const InputEvent& event) {
    Container::handle_pointer_input(event);
    if (!event.is_pointer_press()) {
        return;
    }
    for (int i = 0; i < get_tab_count(); ++i) {
        if (get_tab_rect(i).has_point(event.position)) {
            mark_input_handled();
            // A disabled tab still swallows the press.
            if (!is_tab_disabled(i)) {
                set_current_tab(i);
            }
            return;
        }
    }
}

void TabView::draw(DrawList& list) {
    const Theme& theme = get_theme();
    const double bar = bar_height();
    theme.tab_panel.draw(list, Rect(0.0, bar, get_size().x, std::max(0.0, get_size().y - bar)));
    if (!_tabs_visible) {
        return;
    }
    TextMetrics& metrics = theme.text_metrics();
    const int size = theme.default_font_size;
    Font* font = metrics.font(size, false);
    const int current = get_current_tab();
    for (int i = 0; i < get_tab_count(); ++i) {
        const Rect rect = get_tab_rect(i);
        const bool selected = i == current;
        (selected ? theme.tab_selected : theme.tab_unselected).draw(list, rect);
        const std::string title = get_tab_title(i);
        float width = 0.0f;
        for (char32_t cp : Utf8::decode(title)) {
            width += metrics.advance(size, false, cp);
        }
        const double x = rect.position.x + std::floor((rect.size.x - width) * 0.5);
        // The text is placed by its baseline: the top of the centred line plus the ascent.
        const double y = rect.position.y +
                         std::floor((rect.size.y - metrics.line_height(size, false)) * 0.5) +
                         metrics.ascent(size, false);
        Color color = selected ? theme.tab_font_selected_color : theme.tab_font_unselected_color;
        if (is_tab_disabled(i)) {
            color.a *= 0.5f;
        }
        list.draw_string(font, Vector2(x, y), title, color);
    }
}

}  // namespace eng
