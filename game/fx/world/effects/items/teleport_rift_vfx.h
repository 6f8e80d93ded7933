#pragma once

#include <string>
#include <vector>

#include "game/fx/world/effects/items/teleport_rift_sprite.h"
#include "game/fx/world/framework/vfx_effect.h"
#include "game/fx/world/framework/vfx_spark_list.h"

namespace game {

/// "teleport_rift": both ends of a ball's teleport. "mode" "suck_in" (the default) bursts debris
/// at the ball and sends a wavy laser to "target_pos" (canvas), ending with its laser at 0.52 s;
/// any other mode is the spit-out halo at the arrival, which grows in 0.25 s, holds its last
/// picture and is gone when its timer ends the play at 0.35 s. Stands at the request's
/// canvas position and draws relative to it. Every play ends once, by its own clock, and a play
/// on a running node drops the old one silently. Pooled by `VfxPool`.
///
/// The node also holds the rift line, a `TeleportRiftSprite` drawn with the program
/// SHADER_PATH: each play closes it, the suck-in opens it over its first 0.2 s and the spit-out
/// closes it again over 0.25 s from 0.25 s. It is hidden when the node becomes ready and never
/// shown, so its opening plays unseen; the laser and the halo are what the player sees.
class TeleportRiftVfx : public VfxEffect {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/fx/teleport_rift_vfx";
    static constexpr double SUCK_IN_LENGTH = 0.55;
    static constexpr double SUCK_IN_END = 0.52;
    static constexpr double SPIT_OUT_LENGTH = 0.25;
    /// The spit-out animation's fade would end at 0.5 s; its timer ends the play first, at 0.35 s.
    static constexpr double SPIT_OUT_END = 0.5;
    /// The safety net past the mode's length, as a timer that never outlives its play.
    static constexpr double TIMER_MARGIN = 0.1;
    static constexpr double LASER_WIDTH = 16.0;
    static constexpr const char* SHADER_PATH = "fx/world/teleport_rift";
    static constexpr const char* RIFT_SPRITE_NAME = "RiftSprite";
    static constexpr double RIFT_OPEN_SECONDS = 0.2;
    static constexpr double RIFT_CLOSE_DELAY = 0.25;
    static constexpr double RIFT_CLOSE_SECONDS = 0.25;

    TeleportRiftVfx();

    void play(const eng::Dictionary& params) override;
    void update(double delta) override;
    void draw(eng::DrawList& list) override;

    bool suck_in() const { return _suck_in; }
    bool has_target() const { return _has_target; }
    eng::Vector2 target() const { return _target; }
    double elapsed() const { return _elapsed; }
    /// The laser opacity a and the halo's scale and opacity at elapsed time `e` of this mode.
    /// When this play ends: the earlier of its animation's end and its timer.
    double end_time() const;
    double laser_alpha(double e) const;
    double halo_scale(double e) const;
    double halo_alpha(double e) const;
    /// The rift line's "line_length" and "open_ratio" at elapsed time `e` of this mode.
    double rift_opening(double e) const;
    TeleportRiftSprite& rift_sprite() const { return *_rift; }
    size_t debris_count() const { return _debris.size(); }
    size_t beam_particle_count() const { return _beam.size(); }
    int play_token() const { return _token; }

protected:
    void on_ready() override;

private:
    struct BeamParticle {
        double progress = 0.0;
        double speed = 0.0;
        eng::Color color;
        double size = 0.0;
        double offset = 0.0;
    };

    void _end();
    void _draw_suck_in(eng::DrawList& list) const;
    void _draw_spit_out(eng::DrawList& list) const;

    bool _suck_in = true;
    double _elapsed = 0.0;
    /// What was last drawn: redrawing stops at the mode's length and the last picture stays.
    double _drawn_at = 0.0;
    eng::Vector2 _target;
    bool _has_target = false;
    bool _ended = true;
    int _token = 0;
    VfxSparkList _debris;
    std::vector<BeamParticle> _beam;
    TeleportRiftSprite* _rift = nullptr;
};

}  // namespace game
