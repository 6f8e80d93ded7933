/*
 * Builds an overlay node from a registered scene and hands it to the UI layer, and switches the
 * stage's pause state for a menu that other code shows. The editor is tracked by object id alone,
 * so the open, close and query methods all agree on whether it still exists. The pause pair shares
 * one flag and one saved state, and a close without a matching open does nothing.
 */
#include "game/board/scene/board_overlays.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/scene/stage.h"
#include "game/board/gameplay_controller.h"
#include "game/board/scene/board_scene_host.h"
#include "game/board/scene/board_scene_links.h"
#include "game/run/game_event_bus.h"

namespace game {

BoardOverlays::BoardOverlays(const BoardSceneLinks& links, eng::Node& owner, eng::Layer& ui)
    : _links(links), _owner(owner), _ui(ui) {}

void BoardOverlays::open_editor(std::function<void()> on_done) {
    if (eng::is_alive(_edit_overlay)) {
        return;
    }
    eng::Stage* stage = _owner.get_stage();
    if (stage == nullptr || !stage->scenes().has_scene(EDIT_SCENE)) {
        eng::Log::warning("BoardScene", "no edit scene registered; the bag opens nothing");
        return;
    }
    std::unique_ptr<eng::Node> overlay = stage->scenes().instantiate(EDIT_SCENE);
    if (overlay == nullptr) {
        return;
    }
    overlay->set_z_index(EDIT_OVERLAY_Z_INDEX);
    // The editor reads the run's loadout from the context, so it is bound before it enters.
    if (_host != nullptr) {
        _host->bind_overlay(EDIT_SCENE, *overlay, _links.shared_context());
    }
    eng::Node* added = _ui.add_child(std::move(overlay));
    // The layer owns the node after the move, so only its id is kept; if the node is freed
    // elsewhere, the id stops resolving and a new editor can open.
    _edit_overlay = added->id();
    if (GameEventBus* bus = _links.bus()) {
        _edit_done_connection = eng::ScopedConnection(
            bus->edit_done_requested,
            bus->edit_done_requested.connect(std::move(on_done), eng::ConnectFlags::ONE_SHOT));
    }
}

void BoardOverlays::close_editor() {
    if (auto* overlay = eng::object_cast<eng::Node>(_edit_overlay)) {
        overlay->free_later();
    }
    // Clearing the id now makes `is_editing` false at once, though the node itself is freed later.
    _edit_overlay = eng::ObjectId();
}

eng::Node* BoardOverlays::editor() const {
    return eng::object_cast<eng::Node>(_edit_overlay);
}

bool BoardOverlays::is_editing() const {
    return eng::is_alive(_edit_overlay);
}

void BoardOverlays::open_pause_menu() {
    eng::Stage* stage = _owner.get_stage();
    // A second open would save the menu's own pause as the earlier state, and closing would then
    // leave the stage paused.
    if (stage == nullptr || _pause_menu_open) {
        return;
    }
    _pause_menu_open = true;
    // Read before pausing: if the stage was already paused, this holds true and closing the menu
    // keeps it paused.
    _was_paused_before_menu = stage->is_paused();
    stage->set_paused(true);
    if (_links.port() != nullptr && _gameplay != nullptr) {
        _gameplay->set_screen_paused(true);
    }
    // Emitted last, so listeners find the stage already paused.
    pause_menu_requested.emit();
}

void BoardOverlays::close_pause_menu() {
    eng::Stage* stage = _owner.get_stage();
    if (stage == nullptr || !_pause_menu_open) {
        return;
    }
    _pause_menu_open = false;
    stage->set_paused(_was_paused_before_menu);
    if (_gameplay != nullptr) {
        _gameplay->set_screen_paused(_was_paused_before_menu);
    }
}

}  // namespace game
