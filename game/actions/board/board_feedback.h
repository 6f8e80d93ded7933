#pragma once

#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/core/vfx_handle.h"
#include "game/itemtext/item_text.h"

namespace game {

class ActionFrame;

/// The board's feedback presenter as the command handlers see it: what the player sees of a
/// score, cash, texts and effects. It shows and changes nothing; `BoardScore` changes.
/// Positions are canvas positions.
class BoardFeedback {
public:
    virtual ~BoardFeedback() = default;

    static constexpr eng::Color DEFAULT_TEXT_COLOR{1.0f, 0.9f, 0.28f, 1.0f};

    /// Shows a score the round has taken: its text and the shake.
    virtual void show_score(double amount, eng::Vector2 position, bool is_crit) = 0;
    /// Shows a landing's score as its expression (a small one without a real multiplier as a plain
    /// text), and the shake. A frame without the ball or the bucket shows the plain text.
    virtual void show_landing_score(double amount, eng::Vector2 position, bool is_crit,
                                    const ActionFrame& frame) = 0;
    virtual void show_speed_score(double amount, eng::Vector2 position) = 0;
    virtual void emit_money_text(double amount, eng::Vector2 position) = 0;
    /// Requests the effect. The completion handle when completion was asked for and something can
    /// play it, else null; the handle is shared, so a waiter may keep it past the request.
    virtual VfxHandleRef emit_vfx(const std::string& vfx_id, eng::Vector2 position,
                                  const eng::Dictionary& params, bool await_completion) = 0;
    /// False when `emit_vfx` would request nothing (nobody plays effects and no handle is asked
    /// for): a caller may then skip building the effect's parameters.
    virtual bool plays_vfx(bool /*await_completion*/) const { return true; }
    /// The text is shown as it stands (never used as a format).
    virtual void show_feedback_text(const std::string& text, eng::Vector2 position,
                                    eng::Color color = DEFAULT_TEXT_COLOR) = 0;
    virtual void show_multiplier_text(double multiplier, eng::Vector2 position) = 0;
    /// A loss (a ball or peg gone) in the loss colour.
    void show_negative_text(const std::string& text, eng::Vector2 position) {
        show_feedback_text(text, position, ItemText::feedback_negative_color());
    }
    /// A whole value without decimals, any other with one decimal.
    virtual std::string format_compact_number(double value) = 0;
    /// The key's text, or the key itself.
    virtual std::string tr_feedback(const std::string& key) = 0;
    virtual void request_hud_update(bool animate_score) = 0;
};

}  // namespace game
