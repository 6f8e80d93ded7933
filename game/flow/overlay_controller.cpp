/*
 * Swaps overlays in a fixed order: retire the old one, build and bind the new one, add it to the
 * host, record its id, then start its opening task. Host and overlay are kept as ids and looked up
 * again at each use, so a node freed elsewhere reads as none instead of leaving a dangling
 * pointer.
 */
#include "game/flow/overlay_controller.h"

#include "engine/core/log.h"
#include "game/flow/reward_choice_overlay.h"
#include "game/flow/start_roll_overlay.h"

namespace game {

OverlayController::OverlayController() : eng::Node(NODE_NAME) {}

void OverlayController::on_ready() {
    if (!host_path.empty()) {
        if (eng::Node* host = get_node_or_null(host_path)) {
            _host = host->id();
        } else {
            eng::Log::warning("OverlayController", "host not found: " + host_path);
        }
    }
}

eng::Node* OverlayController::get_host() const {
    if (eng::Node* host = eng::object_cast<eng::Node>(_host)) {
        return host;
    }
    // The cast is needed because this method is const while callers add children to the node it
    // returns.
    return const_cast<OverlayController*>(this);
}

eng::Node* OverlayController::get_current_overlay() const {
    eng::Node* overlay = eng::object_cast<eng::Node>(_current_overlay);
    // An overlay already waiting to be freed counts as gone, although its object still exists.
    return overlay != nullptr && !overlay->is_pending_free() ? overlay : nullptr;
}

void OverlayController::clear_overlay() {
    if (eng::Node* overlay = get_current_overlay(); overlay != nullptr && overlay->get_parent() != nullptr) {
        overlay->free_later();
    }
    // Forgotten at once, not when the free takes place, so the next overlay can be recorded
    // straight away.
    _current_overlay = eng::ObjectId();
}

StartBallRollOverlay* OverlayController::show_start_ball_roll(const std::shared_ptr<GameContext>& context,
                                                              bool wait_for_external_ready) {
    clear_overlay();
    auto overlay = std::make_unique<StartBallRollOverlay>();
    overlay->bind(context);
    // Ownership moves to the host here, so only the returned pointer is used afterwards; when it
    // is null, no overlay stays recorded.
    StartBallRollOverlay* shown = get_host()->add(std::move(overlay));
    if (shown == nullptr) {
        return nullptr;
    }
    _current_overlay = shown->id();
    // Set before the opening task starts, so the flag is in place for its first step.
    shown->set_confirm_wait_for_external_ready(wait_for_external_ready);
    shown->start_task(shown->open());
    return shown;
}

RewardChoiceOverlay* OverlayController::show_reward_choice(const std::shared_ptr<GameContext>& context,
                                                           ObjectivesPanel* objectives_panel) {
    clear_overlay();
    auto overlay = std::make_unique<RewardChoiceOverlay>();
    overlay->bind(context);
    RewardChoiceOverlay* shown = get_host()->add(std::move(overlay));
    if (shown == nullptr) {
        return nullptr;
    }
    _current_overlay = shown->id();
    if (objectives_panel != nullptr) {
        shown->set_objectives_panel(objectives_panel);
    }
    shown->start_task(shown->open());
    return shown;
}

}  // namespace game
