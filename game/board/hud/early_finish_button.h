#pragma once

#include <memory>

#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/ui/widget.h"

namespace eng {
class Label;
class Tween;
}  // namespace eng

namespace game {

/// The hold-to-finish button that takes the bag button's place after a round's first launch:
/// holding it for `hold_duration` seconds while available completes the hold; it then waits for
/// the shot to settle. A ring above the button fills while held (and runs back after a cancel),
/// a shaking "HOLD_TO_SKIP_CONTINUE" hint shows beside it, and a once-per-install coachmark can
/// explain it. A child of the bottom bar; passive, the play screen decides availability. Its
/// children "Icon", "HoldButton", "HoldHint/Text" and "Coachmark" are laid out by the button.
class EarlyFinishButton : public eng::Widget {
public:
    static constexpr double DEFAULT_HOLD_DURATION = 0.8;
    static constexpr double ICON_HOLD_SCALE = 0.96;
    static constexpr double HOLD_FEEDBACK_DELAY = 0.28;
    static constexpr double HOLD_FEEDBACK_RETURN_DURATION = 0.24;
    static constexpr double HOLD_POPUP_RADIUS = 23.0;
    static constexpr double RING_WIDTH = 4.5;
    static constexpr double HOLD_HINT_MIN_JITTER = 0.5;
    static constexpr double HOLD_HINT_MAX_JITTER = 4.0;
    static constexpr double COACHMARK_DURATION = 5.5;

    EarlyFinishButton();

    /// While waiting for settlement the value counts as false. Losing availability cancels a hold.
    void set_available(bool value, bool animate = true);
    void set_waiting_for_settlement(bool value);
    void reset_state();
    /// Only while available and not waiting: fades and grows in, stays 5.5 s, fades out.
    void show_coachmark();
    void hide_coachmark();

    /// The touch target went down / up (or the pointer left it).
    void press();
    void release();

    bool is_available() const { return _available; }
    bool is_waiting_for_settlement() const { return _waiting; }
    bool is_holding() const { return _holding; }
    bool is_coachmark_visible() const;
    /// The ring is drawn (during a hold and while it runs back after a cancel).
    bool is_hold_feedback_visible() const { return _feedback_visible; }
    bool is_hint_visible() const;
    double get_hold_progress() const { return _progress; }
    double get_displayed_hold_progress() const { return _displayed_progress; }
    /// The icon's grey mix: 0 in full colour, 1 greyed.
    double get_disabled_mix() const { return _disabled_mix; }
    double get_icon_scale() const { return _icon_scale; }
    /// The hint's shake amplitude in pixels for a hold at `progress`.
    static double hint_jitter(double progress);

    double hold_duration = DEFAULT_HOLD_DURATION;

    eng::Signal<> hold_started;
    eng::Signal<> hold_cancelled;
    eng::Signal<> hold_completed;

    void update(double delta) override;
    void draw(eng::DrawList& list) override;
    void handle_pointer_input(const eng::InputEvent& event) override;

protected:
    void on_ready() override;
    void on_resized() override;

private:
    void _cancel_hold(bool emit, bool run_back);
    void _clear_feedback();
    void _set_disabled_mix(double to, bool animate);
    /// Icon scale up to `peak` then back to 1 (the availability pulse and the completion bounce).
    void _bounce_icon(double peak, double down_duration);
    void _refresh_hint();
    void _retranslate();
    void _layout_children();

    bool _available = false;
    bool _waiting = false;
    bool _holding = false;
    bool _feedback_visible = false;
    double _progress = 0.0;
    double _displayed_progress = 0.0;
    double _disabled_mix = 1.0;
    double _icon_scale = 1.0;
    eng::Rng _rng;
    eng::Widget* _hint = nullptr;
    eng::Label* _hint_text = nullptr;
    eng::Vector2 _hint_home;
    eng::Widget* _coachmark = nullptr;
    eng::Label* _coach_title = nullptr;
    eng::Label* _coach_action = nullptr;
    eng::Label* _coach_detail = nullptr;
    std::shared_ptr<eng::Tween> _state_tween;
    std::shared_ptr<eng::Tween> _icon_tween;
    std::shared_ptr<eng::Tween> _feedback_tween;
    std::shared_ptr<eng::Tween> _coachmark_tween;
};

}  // namespace game
