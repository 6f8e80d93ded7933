#include "game/board/actors/item_picture.h"

#include "game/board/actors/board_textures.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"

namespace game {

eng::TextureRef ItemPicture::ball_face(const BallItem& ball) {
    return ball.ball_texture ? ball.ball_texture : BoardTextures::fallback_ball(ball.catalog_id);
}

eng::TextureRef ItemPicture::ball_surface(const BallItem& ball) {
    return ball.ball_texture ? ball.ball_texture : BoardTextures::fallback_ball_surface(ball.catalog_id);
}

eng::TextureRef ItemPicture::peg(const PegItem& peg) {
    return peg.peg_texture ? peg.peg_texture : BoardTextures::fallback_peg(peg.catalog_id);
}

eng::TextureRef ItemPicture::relic(const RelicItem& relic) {
    return relic.relic_texture ? relic.relic_texture : BoardTextures::fallback_badge(relic.catalog_id);
}

eng::TextureRef ItemPicture::bucket(const BucketItem& bucket) {
    return bucket.card_texture ? bucket.card_texture
                               : BoardTextures::card_face(bucket.get_configured_score_value() < 0.0);
}

eng::TextureRef ItemPicture::icon(const Item* item) {
    if (const auto* ball = dynamic_cast<const BallItem*>(item)) {
        return ball_face(*ball);
    }
    if (const auto* peg_item = dynamic_cast<const PegItem*>(item)) {
        return peg(*peg_item);
    }
    if (const auto* relic_item = dynamic_cast<const RelicItem*>(item)) {
        return relic(*relic_item);
    }
    if (const auto* bucket_item = dynamic_cast<const BucketItem*>(item)) {
        return bucket(*bucket_item);
    }
    return nullptr;
}

}  // namespace game
