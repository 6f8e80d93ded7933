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
#include "game/items/actor_link.h"
#include "game/items/ball_actor.h"
#include "game/items/hit_event.h"
#include "game/items/item.h"
#include "game/items/peg_actor.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Sends a ball back to the top of the board.
/// A single-use record made during one action and committed once; its handler is TeleportBallCommandHandler.
class TeleportBallCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "teleport_ball";

    ActorLink<BallActor> ball;

    static std::shared_ptr<TeleportBallCommand> make(BallActor* ball, ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }
    std::string ball_catalog_id() const;

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using TeleportBallCommandRef = std::shared_ptr<TeleportBallCommand>;

/// Carries out "teleport_ball" commands (TeleportBallCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class TeleportBallCommandHandler : public TypedCommandHandler<TeleportBallCommand> {
protected:
    ActionValue _commit(const TeleportBallCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
