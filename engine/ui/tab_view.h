#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ui/container.h"

namespace eng {

/// Pages with a row of tabs above them: every widget child is a page, only the current one is
/// shown, and a press on a tab shows its page. Tab titles default to the page names.
class TabView : public Container {
public:
    explicit TabView(std::string name = "TabView");

    int get_tab_count() const;
    /// -1 while there are no pages.
    int get_current_tab() const;
    /// Out-of-range indices are ignored; emits `tab_changed` when the tab changes.
    void set_current_tab(int index);
    Widget* get_tab_page(int index) const;
    void set_tab_title(int index, std::string title);
    std::string get_tab_title(int index) const;
    void set_tab_disabled(int index, bool disabled);
    bool is_tab_disabled(int index) const;
    void set_tabs_visible(bool visible);
    /// The tab's button area in local space.
    Rect get_tab_rect(int index) const;

    Signal<int> tab_changed;

    Vector2 get_content_min_size() const override;
    void handle_pointer_input(const InputEvent& event) override;
    void draw(DrawList& list) override;

protected:
    void sort_children() override;

private:
    std::vector<Widget*> pages() const;
    double bar_height() const;

    int _current = 0;
    bool _tabs_visible = true;
    std::map<int, std::string> _titles;
    std::map<int, bool> _disabled;
};

}  // namespace eng
