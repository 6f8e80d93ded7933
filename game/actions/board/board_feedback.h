#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/core/vfx_handle.h"

namespace game {

class ActionFrame;

/// The board's feedback presenter as the command handlers see it: score, cash and texts.
/// Positions are canvas positions.
class BoardFeedback {
public:
    virtual ~BoardFeedback() = default;

    static constexpr eng::Color DEFAULT_TEXT_COLOR{1.0f, 0.9f, 0.28f, 1.0f};

    /// Adds to the run's score and shows it; `frame` may be null.
    virtual void commit_score_from_frame(double amount, eng::Vector2 position, bool is_crit,
                                         const std::shared_ptr<ActionFrame>& frame,
                                         bool bypass_bucket_expression) = 0;
    virtual void commit_speed_score(double amount, eng::Vector2 position) = 0;
    /// The amount granted (cut to the round's cap; negative takes cash away, never below 0).
    virtual double add_capped_cash(double amount) = 0;
    virtual double add_uncapped_cash(double amount) = 0;
    virtual void emit_money_text(double amount, eng::Vector2 position) = 0;
    /// Requests the effect. The completion handle when completion was asked for and something can
    /// play it, else null; the handle is shared, so a waiter may keep it past the request.
    virtual VfxHandleRef emit_vfx(const std::string& vfx_id, eng::Vector2 position,
                                  const eng::Dictionary& params, bool await_completion) = 0;
    /// The text is shown as it stands (never used as a format).
    virtual void show_feedback_text(const std::string& text, eng::Vector2 position,
                                    eng::Color color = DEFAULT_TEXT_COLOR) = 0;
    virtual void show_multiplier_text(double multiplier, eng::Vector2 position) = 0;
    /// A whole value without decimals, any other with one decimal.
    virtual std::string format_compact_number(double value) = 0;
    /// The key's text, or the key itself.
    virtual std::string tr_feedback(const std::string& key) = 0;
    virtual void request_hud_update(bool animate_score) = 0;
};

}  // namespace game
