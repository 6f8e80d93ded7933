/*
 * Bursts shards outward, then has them chase a ball and vanish on reaching it, with an expanding
 * ring behind them. play sets up the state and turns updates on; update moves each shard through
 * BURST, HOMING and ABSORBED; draw only reads the result. The ball is held by id and looked up
 * again at each use, so when it is gone the shards head for its last known position. The
 * multiplier text is requested once per play, at the first arrival or at the end at the latest.
 */
#include "game/fx/world/effects/items/axe_absorb_vfx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_run_bus.h"
#include "game/fx/world/framework/vfx_textures.h"
#include "game/itemtext/item_text.h"
#include "game/run/game_event_bus.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;
// The particle pack's flare and spark are drawn with the made-in-code glow star and sharp star.
constexpr const char* GLOW = VfxTextures::ROUND_GLOW;
constexpr const char* FLARE = VfxTextures::GLOW_STAR;
constexpr const char* SPARK = VfxTextures::SHARP_STAR;

const std::array<eng::Color, 4> PRIMARY = {
    eng::Color(0.75f, 0.75f, 0.75f, 1.0f), eng::Color(0.22f, 0.65f, 1.0f, 1.0f),
    eng::Color(0.75f, 0.25f, 1.0f, 1.0f), eng::Color(1.0f, 0.45f, 0.15f, 1.0f)};
const std::array<eng::Color, 4> SECONDARY = {
    eng::Color(0.98f, 0.98f, 0.98f, 1.0f), eng::Color(0.55f, 0.85f, 1.0f, 1.0f),
    eng::Color(0.95f, 0.55f, 1.0f, 1.0f), eng::Color(1.0f, 0.95f, 0.35f, 1.0f)};

}  // namespace

AxeAbsorbVfx::AxeAbsorbVfx() : VfxEffect("AxeAbsorbVfx") {
    set_update_enabled(false);
}

// Falls back to 0 rather than to the nearest end: 7 gives 0, not 3, so the result fits the
// four-entry colour tables.
int AxeAbsorbVfx::clamp_rarity(int64_t rarity) {
    return rarity >= 0 && rarity <= 3 ? static_cast<int>(rarity) : 0;
}

eng::Color AxeAbsorbVfx::primary_color(int rarity) {
    return PRIMARY[static_cast<size_t>(clamp_rarity(rarity))];
}

eng::Color AxeAbsorbVfx::secondary_color(int rarity) {
    return SECONDARY[static_cast<size_t>(clamp_rarity(rarity))];
}

void AxeAbsorbVfx::play(const eng::Dictionary& params) {
    _shards.clear();
    const eng::Variant ball = params.get("ball");
    _ball = ball.is_object_id() ? ball.as_object_id() : eng::ObjectId();
    const eng::Variant multiplier = params.get("multiplier");
    _multiplier = multiplier.is_number() ? multiplier.as_float() : 1.0;
    const eng::Variant rarity = params.get("rarity");
    // A rarity is an index into the colour table: anything outside it plays as common.
    _rarity = clamp_rarity(rarity.is_number() ? rarity.as_int() : 0);
    _elapsed = 0.0;
    _text_requested = false;
    const auto* node = eng::object_cast<eng::Node>(_ball);
    // Without a ball the shards home on the effect's own position.
    _target = node != nullptr ? node->get_global_position() : get_global_position();
    // The shake grows with rarity: 8.5 and 0.16 at rarity 0, 14.5 and 0.28 at rarity 3.
    VfxRunBus::shake(*this, 8.5 + 2.0 * _rarity, 0.16 + 0.04 * _rarity);
    const eng::Color primary = primary_color(_rarity);
    const eng::Color secondary = secondary_color(_rarity);
    _ring_color = VfxDraw::faded(primary, 0.8);
    _ring_radius = 0.0;
    // Rarities 0 to 3 give 8, 12, 16 and 20 shards.
    const int count = 8 + 4 * _rarity;
    eng::Rng& rng = VfxRandom::get();
    for (int i = 0; i < count; ++i) {
        Shard shard;
        shard.velocity = eng::Vector2::from_angle(VfxRandom::range(0.0, 2.0 * PI)) *
                         VfxRandom::range(MIN_SPEED, MAX_SPEED);
        shard.radius = VfxRandom::range(4.0, 7.5);
        shard.color = primary.lerp(secondary, static_cast<float>(rng.randf()));
        shard.rotation = VfxRandom::range(0.0, 2.0 * PI);
        shard.spin = VfxRandom::range(-14.0, 14.0);
        const int corners = rng.randf() < 0.5 ? 3 : 4;
        for (int k = 0; k < corners; ++k) {
            const double angle = 2.0 * PI * k / corners + VfxRandom::range(-0.16, 0.16);
            shard.polygon.push_back(eng::Vector2::from_angle(angle) *
                                    (shard.radius * VfxRandom::range(0.65, 1.15)));
        }
        _shards.push_back(std::move(shard));
    }
    _playing = true;
    set_update_enabled(true);
    request_redraw();
}

void AxeAbsorbVfx::_request_text() {
    if (_text_requested) {
        return;
    }
    // Set before the emit and even when no bus is found, so each play asks at most once.
    _text_requested = true;
    if (GameEventBus* bus = VfxRunBus::of(*this)) {
        bus->feedback_text_requested.emit(ItemText::feedback_multiplier_text(_multiplier), _target,
                                          ItemText::feedback_multiplier_color());
    }
}

void AxeAbsorbVfx::update(double delta) {
    _elapsed += delta;
    if (const auto* node = eng::object_cast<eng::Node>(_ball)) {
        _target = node->get_global_position();
    }
    // p runs from 0 to 1 over the explosion, so the ring reaches full radius just as its alpha
    // reaches 0 and the shards turn to homing.
    const double p = std::clamp(_elapsed / EXPLOSION_DURATION, 0.0, 1.0);
    _ring_radius = RING_RADIUS * p;
    _ring_color.a = static_cast<float>(0.8 * (1.0 - p));
    const eng::Vector2 target = _local_target();
    // A long frame must not overshoot the blend: the factor stops at the target direction.
    const double blend = std::min(15.0 * delta, 1.0);
    bool moved = false;
    for (Shard& shard : _shards) {
        if (shard.state == ShardState::ABSORBED) {
            continue;
        }
        // Set before the arrival test, so the update that absorbs the last shard still counts as
        // moving and the effect ends on the next one.
        moved = true;
        shard.trail.push_back(shard.position);
        // Dropping the front point keeps the trail ordered from oldest to newest, which draw
        // relies on for its fade.
        if (shard.trail.size() > static_cast<size_t>(TRAIL_LENGTH)) {
            shard.trail.erase(shard.trail.begin());
        }
        if (shard.state == ShardState::BURST) {
            shard.position = shard.position + shard.velocity * delta;
            shard.velocity = shard.velocity * 0.9;
            // The state changes after this step's burst move, so homing begins on the next update.
            if (_elapsed >= EXPLOSION_DURATION) {
                shard.state = ShardState::HOMING;
            }
        } else {
            const eng::Vector2 to_target = target - shard.position;
            if (to_target.length() < ABSORB_DISTANCE) {
                shard.state = ShardState::ABSORBED;
                _request_text();
                continue;
            }
            shard.homing_time += delta;
            // The wanted speed grows from ABSORB_SPEED to 2.5 times that over 0.4 s of homing: at
            // 0.2 s it is 1.75 times ABSORB_SPEED.
            const double speed =
                eng::lerp(ABSORB_SPEED, 2.5 * ABSORB_SPEED, std::clamp(shard.homing_time / 0.4, 0.0, 1.0));
            shard.velocity = shard.velocity.lerp(to_target.normalized() * speed, blend);
            shard.position = shard.position + shard.velocity * delta;
        }
        shard.rotation += shard.spin * delta;
    }
    // MAX_LIFETIME ends the effect even if some shards never catch a moving ball; the text request
    // here covers the case where none arrived.
    if (!moved || _elapsed >= MAX_LIFETIME) {
        _request_text();
        _playing = false;
        request_redraw();
        finish();
        return;
    }
    request_redraw();
}

void AxeAbsorbVfx::draw(eng::DrawList& list) {
    if (!_playing) {
        return;
    }
    const double p = std::clamp(_elapsed / EXPLOSION_DURATION, 0.0, 1.0);
    const eng::TextureRef glow = VfxTextures::get(GLOW);
    const eng::TextureRef flare = VfxTextures::get(FLARE);
    list.set_blend_mode(eng::BlendMode::ADD);
    if (_ring_radius > 1.0 && 1.0 - p > 0.01) {
        VfxDraw::quad(list, eng::Vector2(), 2.0 * _ring_radius, 0.0, VfxDraw::faded(_ring_color, 1.0 - p),
                      glow);
        // Brightens by 20% with each channel held to 1: a red of 0.95 would become 1.14 and stays
        // at 1.
        const eng::Color bright(std::min(1.0f, _ring_color.r * 1.2f), std::min(1.0f, _ring_color.g * 1.2f),
                                std::min(1.0f, _ring_color.b * 1.2f), std::min(1.0f, _ring_color.a * 1.2f));
        VfxDraw::quad(list, eng::Vector2(), _ring_radius, 2.0 * _elapsed, bright, flare);
    }
    const eng::TextureRef spark = VfxTextures::get(SPARK);
    for (const Shard& shard : _shards) {
        if (shard.state == ShardState::ABSORBED) {
            continue;
        }
        const size_t n = shard.trail.size();
        for (size_t i = 0; i < n; ++i) {
            // Runs from 0 at the oldest point to 1 at the newest: five points give 0, 0.25, 0.5,
            // 0.75 and 1. The max avoids dividing by zero for a single point.
            const double r = static_cast<double>(i) / static_cast<double>(std::max<size_t>(1, n - 1));
            VfxDraw::quad(list, shard.trail[i], 3.5 * shard.radius * r, 0.0,
                          VfxDraw::faded(shard.color, 0.35 * r), glow);
        }
        // Normal blending lets the shard's body cover what lies below it; the spark on top needs
        // ADD again, as does the next shard's trail.
        list.set_blend_mode(eng::BlendMode::NORMAL);
        // Four slots match the three or four corners made in play.
        std::array<eng::Vector2, 4> corners{};
        for (size_t k = 0; k < shard.polygon.size(); ++k) {
            corners[k] = shard.position + shard.polygon[k].rotated(shard.rotation);
        }
        const std::array<eng::Color, 1> color = {shard.color};
        list.draw_polygon(std::span<const eng::Vector2>(corners.data(), shard.polygon.size()), color);
        list.set_blend_mode(eng::BlendMode::ADD);
        VfxDraw::quad(list, shard.position, 2.2 * shard.radius, shard.rotation, eng::Color(1, 1, 1, 1),
                      spark);
    }
    // The flare on the ball waits for the text request, so it first shows once a shard has
    // arrived, and it is left out when the ball is gone.
    if (_text_requested && eng::object_cast<eng::Node>(_ball) != nullptr) {
        VfxDraw::quad(list, _local_target(), 50.0, -3.0 * _elapsed,
                      VfxDraw::faded(primary_color(_rarity), 0.4), flare);
    }
    list.set_blend_mode(eng::BlendMode::NORMAL);
}

}  // namespace game
