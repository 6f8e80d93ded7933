#pragma once

#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "game/items/item.h"

namespace game {

class Bucket;

/// The one stream of what the board shows, shakes and sounds. The feedback presenter, the bucket
/// field and the runtime root emit here; the play screen's parts listen here themselves: the HUD
/// read-out takes `hud_update`, the feedback throttle the texts, shakes, haptics, item flights
/// and sounds, the screen the bucket cards' refreshes. Nothing in between passes a signal on:
/// whoever has something to show emits it here.
///
/// One per play screen, owned by GameplayController (its `events`). Positions are canvas positions.
struct BoardEvents {
    /// The HUD should read the run again; true when the score should count up to its new value.
    eng::Signal<bool> hud_update;
    eng::Signal<double, eng::Vector2> money_text;
    eng::Signal<double, eng::Vector2, bool> score_text;
    /// A landing's score shown term by term.
    eng::Signal<eng::Dictionary> score_expression;
    eng::Signal<std::string, eng::Vector2, eng::Color> feedback_text;
    eng::Signal<double> haptic;
    /// Amplitude and duration.
    eng::Signal<double, double> score_shake;
    eng::Signal<> peg_impact;
    eng::Signal<Bucket*> bucket_cards_refresh;
    /// A ball landed in the bucket (once per landing, after the physics callback).
    eng::Signal<Bucket*> bucket_landed;
    eng::Signal<ItemRef, eng::Vector2> item_fly_to_bag;
};

}  // namespace game
