#include "game/flow/pause_menu_link.h"

#include <memory>

#include "engine/core/deferred_calls.h"
#include "engine/core/object_id.h"
#include "engine/scene/layer.h"
#include "game/board/board_scene.h"
#include "game/board/scene/board_overlays.h"
#include "game/flow/intro_tutorial_controller.h"
#include "game/flow/scene_controller.h"
#include "game/screens/collection/collection_panel.h"
#include "game/screens/collection_request.h"
#include "game/screens/settings_menu_popup.h"
#include "game/screens/settings_panel.h"

namespace game {

namespace {

constexpr const char* MENU_NAME = "SettingsMenuPopup";
constexpr const char* SETTINGS_PANEL_NAME = "SettingsPanel";
constexpr const char* COLLECTION_PANEL_NAME = "CollectionPanel";
// The play screen's UI shares its draw layer with the board's aim guide and effects, the loadout
// editor and the first-run tutorial's hints (over the board, and over the editor). The menu and
// its panels pause all of that, so they stand above it: a pause during the tutorial shows the
// whole menu, not a dimmed one under a hint card.
constexpr int PAUSE_MENU_Z_INDEX = 400;
static_assert(PAUSE_MENU_Z_INDEX >
              BoardOverlays::EDIT_OVERLAY_Z_INDEX + IntroTutorialController::OVERLAY_DRAW_ORDER);

void close_on(eng::ObjectId board_id) {
    if (auto* board = eng::object_cast<BoardScene>(board_id)) {
        board->close_pause_menu();
    }
}

/// The screen's widget of type T named `name`, made in the empty place the screen keeps for it
/// (same name, same position among the UI's children) on first use.
template <typename T>
T* take_place(eng::Layer& ui, const char* name, bool& made) {
    made = false;
    if (auto* existing = dynamic_cast<T*>(ui.find_child(name))) {
        return existing;
    }
    int index = -1;
    if (eng::Node* place = ui.find_child(name)) {
        index = place->get_index();
        // Freed now, so the widget takes its name; nothing else refers to the empty place.
        ui.remove_child(place);
    }
    T* widget = ui.add(std::make_unique<T>());
    if (widget == nullptr) {
        return nullptr;
    }
    if (index >= 0) {
        ui.move_child(widget, index);
    }
    widget->set_z_index(PAUSE_MENU_Z_INDEX);
    made = widget != nullptr;
    return widget;
}

void open_collection_from(eng::ObjectId board_id, eng::ObjectId menu_id) {
    auto* board = eng::object_cast<BoardScene>(board_id);
    if (board == nullptr) {
        return;
    }
    CollectionRequest request;
    request.host = board->get_ui_overlay_layer();
    request.context = board->shared_context();
    request.on_closed = [board_id] { close_on(board_id); };
    SceneController* controller = SceneController::instance();
    if (controller != nullptr && controller->open_collection(request)) {
        return;
    }
    // No collection panel in this build: the menu stays as it was, over the same pause.
    if (auto* menu = eng::object_cast<SettingsMenuPopup>(menu_id)) {
        menu->show_popup();
    }
}

void connect_menu(SettingsMenuPopup& menu, SettingsPanel* panel, eng::ObjectId board_id) {
    const eng::ObjectId menu_id = menu.id();
    menu.close_requested.connect(board_id, [board_id] { close_on(board_id); });
    const eng::ObjectId panel_id = panel != nullptr ? panel->id() : eng::ObjectId();
    menu.settings_selected.connect(board_id, [board_id, panel_id] {
        if (auto* settings = eng::object_cast<SettingsPanel>(panel_id)) {
            settings->show_panel();
        } else {
            close_on(board_id);
        }
    });
    if (panel != nullptr) {
        // Closing the panel goes back to the round, not to the menu.
        panel->close_requested.connect(board_id, [board_id] { close_on(board_id); });
    }
    menu.collection_selected.connect(board_id,
                                     [board_id, menu_id] { open_collection_from(board_id, menu_id); });
    menu.home_requested.connect(board_id, [board_id] {
        close_on(board_id);
        // Switched once the frame is over, so the screen is not freed under its own button.
        eng::DeferredCalls::push([] {
            if (SceneController* controller = SceneController::instance()) {
                controller->load_main_menu();
            }
        });
    });
}

}  // namespace

SettingsMenuPopup* PauseMenuLink::open_over(BoardScene& board) {
    eng::Layer* ui = board.get_ui_overlay_layer();
    if (ui == nullptr) {
        return nullptr;
    }
    bool made = false;
    SettingsMenuPopup* menu = take_place<SettingsMenuPopup>(*ui, MENU_NAME, made);
    if (menu == nullptr) {
        return nullptr;
    }
    if (made) {
        bool panel_made = false;
        SettingsPanel* panel = take_place<SettingsPanel>(*ui, SETTINGS_PANEL_NAME, panel_made);
        connect_menu(*menu, panel, board.id());
    }
    menu->show_popup();
    return menu;
}

SettingsPanel* PauseMenuLink::settings_panel_of(BoardScene& board) {
    eng::Layer* ui = board.get_ui_overlay_layer();
    return ui != nullptr ? dynamic_cast<SettingsPanel*>(ui->find_child(SETTINGS_PANEL_NAME)) : nullptr;
}

bool PauseMenuLink::open_collection(const CollectionRequest& request) {
    auto* ui = dynamic_cast<eng::Layer*>(request.host);
    if (ui == nullptr || request.context == nullptr) {
        return false;
    }
    bool made = false;
    CollectionPanel* panel = take_place<CollectionPanel>(*ui, COLLECTION_PANEL_NAME, made);
    if (panel == nullptr) {
        return false;
    }
    // Each opening tells its own closer; the panel is the screen's for the screen's whole life.
    panel->close_requested.disconnect_all();
    std::function<void()> on_closed = request.on_closed;
    panel->close_requested.connect(panel->id(), [on_closed] {
        if (on_closed) {
            on_closed();
        }
    });
    panel->bind(request.context);
    panel->show_panel();
    return true;
}

CollectionPanel* PauseMenuLink::collection_panel_of(BoardScene& board) {
    eng::Layer* ui = board.get_ui_overlay_layer();
    return ui != nullptr ? dynamic_cast<CollectionPanel*>(ui->find_child(COLLECTION_PANEL_NAME)) : nullptr;
}

}  // namespace game
