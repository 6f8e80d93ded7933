#include "game/screens/ticket_card.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/texture.h"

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

// The middle bands are stretched and meet the notch band edge to edge: where the picture's
// paper changed shade down those rows, every joint showed as a seam across the card.
TEST(TicketCard, PaperIsOneShadeWhereTheBandsMeet) {
    const eng::TextureRef picture = TicketCard::make_default_texture();
    ASSERT_NE(picture, nullptr);
    const int x = picture->width() / 2;
    const uint32_t paper = picture->get_pixel(x, static_cast<int>(TicketCard::TOP_H));
    for (int y = static_cast<int>(TicketCard::TOP_H);
         y < picture->height() - static_cast<int>(TicketCard::BOTTOM_H); ++y) {
        ASSERT_EQ(picture->get_pixel(x, y), paper) << "row " << y;
    }
}

}  // namespace
