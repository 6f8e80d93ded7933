#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/time/task.h"
#include "engine/ui/widget.h"

namespace eng {
class Label;
}

namespace game {

/// The pop-up of a failed round: the score reached against the target and one button that takes
/// the round's free retry or restarts the run. Node "UI/RetryOverlay" of the play screen, which
/// calls `show_failure` and listens to the two signals. Its "Panel" child carries the texts and
/// the button and plays the shared pop-up motion in and out.
class RetryOverlay : public eng::Widget {
public:
    RetryOverlay();

    /// Shows the overlay with "<score> / <target>" in compact digits and the button enabled.
    void show_failure(double score, double target_score, bool can_retry);
    /// The button: once per `show_failure`, emits `retry_requested` or `restart_requested` after
    /// the panel's exit motion (at once when the overlay is not in the tree).
    void press_button();
    eng::Widget* get_panel() const { return _panel; }

    bool is_retry_available() const { return _retry_available; }
    bool is_button_enabled() const { return _button_enabled; }
    const std::string& get_value_text() const { return _value_text; }
    const std::string& get_button_text() const { return _button_text; }
    static std::string value_text(double score, double target_score);

    eng::Signal<> retry_requested;
    eng::Signal<> restart_requested;

    void draw(eng::DrawList& list) override;
    void handle_pointer_input(const eng::InputEvent& event) override;

protected:
    void on_ready() override;

private:
    eng::Task _exit_then_emit(bool retry);
    void _emit_choice(bool retry);

    eng::Widget* _panel = nullptr;
    eng::Label* _title = nullptr;
    eng::Label* _value = nullptr;
    eng::Label* _button = nullptr;
    bool _retry_available = false;
    bool _button_enabled = false;
    std::string _value_text;
    std::string _button_text;
};

}  // namespace game
