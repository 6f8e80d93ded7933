/*
 * Turns a request with an origin and a target into one curved pulse, stored as a single batch
 * instance whose quad covers the chord between them. The start step fixes the transform, side and
 * strength, and the frame step then rewrites just the custom data with the current progress. Both
 * read the same clock, so a pulse's age is the clock minus its recorded start.
 */
#include "game/fx/world/effects/items/substitute_redirect_pulse_vfx.h"

#include <algorithm>

#include "game/fx/world/framework/vfx_params.h"

namespace game {

SubstituteRedirectPulseVfx::SubstituteRedirectPulseVfx()
    : SlotBatchVfx("SubstituteRedirectPulseVfx", CAPACITY_SETTING, 256, SHADER_PATH, "active_pulse_count",
                   "peak_active_pulse_count") {}

// A 210 px chord is half of 420, so it gives 0.22 + 0.18 x 0.5 = 0.31.
double SubstituteRedirectPulseVfx::curve_strength(double chord_length) {
    return 0.22 + (0.4 - 0.22) * std::clamp(chord_length / 420.0, 0.0, 1.0);
}

// The zero basis collapses the quad to a point, so a hidden slot covers no pixels whatever its
// colour.
void SubstituteRedirectPulseVfx::_write_hidden(int slot) {
    _batch.set_instance_transform(slot, eng::Transform(eng::Vector2(), eng::Vector2(), eng::Vector2()));
    _batch.set_instance_color(slot, eng::Color(0, 0, 0, 0));
    _batch.set_instance_custom_data(slot, 0.0f, 0.0f, 0.0f, 0.0f);
}

void SubstituteRedirectPulseVfx::_start(eng::Vector2, const eng::Dictionary& params, Completion completion) {
    const eng::Vector2 origin = VfxParams::point(params, "origin");
    const eng::Vector2 target = VfxParams::point(params, "target", origin);
    const eng::Vector2 chord = target - origin;
    if (chord.length_squared() <= 0.01) {
        // Nothing to bend between; the request is done, and a node with no other pulse ends on
        // its next frame.
        if (completion) {
            completion();
        }
        set_update_enabled(true);
        return;
    }
    Play play;
    // An even count gives -1, written to the custom data as 0; an odd count gives 1, written as 1.
    play.side = _counters.full() % 2 == 0 ? -1.0 : 1.0;
    play.strength = curve_strength(chord.length());
    play.slot = _take_slot();
    if (play.slot >= 0) {
        // Chord and across are the quad's full edge vectors around its middle: a chord of (420, 0)
        // gives across (0, 48) and a middle 210 px from the origin. The length check above keeps
        // normalized() away from a zero vector.
        const eng::Vector2 across = eng::Vector2(-chord.y, chord.x).normalized() * BAND_WIDTH;
        const eng::Vector2 middle = _to_local(origin + chord * 0.5);
        _batch.set_instance_transform(play.slot, eng::Transform(chord, across, middle));
        _batch.set_instance_color(play.slot, eng::Color(1, 1, 1, 1));
        _batch.set_instance_custom_data(play.slot, 0.0f, play.side > 0.0 ? 1.0f : 0.0f,
                                        static_cast<float>(play.strength), 1.0f);
    }
    // A pulse that got no slot is still recorded with its expiry and completion; it is just not
    // drawn.
    play.start = clock();
    play.expiry = clock() + LIFETIME_SECONDS;
    play.completion = std::move(completion);
    _record(std::move(play));
}

void SubstituteRedirectPulseVfx::_on_frame(Play& play) {
    if (play.slot < 0) {
        return;
    }
    const double progress = std::clamp((clock() - play.start) / LIFETIME_SECONDS, 0.0, 1.0);
    _batch.set_instance_custom_data(play.slot, static_cast<float>(progress), play.side > 0.0 ? 1.0f : 0.0f,
                                    static_cast<float>(play.strength), 1.0f);
}

}  // namespace game
