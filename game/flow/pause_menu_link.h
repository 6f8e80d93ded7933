#pragma once

namespace game {

class BoardScene;
class CollectionPanel;
struct CollectionRequest;
class SettingsMenuPopup;
class SettingsPanel;

/// Puts the pause menu on the play screen when the screen asks for it: the screen pauses the
/// game and keeps empty places ("UI/SettingsMenuPopup", "UI/SettingsPanel") for widgets that
/// belong to the screens above it. The first request puts the real menu and the screen's own
/// settings panel in those places; every request shows the menu. Back to the game, and closing
/// the settings or collection panel, give the screen back the pause state it had; Collection asks
/// the scene flow for its panel and leaves the menu as it was when there is none; home closes the
/// pause and goes to the home screen once the frame is over. Stateless; main thread only.
class PauseMenuLink {
public:
    /// The menu shown over `board`, or null when the screen has no UI layer.
    static SettingsMenuPopup* open_over(BoardScene& board);
    /// The settings panel put on `board` by `open_over`, or null before.
    static SettingsPanel* settings_panel_of(BoardScene& board);
    /// The scene flow's collection opener for the play screen: puts the screen's own collection
    /// panel in its place on the request's UI layer (first use), binds it to the round's run and
    /// shows it; closing it calls the request's `on_closed`. False when the host is not a play
    /// screen's UI layer or there is no run.
    static bool open_collection(const CollectionRequest& request);
    /// The collection panel put on `board`, or null before.
    static CollectionPanel* collection_panel_of(BoardScene& board);
};

}  // namespace game
