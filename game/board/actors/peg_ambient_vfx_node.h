#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "game/board/actors/peg_ambient_behavior.h"
#include "game/fx/world/framework/peg_ambient_vfx.h"

namespace game {

/// The plain node of an ambient peg effect that is made from a behaviour alone: it offers
/// `update_vfx` like any ambient effect scene and hands it, and its drawing, to the behaviour it
/// owns. Made by the peg slot, owned by the slot's visual container.
class PegAmbientVfxNode : public eng::Node, public PegAmbientVfx {
public:
    PegAmbientVfxNode(std::string name, std::unique_ptr<PegAmbientBehavior> behavior);

    PegAmbientBehavior* behavior() const { return _behavior.get(); }

    void update_vfx(double elapsed_seconds, double base_sprite_scale,
                    const std::shared_ptr<PegItem>& peg_item) override;
    void draw(eng::DrawList& list) override;

private:
    std::unique_ptr<PegAmbientBehavior> _behavior;
};

}  // namespace game
