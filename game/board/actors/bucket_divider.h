#pragma once

#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/board/actors/static_actor_body.h"

namespace game {

/// The thin wall between two buckets: a static capsule on layer 1, mask 1, as wide and tall as
/// its drawn bar. A bucket makes its own ("LeftDivider", "RightDivider") and owns them as children.
class BucketDivider : public eng::Node {
public:
    /// The bar's drawn size when no texture is loaded (the content texture's aspect).
    static constexpr double DEFAULT_TEXTURE_WIDTH = 8.0;
    static constexpr double DEFAULT_TEXTURE_HEIGHT = 110.0;
    /// Wall surface (the shared wall material's values).
    static constexpr double WALL_BOUNCE = 0.3;
    static constexpr double WALL_FRICTION = 0.4;

    explicit BucketDivider(std::string name = "BucketDivider") : eng::Node(std::move(name)) {
        set_update_enabled(false);
    }

    double bar_height = 110.0;
    eng::TextureRef texture;

    /// `bar_height` becomes `height` and the bar is rebuilt.
    void configure(double height);
    double capsule_radius() const;
    double sprite_scale() const;
    eng::BodyId body() const { return _body.id(); }

    void draw(eng::DrawList& list) override;

protected:
    void on_enter_tree() override;

private:
    void _rebuild();
    double _texture_width() const;
    double _texture_height() const;
    StaticActorBody _body;
};

}  // namespace game
