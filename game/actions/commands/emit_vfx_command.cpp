#include "game/actions/commands/emit_vfx_command.h"

#include <utility>

namespace game {

std::shared_ptr<EmitVfxCommand> EmitVfxCommand::make(std::string vfx_id, eng::Vector2 canvas_position,
                                                     eng::Dictionary params, ActionSourceRef source) {
    auto command = std::make_shared<EmitVfxCommand>();
    command->vfx_id = std::move(vfx_id);
    command->canvas_position = canvas_position;
    command->params = std::move(params);
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary EmitVfxCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("vfx_id", vfx_id);
    description.set("generation_gated", generation_gated);
    return description;
}

ActionValue EmitVfxCommand::get_field(std::string_view name) const {
    if (name == "vfx_id") {
        return eng::Variant(vfx_id);
    }
    if (name == "canvas_position") {
        return eng::Variant(canvas_position);
    }
    if (name == "params") {
        return eng::Variant(params);
    }
    if (name == "await_completion") {
        return eng::Variant(await_completion);
    }
    if (name == "generation_gated") {
        return eng::Variant(generation_gated);
    }
    return {};
}

}  // namespace game
