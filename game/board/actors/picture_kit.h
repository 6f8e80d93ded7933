#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/fx/screen/picture_canvas.h"
#include "game/fx/screen/picture_shape.h"

namespace game {

/// The pieces the item pictures share, so pegs read as pegs, relics as relics and gems as gems
/// wherever they are drawn: the peg disc, the relic medallion, faceted stones, a stroke font for
/// the few marks a picture spells out, and a stable grain. Every drawing works in the canvas's
/// 100-unit design space with the picture centred on (50, 50). Stateless.
class PictureKit {
public:
    PictureKit() = delete;

    static constexpr eng::Vector2 CENTRE{50.0, 50.0};
    /// A peg's disc: drawn 38.25 units across a 64 px texture, 40 of 100 design units is the
    /// body's 15.3 radius with a hair to spare.
    static constexpr double PEG_RADIUS = 40.0;
    static constexpr double BALL_RADIUS = 49.0;
    static constexpr double PLATE_RADIUS = 47.0;

    /// 0xRRGGBB, opaque.
    static eng::Color rgb(uint32_t hex, float alpha = 1.0f);

    /// The peg body: a dark rim and a domed face of `face`; returns the face's shape for clipping.
    static PictureShape peg_disc(PictureCanvas& canvas, eng::Color face, double highlight = 0.3);
    /// The medallion every relic sits on, so a relic reads as one on any card.
    static void relic_plate(PictureCanvas& canvas);
    /// A cut stone: facets between the `outer` and `inner` outlines (the same number of
    /// corners), each lit by which way it faces, and the table inside `inner`.
    static void gem(PictureCanvas& canvas, const std::vector<eng::Vector2>& outer,
                    const std::vector<eng::Vector2>& inner, eng::Color base);
    /// `count` corners on an ellipse about `centre`, the first at `angle`.
    static std::vector<eng::Vector2> ring_points(eng::Vector2 centre, eng::Vector2 radii, int count,
                                                 double angle = -eng::PI / 2.0);
    /// The points scaled about `centre`.
    static std::vector<eng::Vector2> scaled(const std::vector<eng::Vector2>& points, eng::Vector2 centre,
                                            double factor);
    /// Strokes of `text` (digits, "x", "$", "+", "?") with its glyph box `height` tall, its
    /// top-left corner at `origin`.
    static PictureShape text(const std::string& text, eng::Vector2 origin, double height, double width);
    /// The width `text` takes at `height`.
    static double text_width(const std::string& text, double height);
    /// Stable noise in 0..1 for a point and a salt: grain and speckle that never change.
    static double grain(eng::Vector2 point, int salt);

    /// One kind's drawings by catalogue id.
    using Drawings = std::map<std::string, std::function<void(PictureCanvas&)>>;
    /// Paints `catalog_id`'s drawing from `drawings` on `canvas`; false, with nothing painted, for
    /// an id that has none.
    static bool paint_drawing(const Drawings& drawings, const std::string& catalog_id, PictureCanvas& canvas);
    /// The hue (0 to 1) an item without a drawing of its own (a test's made-up id) is painted in:
    /// its own, so two such items still tell apart.
    static float own_hue(const std::string& catalog_id);
};

}  // namespace game
