#pragma once

#include <array>
#include <vector>

#include "engine/render/texture.h"
#include "game/fx/world/framework/vfx_effect.h"

namespace game {

/// "peg.crystal_star_converge": twelve stars spiral in from a wide ring onto a peg that has just
/// turned into a mineral, neighbours turning opposite ways, leaving short trails, and each bursts
/// into sparks as it arrives, all in the mineral's colour (param "color") and drawn additively.
/// Ends once every star has arrived, every spark has died and more than 0.8 s have passed. A node
/// per request, standing at the peg. Pooled by `VfxPool`.
class CrystalConversionVfx : public VfxEffect {
public:
    static constexpr const char* SCENE_PATH = "items/balls/crystal_ball/crystal_conversion_vfx";
    static constexpr int STAR_COUNT = 12;
    static constexpr double MIN_SECONDS = 0.8;

    struct SpiralStar {
        double start_radius = 150.0;
        double start_angle = 0.0;
        double turns = 1.3;
        double direction = 1.0;
        double flight = 0.6;
        double delay = 0.0;
        double size = 20.0;
        double spin = 0.0;
        double own_time = 0.0;
        double progress = 0.0;
        bool done = false;
        bool sharp = true;
    };
    struct Particle {
        eng::Vector2 position;
        eng::Vector2 velocity;
        double age = 0.0;
        double life = 0.3;
        double size = 10.0;
        bool sharp = true;
        bool flash = false;
    };

    CrystalConversionVfx();

    /// Starts anew; reads "color" (the crystal colour when missing).
    void play(const eng::Dictionary& params) override;
    void update(double delta) override;
    void draw(eng::DrawList& list) override;

    double elapsed() const { return _elapsed; }
    eng::Color color() const { return _color; }
    const std::array<SpiralStar, STAR_COUNT>& stars() const { return _stars; }
    const std::vector<Particle>& trail() const { return _trail; }
    const std::vector<Particle>& burst() const { return _burst; }

private:
    void _arrive(const SpiralStar& star);
    eng::Vector2 _star_position(const SpiralStar& star) const;

    std::array<SpiralStar, STAR_COUNT> _stars{};
    std::vector<Particle> _trail;
    std::vector<Particle> _burst;
    eng::Color _color{0.4f, 0.95f, 1.0f, 1.0f};
    double _elapsed = 0.0;
    bool _playing = false;
};

}  // namespace game
