/*
 * Passes flushed presentation requests on to their visible effects. Texts, score expressions and
 * shakes are re-emitted as signals on the run's event bus, which is looked up on every call, and
 * are dropped when there is no bus. A won item needs no bus: it becomes a temporary picture on the
 * UI layer that flies to the bag button and then removes itself.
 */
#include "game/board/presentation/board_feedback_relay.h"

#include <memory>

#include "engine/core/variant.h"
#include "engine/scene/layer.h"
#include "engine/scene/tween.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "game/board/actors/item_picture.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/scene/board_scene_links.h"
#include "game/run/game_event_bus.h"

namespace game {

BoardFeedbackRelay::BoardFeedbackRelay(const BoardSceneLinks& links, eng::Layer& ui, BottomActions& bottom)
    : _links(links), _ui(ui), _bottom(bottom) {}

void BoardFeedbackRelay::money_text(double amount, eng::Vector2 canvas_position) {
    // Without a bus the request is silently lost; nothing is kept for later. The other text,
    // expression and shake methods follow the same rule.
    if (GameEventBus* bus = _links.bus()) {
        bus->money_text_requested.emit(amount, canvas_position);
    }
}

void BoardFeedbackRelay::score_text(double amount, eng::Vector2 canvas_position, bool is_crit) {
    if (GameEventBus* bus = _links.bus()) {
        bus->score_text_requested.emit(amount, canvas_position, is_crit);
    }
}

void BoardFeedbackRelay::feedback_text(const std::string& text, eng::Vector2 canvas_position,
                                       eng::Color color) {
    if (GameEventBus* bus = _links.bus()) {
        bus->feedback_text_requested.emit(text, canvas_position, color);
    }
}

void BoardFeedbackRelay::score_expression(const eng::Dictionary& payload) {
    if (GameEventBus* bus = _links.bus()) {
        bus->score_expression_requested.emit(payload);
    }
}

void BoardFeedbackRelay::screen_shake(double amplitude, double duration) {
    if (GameEventBus* bus = _links.bus()) {
        bus->screen_shake_requested.emit(amplitude, duration);
    }
}

void BoardFeedbackRelay::item_to_bag(const ItemRef& item, const eng::Dictionary& payload) {
    const eng::TextureRef texture = ItemPicture::icon(item.get());
    // An item without an icon gets no flight, and the bag does not pulse either.
    if (texture == nullptr) {
        return;
    }
    const eng::Variant anchor = payload.get("anchor_position");
    // A missing or mistyped anchor makes the flight start from the layer's origin instead of
    // failing.
    const eng::Vector2 start =
        anchor.type() == eng::Variant::Type::VECTOR2 ? anchor.as_vector2() : eng::Vector2();
    auto* picture = _ui.make_child<eng::ImageView>("ItemFlight", texture);
    picture->set_pointer_filter(eng::PointerFilter::IGNORE);
    picture->set_size({64.0, 64.0});
    picture->set_pivot_offset({32.0, 32.0});
    // Positions are the picture's top-left corner, so half its 64 px size is subtracted to put the
    // centre on the anchor.
    picture->set_position(start - eng::Vector2(32.0, 32.0));
    picture->set_tint(eng::Color(1.0, 1.0, 1.0, 0.96));
    picture->set_scale({0.9, 0.9});
    // The target is taken once at launch, with the same half-size shift: a button centre at (600,
    // 1200) gives (568, 1168).
    const eng::Vector2 target = _bottom.get_bag_button_center() - eng::Vector2(32.0, 32.0);
    std::shared_ptr<eng::Tween> flight = picture->create_tween();
    // Movement, shrinking and fading are to overlap, so the steps run together rather than one
    // after another.
    flight->set_parallel(true);
    // The picture is a widget: move and scale it through the widget so it shrinks about its centre.
    const eng::ObjectId flying = picture->id();
    flight
        ->tween_method(
            [flying](eng::Vector2 at) {
                if (auto* widget = eng::object_cast<eng::Widget>(flying)) {
                    widget->set_position(at);
                }
            },
            picture->get_position(), target, 0.52)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::IN_OUT);
    // Runs for the same 0.52 s as the movement; the 64 px picture goes from 57.6 px to about 23
    // px.
    flight
        ->tween_method(
            [flying](double scale) {
                if (auto* widget = eng::object_cast<eng::Widget>(flying)) {
                    widget->set_scale({scale, scale});
                }
            },
            0.9, 0.36, 0.52)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::IN);
    // The fade starts at 0.38 s and ends at 0.56 s, shortly after the picture has arrived.
    flight->tween_tint_alpha(picture, 0.0, 0.18).set_delay(0.38);
    // Ends the parallel group, so the clean-up below waits for all three steps; otherwise it would
    // run alongside them and remove the picture early.
    flight->chain();
    const eng::ObjectId picture_id = picture->id();
    flight->tween_call([picture_id] {
        if (auto* node = eng::object_cast<eng::Node>(picture_id)) {
            // Deferred because this callback runs from a tween the picture itself created.
            node->free_later();
        }
    });
    // The pulse starts at launch, not when the picture lands.
    _bottom.pulse_bag_icon();
}

}  // namespace game
