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
#include "game/items/ball_item.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Gives a ball regeneration refires.
/// A single-use record made during one action and committed once; its handler is
/// AddRegenerationCommandHandler.
class AddRegenerationCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "add_regeneration";

    std::shared_ptr<BallItem> target_ball_item = nullptr;
    int64_t layers = 1;
    eng::Vector2 feedback_position = eng::Vector2::unset();
    std::string feedback_text;

    static std::shared_ptr<AddRegenerationCommand> make(std::shared_ptr<BallItem> target_ball_item,
                                                        int64_t layers, ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using AddRegenerationCommandRef = std::shared_ptr<AddRegenerationCommand>;

/// Carries out "add_regeneration" commands (AddRegenerationCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class AddRegenerationCommandHandler : public TypedCommandHandler<AddRegenerationCommand> {
protected:
    ActionValue _commit(const AddRegenerationCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
