/*
 * Tests the page arithmetic on its own, without widgets: an item count and a page size give the
 * page count, the label, the range of items shown and whether a pager is needed. The current page
 * is kept between calls and pulled back when the item count shrinks.
 */
#include "game/screens/loadout/loadout_paging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::LoadoutPaging;

TEST(LoadoutPaging, PagesLabelsAndPagerForTheThreePageSizes) {
    struct Case {
        int page_size;
        int items;
        int pages;
        bool pager;
        std::string label;
    };
    // Covers both sides of a full page. 73 items at 36 a page fill two pages and leave one item,
    // so three pages; zero and negative counts still give one.
    const std::vector<Case> cases = {
        {24, 0, 1, false, "1 / 1"},  {24, 24, 1, false, "1 / 1"}, {24, 25, 2, true, "1 / 2"},
        {12, 12, 1, false, "1 / 1"}, {12, 13, 2, true, "1 / 2"},  {36, 73, 3, true, "1 / 3"},
        {24, -5, 1, false, "1 / 1"},
    };
    for (const Case& c : cases) {
        LoadoutPaging paging(c.page_size);
        paging.set_item_count(c.items);
        EXPECT_EQ(paging.page_count(), c.pages) << c.page_size << "/" << c.items;
        EXPECT_EQ(paging.is_pager_visible(), c.pager) << c.page_size << "/" << c.items;
        EXPECT_EQ(paging.label_text(), c.label) << c.page_size << "/" << c.items;
        EXPECT_EQ(paging.page_start(), 0);
    }
}

TEST(LoadoutPaging, LastPageRangeStepsAtTheEndsAndClampOnShrink) {
    LoadoutPaging paging(24);
    paging.set_item_count(25);
    EXPECT_FALSE(paging.go_previous()) << "nothing before the first page";
    EXPECT_TRUE(paging.go_next());
    EXPECT_EQ(paging.page_start(), 24);
    // The end is cut to the item count: a full second page would reach 48, but only 25 items
    // exist.
    EXPECT_EQ(paging.page_end(25), 25) << "the second page holds one ball";
    EXPECT_FALSE(paging.go_next()) << "nothing after the last page";
    EXPECT_EQ(paging.label_text(), "2 / 2");

    paging.set_item_count(60);
    // Growing to 60 items keeps the second page current and adds a third, so one step forward
    // works again.
    ASSERT_TRUE(paging.go_next());
    EXPECT_EQ(paging.label_text(), "3 / 3");
    paging.set_item_count(30);  // the third page is gone: the last one is shown
    EXPECT_EQ(paging.page(), 1);
    EXPECT_EQ(paging.label_text(), "2 / 2");
    EXPECT_EQ(paging.page_end(30), 30);
    paging.set_item_count(0);
    // With no items the index returns to 0 and the range is empty, from 0 to 0.
    EXPECT_EQ(paging.page(), 0);
    EXPECT_EQ(paging.page_end(0), 0);
}

}  // namespace
