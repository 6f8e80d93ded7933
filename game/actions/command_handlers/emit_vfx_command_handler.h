#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "emit_vfx" commands (EmitVfxCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher. A played effect gives its completion handle (a VfxHandle record, read back with
/// `object<VfxHandle>()`) when completion was asked for; queued commands and texts give none.
class EmitVfxCommandHandler : public TypedCommandHandler<EmitVfxCommand> {
protected:
    ActionValue _commit(const EmitVfxCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
