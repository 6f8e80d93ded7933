#include "game/screens/ticket_card.h"

#include <gtest/gtest.h>

namespace {

using game::TicketCard;

TEST(TicketCard, BandsShareTheFreeHeight) {
    // 620 high: 334 free, 153 above the notch and 181 below.
    const TicketCard::Layout layout = TicketCard::layout_for(620.0, 520.0);
    EXPECT_DOUBLE_EQ(layout.notch_y, 85.0 + 153.0);
    EXPECT_DOUBLE_EQ(layout.notch_bottom, 85.0 + 153.0 + 124.0);
    EXPECT_DOUBLE_EQ(layout.bottom_y, 543.0);
    ASSERT_EQ(layout.bands.size(), 5u);
    EXPECT_DOUBLE_EQ(layout.bands[4].source_y, 520.0 - 77.0);
    double covered = 0.0;
    for (const TicketCard::Band& band : layout.bands) {
        EXPECT_DOUBLE_EQ(band.card_y, covered) << "bands tile the card without gaps";
        covered += band.card_h;
    }
    EXPECT_DOUBLE_EQ(covered, 620.0);
}

TEST(TicketCard, ShortCardDrawsNoStretchedBands) {
    const TicketCard::Layout layout = TicketCard::layout_for(250.0, 520.0);
    EXPECT_DOUBLE_EQ(layout.notch_y, 85.0) << "the notch sits right under the top band";
    for (const TicketCard::Band& band : layout.bands) {
        EXPECT_NE(band.source_y, TicketCard::UPPER_STRETCH_Y);
        EXPECT_NE(band.source_y, TicketCard::LOWER_STRETCH_Y);
    }
}

}  // namespace
