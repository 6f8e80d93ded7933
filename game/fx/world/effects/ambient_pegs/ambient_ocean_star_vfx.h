#pragma once

#include <array>

#include "game/fx/world/effects/ambient_pegs/ambient_peg_vfx_base.h"

namespace game {

/// The ocean star peg's idle look, drawn additively in the peg's space: 20 bubbles rising round
/// the peg, faster the more it has been hit, a few twinkling glimmers, and a breathing core of
/// sea-foam rays.
class AmbientOceanStarVfx : public AmbientPegVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/ambient/ambient_ocean_star_vfx";
    static constexpr int BUBBLE_COUNT = 20;
    static constexpr int GLIMMER_COUNT = 5;

    AmbientOceanStarVfx();

    /// How much faster the bubbles rise after `hits` hits.
    static double rise_factor(int64_t hits);

    void draw(eng::DrawList& list) override;

protected:
    void _advance(double time, double delta, double base_sprite_scale, const PegItem* item, bool hit,
                  int64_t hits) override;

private:
    struct Bubble {
        double x, y, speed, radius, wobble, wobble_speed, phase;
        eng::Color color;
    };
    struct Glimmer {
        eng::Vector2 at;
        double speed, half_length, phase;
    };
    std::array<Bubble, BUBBLE_COUNT> _bubbles{};
    std::array<Glimmer, GLIMMER_COUNT> _glimmers{};
    double _time = 0.0;
    double _rise = 0.0;
    int64_t _hits = 0;
};

}  // namespace game
