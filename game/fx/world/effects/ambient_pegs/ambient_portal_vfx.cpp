/*
 * Builds inward-spiralling motes as a pure function of time, flash and swirl speed, so no mote
 * carries state between frames. on_ready loads the atlas and makes the face sprite, _advance
 * decays the flash and feeds the face's shader, and draw turns the stored values into one batch of
 * quads. The finished quads sit in a small static cache used by all portals. Without the atlas,
 * _advance and draw stop early and the face is never made.
 */
#include "game/fx/world/effects/ambient_pegs/ambient_portal_vfx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_shaders.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;

const std::array<eng::Color, 5> PALETTE = {
    eng::Color(0.3f, 0.95f, 1.0f, 1.0f), eng::Color(0.35f, 0.6f, 1.0f, 1.0f),
    eng::Color(0.55f, 0.4f, 1.0f, 1.0f), eng::Color(0.78f, 0.55f, 1.0f, 1.0f),
    eng::Color(0.92f, 0.95f, 1.0f, 1.0f)};

}  // namespace

AmbientPortalVfx::AmbientPortalVfx() : AmbientPegVfxBase("AmbientPortalVfx") {}

// Subtracting the floor keeps the result between 0 and 1 for a negative product too: -2.3 gives
// 0.7. The same x gives the same number, so a particle can be rebuilt from its index alone.
double AmbientPortalVfx::hash(double x) {
    const double v = std::sin(x) * 43758.5453123;
    return v - std::floor(v);
}

AmbientPortalVfx::Particle AmbientPortalVfx::particle(int index) {
    static constexpr int CELLS[5] = {0, 1, 2, 3, 7};
    const double s = 12.9898 * index + 78.233;
    Particle p{};
    p.phase = hash(s);
    p.start_angle = 2.0 * PI * hash(s + 17.0);
    p.spawn_radius = SPAWN_RADIUS_MIN + (SPAWN_RADIUS_MAX - SPAWN_RADIUS_MIN) * hash(s + 29.0);
    p.cycle = 2.2 + (4.8 - 2.2) * hash(s + 43.0);
    p.spin_direction = hash(s + 53.0) < 0.5 ? 1.0 : -1.0;
    p.swirl_turns = 0.45 + (1.35 - 0.45) * hash(s + 59.0);
    p.swirl_phase = 2.0 * PI * hash(s + 67.0);
    p.push = 0.25 + (0.85 - 0.25) * hash(s + 71.0);
    p.size = 0.045 + (0.135 - 0.045) * hash(s + 101.0);
    p.opacity = 0.55 + (0.95 - 0.55) * hash(s + 113.0);
    p.spin = -2.6 + 5.2 * hash(s + 127.0);
    // The min keeps the index inside the five-colour palette should rounding bring the product up
    // to 5.
    p.palette_index = std::min(4, static_cast<int>(std::floor(5.0 * hash(s + 131.0))));
    p.cell = CELLS[index % 5];
    return p;
}

void AmbientPortalVfx::on_ready() {
    set_z_index(3);
    _atlas = VfxTextures::get(VfxTextures::PORTAL_ATLAS);
    if (!_atlas) {
        return;
    }
    if (_face == nullptr) {
        _face = make_child<VfxShaderSpriteNode>("PortalSprite");
        _face->set_z_as_relative(false);
        _face->set_z_index(2);
        VfxShaderSprite& face = _face->sprite;
        face.texture = VfxTextures::get(VfxTextures::PORTAL_FACE);
        face.texture_size = face.texture ? face.texture->width() : 128.0;
        face.material = VfxShaders::make_material(SHADER_PATH);
        // The face fades out by the rim of its square's inscribed circle.
        face.reach = 1.0;
    }
}

// With 4 hits and no flash this is 1.06; from 11 hits the hit share stays at 0.16, so a fresh hit
// peaks at 1.32.
double AmbientPortalVfx::swirl_speed() const {
    return 1.0 + std::min(0.015 * static_cast<double>(_hits), 0.16) + 0.16 * _flash;
}

void AmbientPortalVfx::_advance(double time, double delta, double base_sprite_scale, const PegItem*, bool hit,
                                int64_t hits) {
    _time = time;
    _hits = hits;
    // _face exists only when on_ready found the atlas, so this check must come before the lines
    // that use it.
    if (!_atlas) {
        return;
    }
    // A hit restarts the flash at full; otherwise it falls by 2.8 a second and is gone in about
    // 0.36 s.
    _flash = hit ? 1.0 : std::max(0.0, _flash - 2.8 * delta);
    _face->sprite.scale = base_sprite_scale * 1.56;
    _face->sprite.set_param("hit_pulse", _flash);
    _face->sprite.set_param("current_time", time);
    _face->request_redraw();
}

void AmbientPortalVfx::build_motes(VfxDraw::Quads& quads, double time, double flash, double speed,
                                   const eng::Texture& atlas) {
    quads.clear();
    const double cell = VfxTextures::PORTAL_CELL_SIZE;
    const double w = atlas.width();
    const double h = atlas.height();
    for (const Particle& p : shared_particles()) {
        const double head = time / (p.cycle / speed) + p.phase;
        for (int k = TRAIL_COUNT; k >= 0; --k) {
            // A trail sample is the same mote evaluated 0.025 of a cycle earlier per step;
            // dropping the whole part sends the mote back to its spawn radius after each cycle.
            double t = head - TRAIL_SAMPLE_STEP * k;
            t -= std::floor(t);
            // Easing makes the mote start slowly and speed up inward: halfway through the cycle e
            // is about 0.31, so it still stands at 69% of its spawn radius.
            const double e = std::pow(t, 1.7);
            const double distance = p.spawn_radius * (1.0 - e);
            const double angle =
                p.start_angle + p.spin_direction * p.swirl_turns * 2.0 * PI * e + p.swirl_phase * 0.25;
            const eng::Vector2 radial = eng::Vector2::from_angle(angle);
            const eng::Vector2 sideways = eng::Vector2(-radial.y, radial.x) * p.spin_direction;
            const eng::Vector2 at =
                radial * distance + sideways * (p.push * (1.0 - e) * e * 0.35 * p.spawn_radius);
            // Fades in over the first 15% of the cycle and out over the last 25%, which hides the
            // jump back to the spawn radius.
            double alpha = std::min(t / 0.15, 1.0) * std::min((1.0 - t) / 0.25, 1.0) * p.opacity;
            // TRAIL_FADE belongs to the trail branch alone: the head keeps its alpha and the first
            // sample gets 0.5 x 0.45 = 0.225 of it.
            alpha *= k == 0 ? 1.0 : (k == 1 ? 0.5 : 0.0) * TRAIL_FADE;
            alpha = std::min(alpha + 0.12 * flash * (k == 0 ? 1.0 : 0.0), 0.92);
            if (alpha <= 0.01) {
                continue;
            }
            const double size = p.size * std::sin(PI * t) * (1.0 - 0.65 * t) * (1.0 + 0.14 * flash) *
                                (1.0 - 0.175 * k) * cell;
            if (size <= 0.0) {
                continue;
            }
            const int column = p.cell % VfxTextures::PORTAL_ATLAS_COLUMNS;
            const int row = p.cell / VfxTextures::PORTAL_ATLAS_COLUMNS;
            VfxDraw::add_quad(quads, at, size, angle + PI / 2.0 + time * p.spin,
                              VfxDraw::faded(PALETTE[static_cast<size_t>(p.palette_index)], alpha), true,
                              eng::Rect(column * cell / w, row * cell / h, cell / w, cell / h));
        }
    }
}

const std::array<AmbientPortalVfx::Particle, AmbientPortalVfx::PARTICLE_COUNT>&
AmbientPortalVfx::shared_particles() {
    static const auto particles = [] {
        std::array<Particle, PARTICLE_COUNT> all{};
        for (int i = 0; i < PARTICLE_COUNT; ++i) {
            all[static_cast<size_t>(i)] = particle(i);
        }
        return all;
    }();
    return particles;
}

void AmbientPortalVfx::draw(eng::DrawList& list) {
    if (!_atlas) {
        return;
    }
    // The motes depend only on the time, the swirl speed and the flash, which a board's portals
    // mostly share (made with the board, hit alike), so each such look is worked out once and
    // every portal showing it draws the same quads in its own place.
    struct Look {
        double time = -1.0;
        double flash = 0.0;
        double speed = 0.0;
        const eng::Texture* atlas = nullptr;
        VfxDraw::Quads quads;
    };
    static std::array<Look, 4> looks;
    static size_t next = 0;
    const double speed = swirl_speed();
    Look* look = nullptr;
    for (Look& candidate : looks) {
        // Exact comparison works because the fields are plain copies of these values; an entry not
        // yet filled has a null atlas and cannot match, as _atlas is set here.
        if (candidate.atlas == _atlas.get() && candidate.time == _time && candidate.flash == _flash &&
            candidate.speed == speed) {
            look = &candidate;
            break;
        }
    }
    if (look == nullptr) {
        // On a miss the entries are overwritten in turn, so a fifth distinct look replaces the one
        // built longest ago.
        look = &looks[next];
        next = (next + 1) % looks.size();
        look->time = _time;
        look->flash = _flash;
        look->speed = speed;
        look->atlas = _atlas.get();
        build_motes(look->quads, _time, _flash, speed, *_atlas);
    }
    const eng::BlendMode blend = list.blend_mode();
    list.set_blend_mode(eng::BlendMode::ADD);
    list.draw_triangles(look->quads.vertices, look->quads.indices, _atlas);
    list.set_blend_mode(blend);
}

}  // namespace game
