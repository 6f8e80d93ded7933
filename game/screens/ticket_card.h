#pragma once

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace game {

/// The ticket-shaped card of the home screen that holds its buttons: a picture cut into five
/// bands (top, upper stretch, notch, lower stretch, bottom) and three columns, so the card can
/// grow to any height while its corners, side notches and perforation keep their shape. Owned
/// by the home screen as its `Card`. Draws nothing without a picture.
class TicketCard : public eng::Widget {
public:
    static constexpr double SIDE_W = 96.0;
    static constexpr double TOP_H = 85.0;
    static constexpr double NOTCH_SRC_Y = 230.0;
    static constexpr double NOTCH_H = 124.0;
    static constexpr double BOTTOM_H = 77.0;
    static constexpr double UPPER_STRETCH_Y = 136.0;
    static constexpr double UPPER_STRETCH_H = 22.0;
    static constexpr double LOWER_STRETCH_Y = 426.0;
    static constexpr double LOWER_STRETCH_H = 16.0;
    static constexpr double UPPER_GAP_H = 145.0;
    static constexpr double LOWER_GAP_H = 172.0;
    static constexpr double DOT_SIDE_INSET = 65.0;
    static constexpr double DOT_PERIOD = 31.0;
    static constexpr double FIRST_UPPER_DOT_Y = 100.0;
    static constexpr double LOWER_DOT_START_OFFSET = 3.0;

    /// One strip of the picture and where it goes on the card, in rows.
    struct Band {
        double source_y = 0.0;
        double source_h = 0.0;
        double card_y = 0.0;
        double card_h = 0.0;
    };
    /// Where the notch band lands and the bands actually drawn (those with height) for a card
    /// `height` tall over a picture `picture_height` tall.
    struct Layout {
        double notch_y = 0.0;
        double notch_bottom = 0.0;
        double bottom_y = 0.0;
        std::vector<Band> bands;
    };
    static Layout layout_for(double height, double picture_height);

    TicketCard();

    void set_texture(eng::TextureRef texture);
    const eng::TextureRef& get_texture() const { return _texture; }
    void set_dot_color(eng::Color color);
    void set_dot_radius(double radius);

    /// The game's own ticket picture, drawn in code: cream paper with an ink border, rounded
    /// corners and half-round notches in the notch band. One picture for the whole process, its
    /// pixels painted when first drawn.
    static eng::TextureRef make_default_texture();

    void draw(eng::DrawList& list) override;

protected:
    void on_resized() override;

private:
    eng::TextureRef _texture;
    eng::Color _dot_color{0.04f, 0.06f, 0.045f, 1.0f};
    double _dot_radius = 3.5;
};

}  // namespace game
