#include "game/board/actors/peg_ambient_vfx_node.h"

namespace game {

PegAmbientVfxNode::PegAmbientVfxNode(std::string name, std::unique_ptr<PegAmbientBehavior> behavior)
    : eng::Node(std::move(name)), _behavior(std::move(behavior)) {
    // The slot drives it through update_vfx; it needs no per-frame work of its own.
    set_update_enabled(false);
}

void PegAmbientVfxNode::update_vfx(double elapsed_seconds, double base_sprite_scale,
                                   const std::shared_ptr<PegItem>& peg_item) {
    if (_behavior) {
        _behavior->update_vfx(elapsed_seconds, base_sprite_scale, peg_item);
    }
}

void PegAmbientVfxNode::draw(eng::DrawList& list) {
    if (_behavior) {
        _behavior->draw(list);
    }
}

}  // namespace game
