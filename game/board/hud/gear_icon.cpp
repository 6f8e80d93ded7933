/*
 * Combines simple shapes into a white gear the first time the texture is requested, then returns
 * that same texture on later calls.
 */
#include "game/board/hud/gear_icon.h"

#include "engine/core/math.h"
#include "game/fx/screen/picture_canvas.h"
#include "game/fx/screen/picture_shape.h"

namespace game {

const eng::TextureRef& GearIcon::texture() {
    static const eng::TextureRef gear = [] {
        PictureCanvas canvas(PIXELS);
        const eng::Vector2 centre(50.0, 50.0);
        PictureShape shape = PictureShape::circle(centre, 35.0);
        for (int i = 0; i < 6; ++i) {
            // Steps of 60 degrees; the box gets the same angle, so each tooth is turned along its
            // own spoke.
            const double angle = eng::TAU * i / 6.0;
            shape = shape | PictureShape::box(centre + eng::Vector2::from_angle(angle) * 38.0, {8.5, 8.0},
                                              1.5, angle);
        }
        // Cut out last, after all teeth are joined.
        canvas.fill(shape - PictureShape::circle(centre, 15.0), eng::Color(1.0f, 1.0f, 1.0f, 1.0f));
        return canvas.texture();
    }();
    return gear;
}

}  // namespace game
