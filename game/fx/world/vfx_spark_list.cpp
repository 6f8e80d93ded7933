/*
 * Ages, moves and draws a list of sparks: advance drops the expired ones before moving the rest,
 * and draw shrinks and fades each by its remaining share of life.
 */
#include "game/fx/world/vfx_spark_list.h"

#include <algorithm>

#include "game/fx/world/vfx_draw.h"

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
    for (const Spark& spark : _sparks) {
        // Age 0.5 of life 2 gives k = 0.75, so size 8 draws at 6. A life of zero or less gives 0,
        // which avoids the division and draws nothing.
        const double k = spark.life > 0.0 ? std::clamp(1.0 - spark.age / spark.life, 0.0, 1.0) : 0.0;
        const double size = spark.size * k;
        if (size > 1.0) {
            VfxDraw::quad(list, spark.position, size, spark.rotation, VfxDraw::faded(spark.color, k),
                          spark.texture);
        }
    }
}

}  // namespace game
