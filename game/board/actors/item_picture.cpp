#include "game/board/actors/item_picture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/picture_cache.h"
#include "engine/render/picture_page.h"
#include "game/board/actors/ball_pictures.h"
#include "game/board/actors/bucket_pictures.h"
#include "game/board/actors/peg_pictures.h"
#include "game/board/actors/relic_pictures.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"

namespace game {

namespace {

enum class Drawn { PEG, BALL_FACE, BALL_SURFACE, RELIC, BUCKET };

/// Board-sized pictures (every peg and flat ball on a board is one) are drawn from shared pages:
/// a board of a dozen kinds then draws its pegs in a call or two rather than one per kind. Five
/// pictures and their padding a row, 25 a page: under half a megabyte for the GPU to hold.
constexpr int BOARD_PAGE_SIDE = 5 * (ItemPicture::BOARD_PIXELS + 2);

void place_on_board_page(const eng::TextureRef& picture) {
    static std::vector<eng::PicturePageRef> pages;
    if (pages.empty() || !pages.back()->place(picture)) {
        pages.push_back(std::make_shared<eng::PicturePage>(BOARD_PAGE_SIDE));
        pages.back()->place(picture);
    }
}

/// Drawings are painted once per kind and size: a board of 27 pegs shares a handful. Each is
/// painted the first time anything draws or reads it, so a headless run paints none; a later
/// start reads it from the picture cache; once a GPU holds it, the CPU copy goes.
eng::TextureRef cached(Drawn what, const std::string& key, int pixels, int height,
                       std::function<eng::TextureRef()> paint) {
    static std::map<std::tuple<Drawn, std::string, int>, eng::TextureRef> made;
    auto [found, inserted] = made.try_emplace({what, key, pixels});
    if (inserted) {
        static constexpr const char* KINDS[] = {"peg", "ball_face", "ball_surface", "relic", "bucket"};
        const std::string name =
            std::string(KINDS[static_cast<int>(what)]) + "-" + key + "-" + std::to_string(pixels);
        found->second =
            eng::PictureCache::painted(name, pixels, height, [paint = std::move(paint)](eng::Texture& into) {
                if (const eng::TextureRef picture = paint()) {
                    into.blit(0, 0, picture->width(), picture->height(), picture->pixels().data(),
                              picture->width() * 4);
                }
            });
        if (pixels == ItemPicture::BOARD_PIXELS && height == pixels) {
            place_on_board_page(found->second);
        }
    }
    return found->second;
}

}  // namespace

eng::TextureRef ItemPicture::ball_face(const BallItem& ball, int pixels) {
    if (ball.ball_texture) {
        return ball.ball_texture;
    }
    return cached(Drawn::BALL_FACE, ball.catalog_id, pixels, pixels,
                  [id = ball.catalog_id, pixels] { return BallPictures::face(id, pixels); });
}

eng::TextureRef ItemPicture::ball_surface(const BallItem& ball, int pixels) {
    if (ball.ball_texture) {
        return ball.ball_texture;
    }
    return cached(Drawn::BALL_SURFACE, ball.catalog_id, pixels, std::max(1, pixels / 2),
                  [id = ball.catalog_id, pixels] { return BallPictures::surface(id, pixels); });
}

eng::TextureRef ItemPicture::peg(const PegItem& peg, int pixels) {
    if (peg.peg_texture) {
        return peg.peg_texture;
    }
    return cached(Drawn::PEG, peg.catalog_id, pixels, pixels,
                  [id = peg.catalog_id, pixels] { return PegPictures::draw(id, pixels); });
}

eng::TextureRef ItemPicture::relic(const RelicItem& relic, int pixels) {
    if (relic.relic_texture) {
        return relic.relic_texture;
    }
    return cached(Drawn::RELIC, relic.catalog_id, pixels, pixels,
                  [id = relic.catalog_id, pixels] { return RelicPictures::draw(id, pixels); });
}

eng::TextureRef ItemPicture::bucket(const BucketItem& bucket, int pixels) {
    if (bucket.card_texture) {
        return bucket.card_texture;
    }
    const BucketPictures::Card card = BucketPictures::card_for(bucket);
    return cached(Drawn::BUCKET, BucketPictures::card_name(card), pixels, pixels,
                  [card, pixels] { return BucketPictures::draw(card, pixels); });
}

eng::TextureRef ItemPicture::icon(const Item* item) {
    if (const auto* ball = dynamic_cast<const BallItem*>(item)) {
        return ball_face(*ball, CARD_PIXELS);
    }
    if (const auto* peg_item = dynamic_cast<const PegItem*>(item)) {
        return peg(*peg_item, CARD_PIXELS);
    }
    if (const auto* relic_item = dynamic_cast<const RelicItem*>(item)) {
        return relic(*relic_item, CARD_PIXELS);
    }
    if (const auto* bucket_item = dynamic_cast<const BucketItem*>(item)) {
        return bucket(*bucket_item, CARD_PIXELS);
    }
    return nullptr;
}

}  // namespace game
