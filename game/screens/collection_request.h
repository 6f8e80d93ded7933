#pragma once

#include <functional>
#include <memory>

namespace eng {
class Node;
}

namespace game {

class GameContext;

/// What a screen hands the scene flow when the player asks for the collection: where the panel
/// opens, which run it shows and whom to tell when it closes. The home screen and the pause
/// menu ask through the same hook (`HomeScreenNavigator::open_collection`), so the panel is
/// plugged in once for both.
struct CollectionRequest {
    /// The screen the panel opens over: the home screen, or the play screen's UI layer with its
    /// "CollectionPanel" place. Not owned.
    eng::Node* host = nullptr;
    /// The run whose discoveries are shown; null on the home screen, which shows the autosaved
    /// run's (or a fresh run's).
    std::shared_ptr<GameContext> context;
    /// Once the panel has closed; may be empty.
    std::function<void()> on_closed;
};

}  // namespace game
