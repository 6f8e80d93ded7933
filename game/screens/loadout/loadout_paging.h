#pragma once

#include <string>

namespace game {

/// The page arithmetic of one paged grid of the loadout panels (the ball and relic reserves, the
/// peg tray): how many pages a count of items makes, which index range the current page shows,
/// and whether the pager can step. A plain value owned by its panel; the page index survives
/// every change of the count and is only clamped when the count shrinks.
class LoadoutPaging {
public:
    /// `page_size` below 1 is taken as 1.
    explicit LoadoutPaging(int page_size);

    int page_size() const { return _page_size; }
    /// From 0.
    int page() const { return _page; }
    /// At least 1: no items still make one empty page.
    int page_count() const { return _page_count; }
    int item_count() const { return _item_count; }

    /// Recomputes the page count for `item_count` items (negative counts as 0) and clamps the
    /// page into range, so a page that no longer exists shows the last one.
    void set_item_count(int item_count);
    /// First list index of the current page.
    int page_start() const;
    /// One past the last list index of the current page for `item_count` items.
    int page_end(int item_count) const;

    /// The pager is shown from two pages on.
    bool is_pager_visible() const { return _page_count >= 2; }
    bool can_go_previous() const { return _page > 0; }
    bool can_go_next() const { return _page < _page_count - 1; }
    /// One page back; false (nothing changed) on the first page.
    bool go_previous();
    /// One page on; false (nothing changed) on the last page.
    bool go_next();
    /// "current / count" with the page counted from 1, e.g. "1 / 2". Never translated.
    std::string label_text() const;

private:
    int _page_size = 1;
    int _page = 0;
    int _page_count = 1;
    int _item_count = 0;
};

}  // namespace game
