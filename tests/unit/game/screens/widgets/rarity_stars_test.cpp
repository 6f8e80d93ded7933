/*
 * Checks that the star row limits its count to four, takes its size from that count and hides at
 * zero, and that four rarities map to one to four stars.
 */
#include "game/screens/widgets/rarity_stars.h"

#include <gtest/gtest.h>

#include <utility>

#include "game/items/item.h"

namespace {

TEST(RarityStars, CountsClampAndSize) {
    game::RarityStars stars;
    stars.set_star_count(7);
    EXPECT_EQ(stars.get_star_count(), 4);
    // Stars overlap: each is 28 px wide and starts 14 px after the last, so four take 3 * 14 + 28
    // = 70 px.
    EXPECT_EQ(stars.get_size(), eng::Vector2(70, 28));
    stars.set_star_count(1);
    EXPECT_EQ(stars.get_size(), eng::Vector2(28, 28));
    stars.set_star_count(0);
    EXPECT_FALSE(stars.is_visible());
    EXPECT_EQ(stars.get_size(), eng::Vector2());
    const std::pair<game::Item::Rarity, int> rarities[] = {{game::Item::Rarity::COMMON, 1},
                                                           {game::Item::Rarity::RARE, 2},
                                                           {game::Item::Rarity::EPIC, 3},
                                                           {game::Item::Rarity::MYTHIC, 4}};
    for (const auto& [rarity, count] : rarities) {
        stars.set_rarity(static_cast<int>(rarity));
        EXPECT_EQ(stars.get_star_count(), count);
        // The zero count above hid the row, so set_rarity also has to show it again.
        EXPECT_TRUE(stars.is_visible());
    }
    EXPECT_EQ(stars.star_rect(3).position, eng::Vector2(42, 0));
}

}  // namespace
