#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/fx/screen/floating_text_animation_style.h"

namespace game {

/// One live floating text of FloatingTextLayer: not a node, just what the layer draws. Shared:
/// the caller that receives it may keep it and add fields to `extra`; the layer owns its life.
struct FloatingTextRecord {
    std::string text;
    /// Size at font size 34; remeasured whenever `text` changes.
    eng::Vector2 base_size;
    eng::Color color;
    FloatingTextAnimationStyle style = FloatingTextAnimationStyle::POP_RISE;
    /// Start of the rise (after the spawn offset and the screen clamp), layer coordinates.
    eng::Vector2 position;
    eng::Vector2 target_position;
    /// Seconds.
    double elapsed = 0.0;
    double duration = 0.85;
    double size_scale = 1.0;
    /// "score" or "status" for texts that absorb later ones; empty for money and wave texts.
    std::string merge_kind;
    double score_amount = 0.0;
    double score_target = 0.0;
    bool score_is_crit = false;
    /// Status texts: text and colour joined by "|", and the text before any count.
    std::string merge_key;
    std::string base_text;
    int merge_count = 1;
    /// Free for the caller.
    eng::Dictionary extra;
};

using FloatingTextRecordRef = std::shared_ptr<FloatingTextRecord>;

}  // namespace game
