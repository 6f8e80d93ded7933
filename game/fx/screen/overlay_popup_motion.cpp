/*
 * Runs the two pop-up motions as coroutines that wait a frame, measure the widget and then await a
 * tween. The tweens drive position and alpha through small setters that hold an object id instead
 * of a pointer. After each wait the widget is looked up again by that id, since it may be freed
 * while the coroutine is suspended.
 */
#include "game/fx/screen/overlay_popup_motion.h"

#include <functional>
#include <memory>

#include "engine/core/object_id.h"
#include "engine/scene/tween.h"
#include "engine/time/tween_track.h"
#include "engine/time/wait.h"
#include "engine/ui/widget.h"

namespace game {

namespace {

// Widgets own their rect position (layout writes it), so the motion moves that, not the node's.
std::function<void(eng::Vector2)> position_setter(eng::ObjectId id) {
    // Capturing the id makes a late tween step on a freed widget do nothing.
    return [id](eng::Vector2 value) {
        if (auto* widget = eng::object_cast<eng::Widget>(id)) {
            widget->set_position(value);
        }
    };
}

std::function<void(double)> alpha_setter(eng::ObjectId id) {
    return [id](double alpha) {
        if (auto* widget = eng::object_cast<eng::Widget>(id)) {
            // The tint is read afresh on each step and only its alpha replaced, so a colour set
            // during the fade is kept.
            eng::Color color = widget->get_tint();
            color.a = alpha;
            widget->set_tint(color);
        }
    };
}

double viewport_height() {
    return eng::Widget::viewport_size().y;
}

}  // namespace

eng::Task OverlayPopupMotion::play_enter(eng::Widget* target) {
    if (target == nullptr || !target->is_in_stage()) {
        co_return;
    }
    const eng::ObjectId id = target->id();
    // Hidden before the wait, because otherwise the panel would show at its rest position for one
    // frame. Position and size are read only after that frame, when layout has had a chance to
    // write them.
    eng::Color transparent = target->get_tint();
    transparent.a = 0.0;
    target->set_tint(transparent);
    co_await eng::Wait::next_frame();
    target = eng::object_cast<eng::Widget>(id);
    if (target == nullptr) {
        co_return;
    }
    const eng::Vector2 rest = target->get_position();
    target->set_pivot_offset(target->get_size() * 0.5);
    // With a viewport 1080 high and a rest y of 300, the panel starts at y 1380.
    const eng::Vector2 below(rest.x, rest.y + viewport_height());
    target->set_position(below);

    std::shared_ptr<eng::Tween> tween = target->create_tween();
    // Move and fade start together, so the panel is opaque after 0.22 s while it still travels
    // until 0.42 s.
    tween->set_parallel(true);
    tween->tween_method(position_setter(id), below, rest, ENTER_MOVE_SECONDS)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    tween->tween_method(alpha_setter(id), 0.0, 1.0, ENTER_FADE_SECONDS)
        .set_curve(eng::EaseCurve::QUART)
        .set_ease_direction(eng::EaseDirection::OUT);
    co_await eng::Wait::tween(tween);
    if (auto* done = eng::object_cast<eng::Widget>(id)) {
        done->set_position(rest);
        done->set_tint(eng::Color(1.0, 1.0, 1.0, 1.0));
    }
}

eng::Task OverlayPopupMotion::play_exit(eng::Widget* target) {
    if (target == nullptr || !target->is_in_stage()) {
        co_return;
    }
    const eng::ObjectId id = target->id();
    co_await eng::Wait::next_frame();
    target = eng::object_cast<eng::Widget>(id);
    if (target == nullptr) {
        co_return;
    }
    const eng::Vector2 rest = target->get_position();
    target->set_pivot_offset(target->get_size() * 0.5);
    const eng::Vector2 lifted(rest.x, rest.y - EXIT_LIFT_PX);
    const eng::Vector2 below(rest.x, rest.y + viewport_height());
    // Fading from the current alpha avoids a jump to opaque when the panel is only partly visible.
    const double start_alpha = target->get_tint().a;

    std::shared_ptr<eng::Tween> tween = target->create_tween();
    tween->tween_method(position_setter(id), rest, lifted, EXIT_LIFT_SECONDS)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    // Queued after the lift, so it starts from the lifted position at 0.07 s and ends at 0.25 s.
    tween->tween_method(position_setter(id), lifted, below, EXIT_DROP_SECONDS)
        .set_curve(eng::EaseCurve::QUINT)
        .set_ease_direction(eng::EaseDirection::IN);
    // The fade is paired with the drop, not the lift: it runs from 0.07 s to 0.21 s, and the panel
    // is transparent before it stops moving.
    tween->parallel()
        .tween_method(alpha_setter(id), start_alpha, 0.0, EXIT_FADE_SECONDS)
        .set_curve(eng::EaseCurve::QUART)
        .set_ease_direction(eng::EaseDirection::IN);
    co_await eng::Wait::tween(tween);
    if (auto* done = eng::object_cast<eng::Widget>(id)) {
        done->set_position(below);
        eng::Color color = done->get_tint();
        color.a = 0.0;
        done->set_tint(color);
    }
}

}  // namespace game
