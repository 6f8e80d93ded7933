/*
 * Computes the beam's angle, length and tip from elapsed time alone, so its pose does not depend
 * on how the frames fell, while the sparks, the tip trail and the set of slashed pegs build up
 * frame by frame. play stores the timing and clears that state, _advance adds to it, and draw only
 * reads it. Positions are kept in canvas coordinates, which is why play puts the node at zero.
 */
#include "game/fx/world/effects/items/neutron_star_laser_sweep_vfx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_params.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_textures.h"
#include "game/items/peg_actor.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;
// The particle pack's flare, muzzle puff and sparks are drawn with the nearest made-in-code
// pictures: the glow star for the flare, the smoke puff for the muzzle, the sharp star for both
// sparks and the round glow for the soft light.
constexpr const char* FLARE = VfxTextures::GLOW_STAR;
constexpr const char* MUZZLE = VfxTextures::SMOKE;
constexpr const char* STAR_SPARK = VfxTextures::SHARP_STAR;
constexpr const char* FLASH_SPARK = VfxTextures::SHARP_STAR;
constexpr const char* SOFT_GLOW = VfxTextures::ROUND_GLOW;

const eng::Color VIOLET(0.62f, 0.32f, 1.0f, 1.0f);
const eng::Color CYAN(0.35f, 0.9f, 1.0f, 1.0f);
const eng::Color BLUISH_WHITE(0.85f, 0.93f, 1.0f, 1.0f);
const eng::Color BLUE(0.3f, 0.55f, 1.0f, 1.0f);
// The two lilac tones are for the sparks thrown from pegs; muzzle and tip sparks use BLUISH_WHITE
// and VIOLET.
const eng::Color LILAC_WHITE(0.95f, 0.9f, 1.0f, 1.0f);
const eng::Color LIGHT_VIOLET(0.78f, 0.6f, 1.0f, 1.0f);

/// The signed turn from `from` to `to`, the shorter way round (-pi..pi].
double shorter_arc(double from, double to) {
    // fmod keeps the sign of its dividend, so the result lies within one full turn either way and
    // a single correction is enough. From 3.0 to -3.0 it gives -6.0, which becomes about 0.283; an
    // exact half turn comes out as +pi.
    double turn = std::fmod(to - from, 2.0 * PI);
    if (turn > PI) {
        turn -= 2.0 * PI;
    } else if (turn <= -PI) {
        turn += 2.0 * PI;
    }
    return turn;
}

}  // namespace

NeutronStarLaserSweepVfx::NeutronStarLaserSweepVfx() : TimedVfx("NeutronStarLaserSweepVfx") {}

void NeutronStarLaserSweepVfx::play(const eng::Dictionary& params) {
    _origin = VfxParams::point(params, "origin");
    _depth = VfxParams::number(params, "depth", 500.0);
    _width = VfxParams::number(params, "laser_width", 28.0);
    _start_angle = VfxParams::number(params, "start_angle", -PI / 2.0);
    _end_angle = VfxParams::number(params, "end_angle", -PI / 2.0);
    _delay = std::max(0.0, VfxParams::number(params, "sweep_start_delay", 0.15));
    _duration = std::max(0.0, VfxParams::number(params, "sweep_duration", 0.5));
    const eng::Variant board = params.get("board");
    // A board that is not an object id becomes a default id, so the board of an earlier play is
    // not carried over.
    _board = board.is_object_id() ? board.as_object_id() : eng::ObjectId();
    set_position(eng::Vector2());
    _jitter = eng::Vector2();
    _sparks.clear();
    _history.clear();
    _slashed.clear();
    // The opening muzzle burst needs the origin and start angle read above, and must follow the
    // clearing of _sparks.
    for (int i = 0; i < 12; ++i) {
        _add_spark(_origin, _start_angle + VfxRandom::range(-0.35, 0.35), 160, 380, 0.2, 0.4, 30, 60, 0.93,
                   MUZZLE, true, 4.0, 0.6, false);
    }
    _start(_delay + _duration + FADE_SECONDS);
}

// Holds the start angle while the beam grows, then turns linearly. With a delay of 0.15 and a
// duration of 0.5, a turn from -pi/2 to 0 stands at -pi/4 when e is 0.4.
double NeutronStarLaserSweepVfx::angle_at(double e) const {
    if (e < _delay) {
        return _start_angle;
    }
    if (e < _delay + _duration && _duration > 0.0) {
        return _start_angle + shorter_arc(_start_angle, _end_angle) * (e - _delay) / _duration;
    }
    return _end_angle;
}

double NeutronStarLaserSweepVfx::length_at(double e) const {
    // With a zero delay the division is not reached for any e from 0 up, and the beam has its full
    // length at once. At e = 0.06 of a 0.15 s delay, a depth of 500 gives 200.
    return e < _delay ? _depth * e / _delay : _depth;
}

// The tip without jitter, so the trail and the tip sparks follow the true sweep; draw adds the
// jitter itself.
eng::Vector2 NeutronStarLaserSweepVfx::tip_at(double e) const {
    return _origin + eng::Vector2::from_angle(angle_at(e)) * length_at(e);
}

// Angles are in radians. `spin` bounds a random turning speed in either direction, `white_share`
// is the chance of the whiter of the two tones, and `lilac` picks which pair of tones is used.
void NeutronStarLaserSweepVfx::_add_spark(eng::Vector2 at, double direction, double speed_lo, double speed_hi,
                                          double life_lo, double life_hi, double size_lo, double size_hi,
                                          double drag, const char* texture, bool rotate_with_direction,
                                          double spin, double white_share, bool lilac) {
    VfxSparkList::Spark spark;
    spark.position = at;
    spark.velocity = eng::Vector2::from_angle(direction) * VfxRandom::range(speed_lo, speed_hi);
    spark.life = VfxRandom::range(life_lo, life_hi);
    spark.size = VfxRandom::range(size_lo, size_hi);
    spark.drag = drag;
    spark.texture = VfxTextures::get(texture);
    spark.rotation = rotate_with_direction ? direction : VfxRandom::range(0.0, 2.0 * PI);
    spark.spin = VfxRandom::range(-spin, spin);
    const bool white = VfxRandom::get().randf() < white_share;
    spark.color = lilac ? (white ? LILAC_WHITE : LIGHT_VIOLET) : (white ? BLUISH_WHITE : VIOLET);
    _sparks.add(std::move(spark));
}

void NeutronStarLaserSweepVfx::_slash_pegs(double angle) {
    auto* pegs = eng::object_cast<eng::Node>(_board);
    if (pegs == nullptr) {
        return;
    }
    // The tolerance is an angle, so the band that counts as hit widens with distance: 3.5 degrees
    // is about 0.061 rad, or some 30 px to either side at 500 px from the origin.
    const double tolerance = SLASH_ANGLE_DEGREES * PI / 180.0;
    for (const auto& child : pegs->get_children()) {
        const auto* peg = dynamic_cast<const PegActor*>(child.get());
        if (peg == nullptr || peg->is_disabled() || _slashed.contains(child->id())) {
            continue;
        }
        const eng::Vector2 at = child->get_global_position();
        const eng::Vector2 offset = at - _origin;
        // Comparing through shorter_arc keeps the test right where angles wrap: a beam at 3.12 and
        // a peg at -3.12 are about 0.043 apart, not 6.24.
        if (offset.length() > _depth || std::abs(shorter_arc(angle, offset.angle())) > tolerance) {
            continue;
        }
        // Remembering the id gives each peg one burst per play, although the beam stays within
        // tolerance of it for several frames.
        _slashed.insert(child->id());
        for (int i = 0; i < 8; ++i) {
            _add_spark(at, VfxRandom::range(0.0, 2.0 * PI), 120, 280, 0.25, 0.45, 20, 40, 0.93, STAR_SPARK,
                       false, 6.0, 0.65, true);
        }
    }
}

void NeutronStarLaserSweepVfx::_advance(double delta) {
    const double e = elapsed();
    const double angle = angle_at(e);
    const double turn_end = _delay + _duration;
    const eng::Vector2 normal = eng::Vector2::from_angle(angle + PI / 2.0);
    // The shake is sideways to the beam and shrinks with age, from 5 px either way to a floor of 1
    // px. Halfway through the lifetime it is at most 2.5 px.
    _jitter = normal * (VfxRandom::range(-5.0, 5.0) * std::clamp(1.0 - e / lifetime(), 0.2, 1.0));
    const eng::Vector2 tip = tip_at(e);
    // The trail records tips only during the sweep, holding the newest TIP_HISTORY of them.
    // Afterwards it loses its oldest point each frame, so the swept fan closes up towards the
    // final angle.
    if (e >= _delay && e <= turn_end) {
        _history.push_back(tip);
        while (_history.size() > static_cast<size_t>(TIP_HISTORY)) {
            _history.pop_front();
        }
    } else if (e > turn_end && !_history.empty()) {
        _history.pop_front();
    }
    if (e < turn_end) {
        for (int i = 0; i < 2; ++i) {
            _add_spark(_origin, angle + VfxRandom::range(-0.18, 0.18), 180, 420, 0.15, 0.35, 25, 50, 0.94,
                       MUZZLE, true, 3.0, 0.55, false);
        }
    }
    // Pegs are tested only once the beam has its full length, because _slash_pegs compares against
    // _depth and not the current length.
    if (e >= _delay && e < turn_end) {
        for (int i = 0; i < 3; ++i) {
            _add_spark(tip, angle + VfxRandom::range(-0.6, 0.6), 200, 450, 0.2, 0.45, 16, 32, 0.92,
                       FLASH_SPARK, false, 8.0, 0.6, false);
        }
        _slash_pegs(angle);
    }
    _sparks.advance(delta);
}

void NeutronStarLaserSweepVfx::draw(eng::DrawList& list) {
    if (!is_playing()) {
        return;
    }
    const double e = elapsed();
    const double turn_end = _delay + _duration;
    // Full strength up to the end of the sweep, then linear to zero: with the sweep ending at 0.65
    // s, e = 0.725 gives 0.5. The factor scales widths as well as opacity.
    const double f = e <= turn_end ? 1.0 : std::clamp(1.0 - (e - turn_end) / FADE_SECONDS, 0.0, 1.0);
    list.set_blend_mode(eng::BlendMode::ADD);
    const size_t n = _history.size();
    // Neighbouring tips and the origin form one thin triangle each, so at least two points are
    // needed. With ten points the opacity rises from 0.02 at the oldest wedge to 0.18 at the
    // newest, before the fade.
    for (size_t i = 1; n >= 2 && i < n; ++i) {
        const std::array<eng::Vector2, 3> wedge = {_origin, _history[i - 1], _history[i]};
        const std::array<eng::Color, 1> color = {
            VfxDraw::faded(VIOLET, 0.2 * (static_cast<double>(i) / static_cast<double>(n)) * f)};
        list.draw_polygon(wedge, color);
    }
    if (f > 0.0) {
        const eng::Vector2 tip = tip_at(e) + _jitter;
        list.draw_line(_origin, tip, VfxDraw::faded(VIOLET, 0.65 * f), 0.7 * _width * f);
        list.draw_line(_origin, tip, VfxDraw::faded(CYAN, 0.82 * f), 0.3 * _width * f);
        // The core's width is held between 1.5 and 4 px. A 28 px beam gives 3.36 px, and late in
        // the fade the core stays at 1.5 px and disappears through its opacity alone.
        list.draw_line(_origin, tip, VfxDraw::faded(BLUISH_WHITE, 0.95 * f),
                       std::clamp(0.12 * _width * f, 1.5, 4.0));
        const eng::TextureRef glow = VfxTextures::get(SOFT_GLOW);
        const eng::TextureRef flare = VfxTextures::get(FLARE);
        VfxDraw::quad(list, _origin, 96.0 * f, 0.0, VfxDraw::faded(VIOLET, 0.5 * f), glow);
        VfxDraw::quad(list, _origin, 128.0 * (f + 0.15 * std::sin(35.0 * e)), 2.0 * e,
                      VfxDraw::faded(BLUISH_WHITE, 0.7 * f), flare);
        VfxDraw::quad(list, tip, 56.0 * f, 0.0, VfxDraw::faded(BLUE, 0.55 * f), glow);
        VfxDraw::quad(list, tip, 80.0 * f, -3.0 * e, VfxDraw::faded(BLUISH_WHITE, 0.75 * f), flare);
    }
    _sparks.draw(list);
    list.set_blend_mode(eng::BlendMode::NORMAL);
}

}  // namespace game
