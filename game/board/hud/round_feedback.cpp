/*
 * Plays the confetti and the clear banner as one awaitable sequence over nodes it does not own.
 * setup keeps their ids rather than pointers and must run first, since without an overlay the
 * sequence stops after its first delay. The sequence looks the nodes up again after its waits,
 * because any of them may be gone by then.
 */
#include "game/board/hud/round_feedback.h"

#include <functional>

#include "engine/core/translation.h"
#include "engine/scene/tween.h"
#include "engine/time/wait.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "game/fx/screen/confetti_burst.h"

namespace game {

namespace {

// Labels are widgets: their scale is the widget's own (about its pivot), so it is tweened through
// the widget, never through the bare node transform.
std::function<void(double)> widget_scale_setter(eng::ObjectId id) {
    // The setter holds the id and resolves it at every step, so a label freed during the tween
    // turns the remaining steps into no-ops.
    return [id](double value) {
        if (auto* widget = eng::object_cast<eng::Widget>(id)) {
            widget->set_scale({value, value});
        }
    };
}

}  // namespace

RoundFeedback::RoundFeedback() : eng::Node("RoundFeedbackController") {}

void RoundFeedback::setup(eng::Node* confetti, eng::Node* clear_overlay, eng::Node* clear_label) {
    auto* burst = dynamic_cast<ConfettiBurst*>(confetti);
    _confetti = burst != nullptr ? burst->id() : eng::ObjectId();
    if (burst != nullptr) {
        burst->clear();
    }
    _overlay = clear_overlay != nullptr ? clear_overlay->id() : eng::ObjectId();
    _label = clear_label != nullptr ? clear_label->id() : eng::ObjectId();
    if (clear_overlay != nullptr) {
        clear_overlay->hide();
    }
    if (auto* label = eng::object_cast<eng::Label>(_label)) {
        label->set_text(eng::Translation::instance().tr("已过关"));
    }
    // setup may run again with other nodes: the flag keeps a single connection, and the handler
    // reads _label when called, so it follows the latest label.
    if (!_locale_connected) {
        _locale_connected = true;
        eng::Translation::instance().locale_changed.connect(id(), [this](const std::string&) {
            if (auto* shown = eng::object_cast<eng::Label>(_label)) {
                shown->set_text(eng::Translation::instance().tr("已过关"));
            }
        });
    }
}

eng::Task RoundFeedback::show_round_clear_sequence() {
    // Counts sequences started, including one that ends early for lack of an overlay.
    ++_played;
    if (auto* burst = eng::object_cast<ConfettiBurst>(_confetti)) {
        burst->clear();
        burst->play();
    }
    co_await eng::Wait::seconds(BANNER_DELAY);
    auto* overlay = eng::object_cast<eng::Node>(_overlay);
    if (overlay == nullptr) {
        co_return;
    }
    overlay->show();
    co_await eng::Wait::next_frame();
    auto* label = eng::object_cast<eng::Widget>(_label);
    overlay = eng::object_cast<eng::Node>(_overlay);
    if (overlay == nullptr) {
        co_return;
    }
    if (label != nullptr) {
        // Half the size puts the pivot at the centre, so the label grows evenly on all sides; a
        // 300 by 80 label gets (150, 40).
        label->set_pivot_offset(label->get_size() * 0.5);
        label->set_scale({0.72, 0.72});
    }
    overlay->set_tint(eng::Color(1.0, 1.0, 1.0, 0.0));
    std::shared_ptr<eng::Tween> tween = create_tween();
    tween->tween_tint_alpha(overlay, 1.0, 0.18)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::OUT);
    if (label != nullptr) {
        // The pop runs beside the fade-in, and chain puts the settling step after both: 0.2 s up
        // to 1.08, then 0.08 s back to 1.0.
        tween->parallel();
        tween->tween_method(widget_scale_setter(label->id()), 0.72, 1.08, 0.2)
            .set_curve(eng::EaseCurve::BACK)
            .set_ease_direction(eng::EaseDirection::OUT);
        tween->chain();
        tween->tween_method(widget_scale_setter(label->id()), 1.08, 1.0, 0.08)
            .set_curve(eng::EaseCurve::CUBIC)
            .set_ease_direction(eng::EaseDirection::OUT);
    }
    // With a label, the hold begins 0.28 s into the tween and the fade-out at 1.0 s, so the tween
    // lasts 1.22 s after the opening delay of 0.22 s.
    tween->tween_wait(0.72);
    tween->tween_tint_alpha(overlay, 0.0, 0.22)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::IN);
    co_await eng::Wait::tween(tween);
    overlay = eng::object_cast<eng::Node>(_overlay);
    if (overlay != nullptr) {
        // Hidden before the tint is restored, so the banner that has just faded to nothing does
        // not reappear at full opacity.
        overlay->hide();
        overlay->set_tint(eng::Color(1.0, 1.0, 1.0, 1.0));
    }
    if (auto* shown = eng::object_cast<eng::Widget>(_label)) {
        shown->set_scale({1.0, 1.0});
    }
}

}  // namespace game
