/*
 * Keeps a zero-based page index within a page count derived from the item count, and turns it into
 * index ranges and label text.
 */
#include "game/screens/loadout/loadout_paging.h"

#include <algorithm>

#include <fmt/format.h>

namespace game {

// set_item_count divides by the page size, so it must never be 0.
LoadoutPaging::LoadoutPaging(int page_size) : _page_size(std::max(1, page_size)) {}

void LoadoutPaging::set_item_count(int item_count) {
    _item_count = std::max(0, item_count);
    // Division rounded up: with 6 a page, 13 items give 18 / 6 = 3 pages and 12 give 17 / 6 = 2.
    // No items give 0, raised to 1, which also keeps the upper bound of the clamp below from going
    // negative.
    _page_count = std::max(1, (_item_count + _page_size - 1) / _page_size);
    _page = std::clamp(_page, 0, _page_count - 1);
}

int LoadoutPaging::page_start() const {
    return _page * _page_size;
}

int LoadoutPaging::page_end(int item_count) const {
    // With 6 a page on page 2, 13 items give the range 12 to 13. A count of 5 would end before the
    // start, so the end is raised to 12 and the range is empty, not reversed.
    return std::max(page_start(), std::min(page_start() + _page_size, std::max(0, item_count)));
}

bool LoadoutPaging::go_previous() {
    if (!can_go_previous()) {
        return false;
    }
    --_page;
    return true;
}

bool LoadoutPaging::go_next() {
    if (!can_go_next()) {
        return false;
    }
    ++_page;
    return true;
}

std::string LoadoutPaging::label_text() const {
    return fmt::format("{} / {}", _page + 1, _page_count);
}

}  // namespace game
