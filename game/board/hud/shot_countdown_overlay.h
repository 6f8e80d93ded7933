#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace eng {
class Label;
class Tween;
}  // namespace eng

namespace game {

class ShotBudget;

/// The large countdown of the last 30 seconds of a shot's wall-clock limit: an intro text, then
/// "30s" down to "1s", amber down to 11 and red from 10. Node "ShotCountdownOverlay" on a
/// canvas layer of its own; the play screen calls `update_from_budget` every rendered frame.
class ShotCountdownOverlay : public eng::Widget {
public:
    static constexpr int WARNING_SECONDS = 30;
    static constexpr int URGENT_SECONDS = 10;
    static constexpr double INTRO_SECONDS = 0.74;
    /// The intro's words at the top of their pop.
    static constexpr double INTRO_PEAK_SCALE = 1.14;
    static constexpr int FONT_SIZE = 96;
    /// A text too wide for the screen at its pop shrinks, never below this.
    static constexpr int MIN_FONT_SIZE = 40;
    static constexpr int OUTLINE_SIZE = 8;
    /// Room kept free on either side of the words at the top of their pop.
    static constexpr double SIDE_MARGIN = 24.0;
    static const eng::Color NORMAL_COLOR;
    static const eng::Color URGENT_COLOR;

    ShotCountdownOverlay();

    /// Reads the budget's `active`, forcing flag, limit and remaining time. Null budget or
    /// `enabled` false resets the countdown.
    void update_from_budget(const ShotBudget* budget, bool enabled = true);
    /// The same, with the remaining seconds given (tests and tools).
    void update_from_remaining(bool active, bool forcing, double max_seconds, double remaining,
                               bool enabled = true);
    void reset_countdown();

    bool is_countdown_started() const { return _countdown_started; }
    bool is_intro_playing() const { return _intro_playing; }
    int get_last_second() const { return _last_second; }
    std::string get_text() const;
    eng::Color get_text_color() const;
    /// Ends the intro now (its animation's last step).
    void finish_intro();

    /// "%ds" of `second`.
    static std::string second_text(int second);
    static eng::Color second_color(int second);

protected:
    void on_ready() override;
    void on_resized() override;

private:
    void _layout_label();
    void _start_intro(int second);
    void _show_second(int second);
    void _stop_animation();

    eng::Label* _label = nullptr;
    std::string _text;
    eng::Color _text_color = NORMAL_COLOR;
    std::shared_ptr<eng::Tween> _animation;
    bool _countdown_started = false;
    bool _intro_playing = false;
    int _pending_second = 0;
    int _last_second = 0;
};

}  // namespace game
