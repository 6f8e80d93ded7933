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

const std::vector<DirectiveField>& EmitVfxCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"vfx_id", &EmitVfxCommand::vfx_id, READ_AND_DESCRIBE},
        {"canvas_position", &EmitVfxCommand::canvas_position},
        {"params", &EmitVfxCommand::params},
        {"await_completion", &EmitVfxCommand::await_completion},
        {"generation_gated", &EmitVfxCommand::generation_gated, READ_AND_DESCRIBE},
    };
    return fields;
}

}  // namespace game
