#pragma once

#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/items/item.h"

namespace game {

/// Where a presentation flush delivers what it took from the queue. The play screen's sink
/// forwards to the event bus and starts item flights; tests record the calls. Called only from
/// `PresentationQueue::flush`, on the rendered-frame step.
class PresentationSink {
public:
    virtual ~PresentationSink() = default;
    virtual void money_text(double amount, eng::Vector2 canvas_position) = 0;
    /// One merged score text: the summed amount at the mean position of the merged events.
    virtual void score_text(double amount, eng::Vector2 canvas_position, bool is_crit) = 0;
    virtual void feedback_text(const std::string& text, eng::Vector2 canvas_position, eng::Color color) = 0;
    virtual void score_expression(const eng::Dictionary& payload) = 0;
    /// `payload` already carries "anchor_position" (the event's canvas position).
    virtual void item_to_bag(const ItemRef& item, const eng::Dictionary& payload) = 0;
    /// Sent once per flush, after the texts, with the largest amplitude and duration asked for.
    virtual void screen_shake(double amplitude, double duration) = 0;
};

}  // namespace game
