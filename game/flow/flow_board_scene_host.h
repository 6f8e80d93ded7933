#pragma once

#include "game/board/scene/board_scene_host.h"

namespace game {

/// The run flow's side of the play screen's `BoardSceneHost`: the safe area and the warmed world
/// effect layer come from the live `SceneController` (the whole viewport and nothing without
/// one), and an overlay is bound through the scene operations registered with `MainSceneRouter`
/// for its path.
///
/// Stateless: one process-wide instance (`shared`) serves every play screen, so a screen never
/// holds a host that died before it. Main thread only.
class FlowBoardSceneHost final : public BoardSceneHost {
public:
    static FlowBoardSceneHost& shared();

    eng::Rect safe_area_rect(const eng::Stage& stage) const override;
    eng::Node* take_prewarmed_world_vfx_layer() override;
    void bind_overlay(const char* scene_path, eng::Node& overlay,
                      const std::shared_ptr<GameContext>& context) override;
};

}  // namespace game
