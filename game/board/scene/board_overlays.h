#pragma once

#include <functional>

#include "engine/core/object_id.h"
#include "engine/core/signal.h"

namespace eng {
class Layer;
class Node;
}  // namespace eng

namespace game {

class BoardSceneHost;
class BoardSceneLinks;
class GameplayController;

/// What the play screen opens over itself: the loadout editor (the bag button, before the round's
/// first launch) and the pause menu (the settings button), which pauses the whole tree and gives
/// back the pause state it found when it closes.
///
/// Owned by `BoardScene`, which decides when the editor may open and readies the board when it
/// closes. The editor is a child of the scene's UI layer; the pause menu belongs to its owner,
/// which shows it on `pause_menu_requested`.
class BoardOverlays {
public:
    static constexpr int EDIT_OVERLAY_Z_INDEX = 80;
    static constexpr const char* EDIT_SCENE = "scenes/game/shop/edit_scene";

    /// `owner` is the scene node whose stage pauses; `ui` takes the editor.
    BoardOverlays(const BoardSceneLinks& links, eng::Node& owner, eng::Layer& ui);

    /// The flow that binds the editor to the run; null binds nothing.
    void set_host(BoardSceneHost* host) { _host = host; }
    /// The board whose balls pause with the screen; null without the real runtimes.
    void set_gameplay(GameplayController* gameplay) { _gameplay = gameplay; }

    /// Opens the editor (one at a time); logs and does nothing when no edit scene is registered.
    /// `on_done` is called once, on the editor's done button (the bus's `edit_done_requested`);
    /// it is dropped unheard when the overlays go first.
    void open_editor(std::function<void()> on_done);
    /// Frees the open editor, if any.
    void close_editor();
    /// The open editor, or null.
    eng::Node* editor() const;
    bool is_editing() const;

    void open_pause_menu();
    void close_pause_menu();

    /// The tree was paused for the pause menu.
    eng::Signal<> pause_menu_requested;

private:
    const BoardSceneLinks& _links;
    eng::Node& _owner;
    eng::Layer& _ui;
    BoardSceneHost* _host = nullptr;
    GameplayController* _gameplay = nullptr;
    eng::ObjectId _edit_overlay;
    eng::ScopedConnection _edit_done_connection;
    bool _pause_menu_open = false;
    bool _was_paused_before_menu = false;
};

}  // namespace game
