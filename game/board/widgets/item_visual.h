#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace game {

class Item;
class Sprite3DBallVisual;

/// An item's icon: a rolling 3D ball, a flat ball, or the picture of a peg, relic or bucket,
/// each the picture `ItemPicture` gives, the same the board shows. Sits inside item tokens and
/// cards, and serves as the drag preview; owned by whoever holds it.
class ItemVisual : public eng::Widget {
public:
    /// The ball drawings measure this many pixels at scale 1.
    static constexpr double BALL_PREVIEW_DIAMETER = 45.0;

    ItemVisual();
    ~ItemVisual() override;

    double ball_scale = 2.2;
    /// Inner margin in pixels.
    double ball_padding = 6.0;
    /// Roll of a 3D ball in screen pixels per second.
    eng::Vector2 spin_velocity{44.0, -16.0};

    /// Shows `value`, or nothing for null; before the widget is ready it is kept and shown then.
    void set_item(std::shared_ptr<Item> value);
    const std::shared_ptr<Item>& get_item() const { return _item; }

    bool is_ball_shown() const { return _ball_shown; }
    bool is_rolling_ball_shown() const { return _ball_shown && _rolling; }
    bool is_border_shown() const { return _ball_shown && _rolling && _border; }
    bool is_icon_shown() const { return _icon_shown; }
    const eng::TextureRef& icon_texture() const { return _icon_texture; }
    /// The flat picture it draws: a ball's face (a rolled ball's stand-in where no sphere shader
    /// draws) or the icon; null for nothing.
    const eng::TextureRef& picture() const { return _ball_shown ? _ball_texture : _icon_texture; }
    /// Where the ball is centred (local) and its scale; the ball measures 45 × scale.
    eng::Vector2 pivot_position() const { return _pivot_position; }
    double pivot_scale() const { return _pivot_scale; }
    double ball_diameter() const { return BALL_PREVIEW_DIAMETER * _pivot_scale; }
    /// The flat sprite's own scale: 45 over the texture's longest side.
    double flat_sprite_scale() const { return _flat_scale; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    void on_resized() override;

private:
    void _refresh();
    void _layout_ball();

    std::shared_ptr<Item> _item;
    Sprite3DBallVisual* _rolling_sprite = nullptr;
    eng::TextureRef _ball_texture;
    eng::TextureRef _icon_texture;
    bool _ball_shown = false;
    bool _rolling = false;
    bool _border = false;
    bool _icon_shown = false;
    eng::Vector2 _pivot_position;
    double _pivot_scale = 1.0;
    double _flat_scale = 1.0;
};

}  // namespace game
