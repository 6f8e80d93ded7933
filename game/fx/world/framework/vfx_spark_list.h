#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace game {

/// The loose textured sparks several board effects throw: plain records that age, slow by their
/// own drag each frame, drift and turn, and are drawn shrinking and fading as they age. No node
/// per spark; the owning effect advances and draws the list.
class VfxSparkList {
public:
    struct Spark {
        eng::Vector2 position;
        eng::Vector2 velocity;
        eng::Color color;
        double size = 0.0;
        double age = 0.0;
        double life = 0.0;
        /// The factor applied to the velocity each rendered frame.
        double drag = 1.0;
        eng::TextureRef texture;
        double rotation = 0.0;
        double spin = 0.0;
    };

    void add(Spark spark) { _sparks.push_back(std::move(spark)); }
    void clear() { _sparks.clear(); }
    /// Ages every spark by `delta`, drops the spent ones and moves the rest.
    void advance(double delta);
    /// Each spark at its size and opacity times what is left of its life; sparks under 1 px are
    /// skipped.
    void draw(eng::DrawList& list) const;
    const std::vector<Spark>& sparks() const { return _sparks; }
    size_t size() const { return _sparks.size(); }

private:
    std::vector<Spark> _sparks;
};

}  // namespace game
