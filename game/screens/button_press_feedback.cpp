/*
 * Animates a button's scale on press and release. The connected handlers keep the button's id
 * instead of a pointer and look it up on each use, so a button that is gone is simply skipped.
 */
#include "game/screens/button_press_feedback.h"

#include "engine/scene/tween.h"
#include "engine/ui/button.h"

namespace game {

namespace {

// Starts from the scale the button has now, so a release in the middle of the shrinking grows back
// from there without a jump. A button outside the stage gets no tween.
void scale_to(eng::ObjectId button_id, double target, double duration) {
    auto* button = eng::object_cast<eng::Button>(button_id);
    if (button == nullptr || !button->is_in_stage()) {
        return;
    }
    const eng::Vector2 from = button->get_scale();
    auto tween = button->create_tween();
    tween->set_curve(eng::EaseCurve::QUAD).set_ease_direction(eng::EaseDirection::OUT);
    tween->tween_method(
        [button_id](eng::Vector2 value) {
            if (auto* live = eng::object_cast<eng::Button>(button_id)) {
                live->set_scale(value);
            }
        },
        from, eng::Vector2(target, target), duration);
}

}  // namespace

void ButtonPressFeedback::attach(eng::Button& button, double scale, double duration) {
    const eng::ObjectId button_id = button.id();
    auto centre_pivot = [button_id] {
        if (auto* live = eng::object_cast<eng::Button>(button_id)) {
            live->set_pivot_offset(live->get_size() * 0.5);
        }
    };
    // Run once by hand, since the signal reports later size changes and not the present size.
    centre_pivot();
    button.resized.connect(button_id, centre_pivot);
    button.button_down.connect(button_id,
                               [button_id, scale, duration] { scale_to(button_id, scale, duration); });
    button.button_up.connect(button_id, [button_id, duration] { scale_to(button_id, 1.0, duration); });
}

}  // namespace game
