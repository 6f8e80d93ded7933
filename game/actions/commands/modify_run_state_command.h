#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/command_handler.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/command_dispatch/typed_command_handler.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Changes a property of the run (only "balls_per_run").
/// A single-use record made during one action and committed once; its handler is
/// ModifyRunStateCommandHandler.
class ModifyRunStateCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "modify_run_state";

    std::string property_name;
    double delta = 0.0;

    static std::shared_ptr<ModifyRunStateCommand> make(std::string property_name, double delta,
                                                       ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using ModifyRunStateCommandRef = std::shared_ptr<ModifyRunStateCommand>;

/// Carries out "modify_run_state" commands (ModifyRunStateCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class ModifyRunStateCommandHandler : public TypedCommandHandler<ModifyRunStateCommand> {
protected:
    ActionValue _commit(const ModifyRunStateCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
