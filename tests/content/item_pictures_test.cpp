// Every shipped item shows a picture of its own on its cards. Two items may share a look only
// when they are variants of one thing: plain value buckets of one score grade are one card whose
// numbers the board prints on it ("x1" and "x2" are both the yellow multiplier card, "x10" to
// "x20" the red jackpot-grade one). Everything else must read apart at a glance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/board/actors/ball_pictures.h"
#include "game/board/actors/bucket_pictures.h"
#include "game/board/actors/item_picture.h"
#include "game/board/actors/peg_pictures.h"
#include "game/board/actors/relic_pictures.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "tests/support/shipped_item_text_test.h"

namespace {

using ItemPicturesTest = test::ShippedItemTextTest;

/// A card's bucket picture that stands for a whole grade of plain value buckets.
std::optional<game::BucketPictures::Card> grade_card(const game::Item& item) {
    const auto* bucket = dynamic_cast<const game::BucketItem*>(&item);
    if (bucket == nullptr || bucket->card_texture != nullptr) {
        return std::nullopt;
    }
    using Card = game::BucketPictures::Card;
    const Card card = game::BucketPictures::card_for(*bucket);
    if (card == Card::PLAIN || card == Card::JACKPOT_GRADE || card == Card::NEGATIVE ||
        card == Card::DEEP_NEGATIVE) {
        return card;
    }
    return std::nullopt;
}

bool variants(const game::Item& a, const game::Item& b) {
    const auto card_a = grade_card(a);
    return card_a && card_a == grade_card(b);
}

/// Whether the item's picture is its own drawing or art its definition ships, rather than the
/// stand-in an unknown id gets.
bool drawn_for_itself(const game::Item& item) {
    if (const auto* ball = dynamic_cast<const game::BallItem*>(&item)) {
        return ball->ball_texture != nullptr || game::BallPictures::has_drawing(item.catalog_id);
    }
    if (const auto* peg = dynamic_cast<const game::PegItem*>(&item)) {
        return peg->peg_texture != nullptr || game::PegPictures::has_drawing(item.catalog_id);
    }
    if (const auto* relic = dynamic_cast<const game::RelicItem*>(&item)) {
        return relic->relic_texture != nullptr || game::RelicPictures::has_drawing(item.catalog_id);
    }
    return dynamic_cast<const game::BucketItem*>(&item) != nullptr;
}

/// The icon seen from arm's length: 32 x 32 blocks of premultiplied colour, so two pictures that
/// differ only in a few pixels count as the same.
std::vector<double> thumbnail(const eng::TextureRef& picture) {
    constexpr int SIDE = 32;
    std::vector<double> cells(SIDE * SIDE * 4, 0.0);
    const int block_x = picture->width() / SIDE;
    const int block_y = picture->height() / SIDE;
    for (int y = 0; y < SIDE * block_y; ++y) {
        for (int x = 0; x < SIDE * block_x; ++x) {
            const uint32_t p = picture->get_pixel(x, y);
            const double alpha = (p & 0xff) / 255.0;
            double* cell = &cells[((y / block_y) * SIDE + x / block_x) * 4];
            for (int c = 0; c < 3; ++c) {
                cell[c] += ((p >> (24 - 8 * c)) & 0xff) * alpha;
            }
            cell[3] += alpha * 255.0;
        }
    }
    for (double& value : cells) {
        value /= block_x * block_y;
    }
    return cells;
}

/// How many of the thumbnails' cells plainly differ (by more than a sixth of the range in some
/// channel): where the two pictures show different things.
int differing_cells(const std::vector<double>& a, const std::vector<double>& b) {
    int cells = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        double most = 0.0;
        for (size_t c = 0; c < 4; ++c) {
            most = std::max(most, std::abs(a[i + c] - b[i + c]));
        }
        cells += most > 255.0 / 6.0 ? 1 : 0;
    }
    return cells;
}

TEST_F(ItemPicturesTest, EveryShippedItemHasAPictureOfItsOwnUnlessItIsAVariant) {
    struct Shown {
        game::ItemRef item;
        std::vector<double> thumb;
    };
    std::vector<Shown> shown;
    for (const game::ItemRef& item : shipped_items()) {
        EXPECT_TRUE(drawn_for_itself(*item)) << item->catalog_id << " shows the stand-in of an unknown kind";
        const eng::TextureRef picture = game::ItemPicture::icon(item.get());
        ASSERT_NE(picture, nullptr) << item->catalog_id;
        ASSERT_GE(picture->width(), 32) << item->catalog_id;
        shown.push_back({item, thumbnail(picture)});
    }
    ASSERT_GT(shown.size(), 100u) << "the whole shipped catalogue";

    // Two icons read as one picture when fewer than this many of their 1024 cells differ: a
    // grade card's variants differ in none, the closest distinct drawings (two demon cards,
    // relics on the shared medallion) in some 60.
    constexpr int ALIKE = 32;
    int variant_pairs = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const int difference = differing_cells(shown[i].thumb, shown[j].thumb);
            if (variants(*shown[i].item, *shown[j].item)) {
                ++variant_pairs;
                EXPECT_LT(difference, ALIKE) << shown[i].item->catalog_id << " and "
                                             << shown[j].item->catalog_id << " are one card of one grade";
            } else {
                EXPECT_GE(difference, ALIKE)
                    << shown[i].item->catalog_id << " and " << shown[j].item->catalog_id << " look alike ("
                    << difference << ")";
            }
        }
    }
    EXPECT_GT(variant_pairs, 0) << "the plain multiplier cards are variants of one picture";
}

}  // namespace
