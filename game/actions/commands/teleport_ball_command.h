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
#include "game/actions/commands/gameplay_command.h"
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

}  // namespace game
