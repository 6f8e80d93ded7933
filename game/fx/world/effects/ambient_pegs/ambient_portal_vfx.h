#pragma once

#include <array>

#include "engine/render/texture.h"
#include "game/fx/world/effects/ambient_pegs/ambient_peg_vfx_base.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_shader_sprite.h"

namespace game {

/// The portal peg's idle look, drawn additively above the peg: the portal's face under its own
/// swirl shader (a child "PortalSprite" at the absolute draw order 2, so every portal's face lies
/// under every portal's motes), and 32 motes from the idle atlas spiralling inward with short trails, the
/// same on every portal, swirling faster the more it has been hit and flashing on a hit.
class AmbientPortalVfx : public AmbientPegVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/ambient/ambient_portal_vfx";
    static constexpr const char* SHADER_PATH = "fx/world/portal_ambient";
    static constexpr int PARTICLE_COUNT = 32;
    static constexpr int TRAIL_COUNT = 2;
    static constexpr double TRAIL_SAMPLE_STEP = 0.025;
    static constexpr double TRAIL_FADE = 0.45;
    static constexpr double SPAWN_RADIUS_MIN = 58.0;
    static constexpr double SPAWN_RADIUS_MAX = 96.0;

    struct Particle {
        double phase, start_angle, spawn_radius, cycle, spin_direction, swirl_turns, swirl_phase, push, size,
            opacity, spin;
        int palette_index;
        int cell;
    };

    AmbientPortalVfx();

    /// The fractional part of sin(x) x 43758.5453123: the particles' fixed random numbers.
    static double hash(double x);
    static Particle particle(int index);
    double flash() const { return _flash; }
    /// 1 + min(0.015 x hits, 0.16) + 0.16 x flash.
    double swirl_speed() const;
    /// The face; null without the atlas.
    const VfxShaderSprite* sprite() const { return _face ? &_face->sprite : nullptr; }
    bool has_atlas() const { return _atlas != nullptr; }

    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    void _advance(double time, double delta, double base_sprite_scale, const PegItem* item, bool hit,
                  int64_t hits) override;

private:
    /// The 32 particles, made once.
    static const std::array<Particle, PARTICLE_COUNT>& shared_particles();
    /// The motes at `time` with `flash` and swirl `speed`, in the portal's own space, as quads of
    /// `atlas`.
    static void build_motes(VfxDraw::Quads& quads, double time, double flash, double speed,
                            const eng::Texture& atlas);

    eng::TextureRef _atlas;
    VfxShaderSpriteNode* _face = nullptr;
    double _flash = 0.0;
    double _time = 0.0;
    int64_t _hits = 0;
};

}  // namespace game
