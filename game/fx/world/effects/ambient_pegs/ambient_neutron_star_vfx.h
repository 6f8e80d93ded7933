#pragma once

#include <array>

#include "game/fx/world/effects/ambient_pegs/ambient_peg_vfx_base.h"

namespace game {

/// The neutron star peg's idle look, drawn additively in the peg's space: a breathing blue glow,
/// slow smoke, a turning cross of eight rays that shoots out on a hit, 40 motes orbiting faster
/// and wider the more the peg has been hit, and a pulsing white core.
class AmbientNeutronStarVfx : public AmbientPegVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/ambient/ambient_neutron_star_vfx";
    static constexpr int PARTICLE_COUNT = 40;
    static constexpr double EXTEND_DURATION = 0.22;
    static constexpr double CONTRACT_DURATION = 0.58;

    AmbientNeutronStarVfx();

    /// The ray pulse `t` seconds after a hit: up over 0.22 s, down over 0.58 s, then 0.
    static double pulse_at(double t);
    double pulse_time() const { return _pulse_time; }
    /// How much faster and how many px wider the motes orbit after `hits` hits.
    static double orbit_speed_factor(int64_t hits);
    static double orbit_push(int64_t hits);

    void draw(eng::DrawList& list) override;

protected:
    void _advance(double time, double delta, double base_sprite_scale, const PegItem* item, bool hit,
                  int64_t hits) override;

private:
    struct Mote {
        double angle, orbit, speed, radius, wobble_phase, wobble_speed;
        eng::Color color;
    };
    std::array<Mote, PARTICLE_COUNT> _motes{};
    double _pulse_time = 99.0;
    double _time = 0.0;
    int64_t _hits = 0;
};

}  // namespace game
