#pragma once

#include <string>

#include "engine/render/texture.h"

namespace game {

/// Pictures the board's actors draw when the content gives them none, made once per process in
/// code (no image files ship for them): the bucket card faces (yellow for a score of 0 or more,
/// purple below) and outline, the top-reward triangles, the divider bar, the ball border and
/// shadow, and stand-in pictures for balls and pegs whose items carry no art. Shared; never
/// changed after creation.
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
    /// A dark ring whose outer edge is the texture's border: the rim around a rolled ball.
    static const eng::TextureRef& ball_border();
    /// Shading for a rolled ball, light from the upper left: clear there, darkening toward the
    /// lower right rim. Drawn over the sphere and under the border.
    static const eng::TextureRef& ball_shadow();
    /// A round picture for a flat ball item that ships no art, tinted from its catalogue id so
    /// every kind of ball still reads apart on the board, with a light band that shows its roll.
    /// Made once per id.
    static eng::TextureRef fallback_ball(const std::string& catalog_id);
    /// The surface a rolled (3D) ball wraps when its item ships no art: the same tint with a
    /// light band round the equator, so the roll can be seen. Square; made once per id.
    static eng::TextureRef fallback_ball_surface(const std::string& catalog_id);
    /// A peg picture for an item without one, 64 pixels (the reference size): the plain peg in
    /// gold, every other kind of peg in a hue of its own. Made once per id.
    static eng::TextureRef fallback_peg(const std::string& catalog_id);
    /// A round badge for an item of another kind without art (a relic): a dark rim, a disc in a
    /// hue of its own and a core in a second hue, so two badges of near hues still differ.
    /// Made once per id.
    static eng::TextureRef fallback_badge(const std::string& catalog_id);
};

}  // namespace game
