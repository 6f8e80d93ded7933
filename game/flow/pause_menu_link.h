#pragma once

namespace game {

class BoardScene;
class SettingsMenuPopup;

/// Puts the pause menu on the play screen when the screen asks for it: the screen pauses the
/// game and keeps an empty place ("UI/SettingsMenuPopup") for a menu that belongs to the flow.
/// The first request puts the real menu in that place; every request shows it. Back to the game
/// closes the screen's pause, home closes it and goes to the home screen once the frame is over.
/// Stateless; main thread only.
class PauseMenuLink {
public:
    /// The menu shown over `board`, or null when the screen has no UI layer.
    static SettingsMenuPopup* open_over(BoardScene& board);
};

}  // namespace game
