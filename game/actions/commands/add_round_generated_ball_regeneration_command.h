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

/// Raises the regeneration layers that balls generated later this round are topped up to.
/// A single-use record made during one action and committed once; its handler is
/// AddRoundGeneratedBallRegenerationCommandHandler.
class AddRoundGeneratedBallRegenerationCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "add_round_generated_ball_regeneration";

    int64_t layers = 1;

    static std::shared_ptr<AddRoundGeneratedBallRegenerationCommand> make(int64_t layers,
                                                                          ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using AddRoundGeneratedBallRegenerationCommandRef = std::shared_ptr<AddRoundGeneratedBallRegenerationCommand>;

/// Carries out "add_round_generated_ball_regeneration" commands (AddRoundGeneratedBallRegenerationCommand) on
/// the dispatcher's runtime; stateless, one per dispatcher.
class AddRoundGeneratedBallRegenerationCommandHandler
    : public TypedCommandHandler<AddRoundGeneratedBallRegenerationCommand> {
protected:
    ActionValue _commit(const AddRoundGeneratedBallRegenerationCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
