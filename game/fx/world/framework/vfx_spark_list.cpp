#include "game/fx/world/framework/vfx_spark_list.h"

#include <algorithm>
#include <vector>

#include "game/fx/world/framework/vfx_draw.h"

namespace game {

void VfxSparkList::advance(double delta) {
    std::erase_if(_sparks, [delta](Spark& spark) {
        spark.age += delta;
        return spark.age >= spark.life;
    });
    for (Spark& spark : _sparks) {
        spark.velocity = spark.velocity * spark.drag;
        spark.position = spark.position + spark.velocity * delta;
        spark.rotation += spark.spin * delta;
    }
}

void VfxSparkList::draw(eng::DrawList& list) const {
    const auto draw_spark = [&list](const Spark& spark) {
        const double k = spark.life > 0.0 ? std::clamp(1.0 - spark.age / spark.life, 0.0, 1.0) : 0.0;
        const double size = spark.size * k;
        if (size > 1.0) {
            VfxDraw::quad(list, spark.position, size, spark.rotation, VfxDraw::faded(spark.color, k),
                          spark.texture);
        }
    };
    if (list.blend_mode() != eng::BlendMode::ADD) {
        for (const Spark& spark : _sparks) {
            draw_spark(spark);
        }
        return;
    }
    // Added light does not depend on its order, so the sparks go out one texture at a time: one
    // draw call a texture instead of one at every change of texture.
    std::vector<const eng::Texture*> kinds;
    for (const Spark& spark : _sparks) {
        if (std::find(kinds.begin(), kinds.end(), spark.texture.get()) == kinds.end()) {
            kinds.push_back(spark.texture.get());
        }
    }
    for (const eng::Texture* kind : kinds) {
        for (const Spark& spark : _sparks) {
            if (spark.texture.get() == kind) {
                draw_spark(spark);
            }
        }
    }
}

}  // namespace game
