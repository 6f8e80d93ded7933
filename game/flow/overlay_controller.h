#pragma once

#include <memory>
#include <string>

#include "engine/core/object_id.h"
#include "engine/scene/node.h"

namespace game {

class GameContext;
class ObjectivesPanel;
class RewardChoiceOverlay;
class StartBallRollOverlay;

/// Shows one overlay of the run at a time (the starting roll or the reward choice) in its host,
/// bound to the run's context before it joins the tree, and opened without waiting.
///
/// A child of the flow controller in the game scene, named "OverlayController"; the overlay it
/// shows belongs to the host and frees itself when the player is done. Main thread only.
class OverlayController : public eng::Node {
public:
    static constexpr const char* NODE_NAME = "OverlayController";

    OverlayController();

    /// The host area, relative to this node; empty or missing: overlays go under this node.
    std::string host_path;

    eng::Node* get_host() const;
    /// The overlay shown now, or null (also once it has freed itself).
    eng::Node* get_current_overlay() const;

    StartBallRollOverlay* show_start_ball_roll(const std::shared_ptr<GameContext>& context,
                                               bool wait_for_external_ready = false);
    RewardChoiceOverlay* show_reward_choice(const std::shared_ptr<GameContext>& context,
                                            ObjectivesPanel* objectives_panel = nullptr);
    /// Frees the current overlay at the end of the frame; harmless when there is none.
    void clear_overlay();

protected:
    void on_ready() override;

private:
    eng::ObjectId _host;
    eng::ObjectId _current_overlay;
};

}  // namespace game
