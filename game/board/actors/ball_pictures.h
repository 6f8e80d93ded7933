#pragma once

#include <string>

#include "engine/render/texture.h"

namespace game {

/// The pictures of the shipped balls, drawn in code. A rolled (3D) ball is a skin on the sphere:
/// its surface wraps that skin (longitude across, latitude down, as the sphere shader reads
/// it) and its face is the same sphere seen from the front, so the board, the icon and a
/// headless stand-in agree. A flat ball is a round drawing of what it is. Stateless;
/// `ItemPicture` caches.
class BallPictures {
public:
    BallPictures() = delete;

    /// The flat picture, `pixels` square.
    static eng::TextureRef face(const std::string& catalog_id, int pixels);
    /// The wrap for the sphere shader, `pixels` wide and half as tall. A flat ball's drawing is
    /// wrapped on both halves when it is forced to roll.
    static eng::TextureRef surface(const std::string& catalog_id, int pixels);
    /// Whether `catalog_id` has a drawing of its own; other ids get a ball in a hue of their own.
    static bool has_drawing(const std::string& catalog_id);
};

}  // namespace game
