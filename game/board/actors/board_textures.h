#pragma once

#include "engine/render/texture.h"

namespace game {

/// Pictures of the board's own furniture, made once per process in code (no image files ship
/// for them): the bucket card faces (yellow for a score of 0 or more, purple below) and
/// outline, the top-reward triangles, the divider bar, the side bumpers, and the ball border
/// and shadow. Items' pictures come from `ItemPicture`. Shared; never changed after creation.
class BoardTextures {
public:
    /// Side of the square card textures; their rounded corners fit inside the nine-patch margin.
    static constexpr int CARD_TEXTURE_SIZE = 48;
    /// Side of the ball border and shadow textures; the ball scales them to its drawn diameter.
    static constexpr int BALL_OVERLAY_SIZE = 64;

    /// A rounded card with a soft vertical gradient; drawn as a nine-patch.
    static const eng::TextureRef& card_face(bool negative);
    /// The dark rounded rim drawn behind the face.
    static const eng::TextureRef& card_outline();
    /// The top-reward marker: a triangle pointing down at its card, with transparent padding so
    /// the card shader can draw its outline around it.
    static const eng::TextureRef& slot_triangle(bool negative);
    static const eng::TextureRef& divider_bar();
    /// A side bumper, twice as tall as wide (drawn 40 x 80): a rubber wedge whose point is at
    /// the middle of the inner edge and whose base is bolted to the wall. `right` is the right
    /// wall's, pointing left.
    static const eng::TextureRef& side_bumper(bool right);
    /// A dark ring whose outer edge is the texture's border: the rim around a rolled ball.
    static const eng::TextureRef& ball_border();
    /// Shading for a rolled ball, light from the upper left: clear there, darkening toward the
    /// lower right rim. Drawn over the sphere and under the border.
    static const eng::TextureRef& ball_shadow();
};

}  // namespace game
