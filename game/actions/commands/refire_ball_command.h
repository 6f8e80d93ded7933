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
#include "game/items/rule_value_modifier.h"
#include "game/items/rules/action_value.h"
#include "game/items/stat_modifier.h"
#include "game/itemtext/feedback_text.h"

namespace game {

/// Fires a landed ball again as an echo refire; becomes a "refire_ball" child action first.
/// A single-use record made during one action and committed once; its handler is RefireBallCommandHandler.
class RefireBallCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "refire_ball";

    std::shared_ptr<BallItem> ball_item = nullptr;
    eng::Vector2 feedback_position = eng::Vector2::unset();
    /// Shown as it stands; made in the player's language.
    std::string feedback_text = FeedbackText::text(FeedbackText::REFIRE);
    std::vector<StatModifierRef> stat_snapshot;
    std::vector<std::shared_ptr<RuleValueModifier>> rule_value_snapshot;

    static std::shared_ptr<RefireBallCommand> make(std::shared_ptr<BallItem> ball_item,
                                                   ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using RefireBallCommandRef = std::shared_ptr<RefireBallCommand>;

/// Carries out "refire_ball" commands (RefireBallCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class RefireBallCommandHandler : public TypedCommandHandler<RefireBallCommand> {
protected:
    ActionValue _commit(const RefireBallCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
