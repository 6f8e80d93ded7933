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

/// Adds cash to the wallet (negative takes it away), capped by the round's cash cap or not.
/// A single-use record made during one action and committed once; its handler is AddCashCommandHandler.
class AddCashCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "add_cash";

    double amount = 0.0;
    bool capped = true;
    /// (0, 0) shows no money text.
    eng::Vector2 feedback_position = eng::Vector2(0.0f, 0.0f);

    static std::shared_ptr<AddCashCommand> make(double amount, bool capped = true,
                                                eng::Vector2 feedback_position = eng::Vector2(0.0f, 0.0f),
                                                ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using AddCashCommandRef = std::shared_ptr<AddCashCommand>;

/// Carries out "add_cash" commands (AddCashCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class AddCashCommandHandler : public TypedCommandHandler<AddCashCommand> {
protected:
    ActionValue _commit(const AddCashCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
