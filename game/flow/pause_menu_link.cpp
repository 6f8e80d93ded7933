#include "game/flow/pause_menu_link.h"

#include <memory>

#include "engine/core/deferred_calls.h"
#include "engine/core/object_id.h"
#include "engine/scene/layer.h"
#include "game/board/board_scene.h"
#include "game/flow/scene_controller.h"
#include "game/screens/pause_menu.h"

namespace game {

namespace {

constexpr const char* MENU_NAME = "SettingsMenuPopup";

void close_on(eng::ObjectId board_id) {
    if (auto* board = eng::object_cast<BoardScene>(board_id)) {
        board->close_pause_menu();
    }
}

}  // namespace

SettingsMenuPopup* PauseMenuLink::open_over(BoardScene& board) {
    eng::Layer* ui = board.get_ui_overlay_layer();
    if (ui == nullptr) {
        return nullptr;
    }
    auto* menu = dynamic_cast<SettingsMenuPopup*>(ui->find_child(MENU_NAME));
    if (menu == nullptr) {
        int index = -1;
        if (eng::Node* place = ui->find_child(MENU_NAME)) {
            index = place->get_index();
            // Freed now, so the menu takes its name; nothing else refers to the empty place.
            ui->remove_child(place);
        }
        menu = ui->add(std::make_unique<SettingsMenuPopup>());
        if (menu == nullptr) {
            return nullptr;
        }
        if (index >= 0) {
            ui->move_child(menu, index);
        }
        const eng::ObjectId board_id = board.id();
        menu->close_requested.connect(board.id(), [board_id] { close_on(board_id); });
        // The settings and collection panels are not on the play screen yet; until they are,
        // choosing them must not leave the game paused under nothing.
        menu->settings_selected.connect(board.id(), [board_id] { close_on(board_id); });
        menu->collection_selected.connect(board.id(), [board_id] { close_on(board_id); });
        menu->home_requested.connect(board.id(), [board_id] {
            close_on(board_id);
            // Switched once the frame is over, so the screen is not freed under its own button.
            eng::DeferredCalls::push([] {
                if (SceneController* controller = SceneController::instance()) {
                    controller->load_main_menu();
                }
            });
        });
    }
    menu->show_popup();
    return menu;
}

}  // namespace game
