#pragma once

#include <memory>

#include "engine/core/math.h"

namespace eng {
class Node;
class Stage;
}  // namespace eng

namespace game {

class GameContext;

/// What the play screen needs from the application's scene flow above it: the display's safe
/// area, the effect layer the home screen warmed, and the binding of an overlay scene (the
/// loadout editor) to the run. The flow implements it and hands it to each play screen it makes;
/// not owned by the screen (it must outlive it). A screen without a host lays out over the whole
/// viewport, keeps its own effect layer and binds nothing.
class BoardSceneHost {
public:
    virtual ~BoardSceneHost() = default;

    /// The display's safe area in design units.
    virtual eng::Rect safe_area_rect(const eng::Stage& stage) const = 0;
    /// The warmed world effect layer, handed out once (null when there is none or it was taken);
    /// it stays where it is until the screen moves it under its board.
    virtual eng::Node* take_prewarmed_world_vfx_layer() = 0;
    /// Binds the overlay made from `scene_path` to the run before it joins the screen's tree.
    virtual void bind_overlay(const char* scene_path, eng::Node& overlay,
                              const std::shared_ptr<GameContext>& context) = 0;
};

}  // namespace game
