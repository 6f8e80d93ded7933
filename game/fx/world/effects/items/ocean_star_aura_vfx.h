#pragma once

#include <vector>

#include "engine/render/texture.h"
#include "game/fx/world/framework/vfx_effect.h"

namespace game {

/// "ocean_star_aura": on each peg hit while an ocean star is on the board, star sparks fly from
/// the ocean star to every gem peg ("targets": records of "position" and "color") and burst
/// where they arrive. One node serves every ocean star: later requests merge into it as new
/// sources (`append_play`) and keep it alive at least 0.5 s more. Caps: 8 targets a play, 36
/// stars in flight, 56 rising particles. Stands at the request's canvas position and blends
/// additively. Pooled by `VfxPool`.
class OceanStarAuraVfx : public VfxEffect {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/ocean_star_peg/ocean_star_aura_vfx";
    static constexpr int FLYING_PARTICLES_PER_TARGET = 3;
    static constexpr int MAX_FLYING_PARTICLES = 36;
    static constexpr int MAX_RISING_PARTICLES = 56;
    static constexpr int MAX_TARGETS_PER_PLAY = 8;
    static constexpr double MIN_LIFE_SECONDS = 0.5;

    struct FlyingStar {
        eng::Vector2 source;
        eng::Vector2 target;
        eng::Color color;
        double progress = 0.0;
        double speed = 0.0;
        double amplitude = 0.0;
        double phase = 0.0;
        double size = 0.0;
    };
    struct Rising {
        bool glow = false;
        eng::Vector2 position;
        eng::Vector2 velocity;
        double age = 0.0;
        double life = 0.0;
        double size = 0.0;
        eng::Color color;
        double rotation = 0.0;
        double spin = 0.0;
        eng::TextureRef texture;
        double phase = 0.0;
    };

    OceanStarAuraVfx();

    void play(const eng::Dictionary& params) override;
    bool has_append_play() const override { return true; }
    void append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) override;
    void update(double delta) override;
    void draw(eng::DrawList& list) override;

    const std::vector<FlyingStar>& flying() const { return _flying; }
    const std::vector<Rising>& rising() const { return _rising; }
    double since_last_play() const { return _since_play; }

private:
    void _add_targets(eng::Vector2 source, const eng::Dictionary& params);
    void _burst(eng::Vector2 at, int count, eng::Color color, bool at_source);
    bool _recent_star_near(eng::Vector2 at, double distance, double younger_than) const;
    void _arrive(const FlyingStar& star);

    double _since_play = 0.0;
    std::vector<FlyingStar> _flying;
    std::vector<Rising> _rising;
    bool _playing = false;
};

}  // namespace game
