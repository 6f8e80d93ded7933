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

/// Removes a ball from play ("temp") or from the run ("perm"); becomes a "ball_destroy" child action first.
/// A single-use record made during one action and committed once; its handler is DestroyBallCommandHandler.
class DestroyBallCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "destroy_ball";

    ActorLink<BallActor> ball;
    std::string kind = "temp";
    /// A DestroyEvent::Source value.
    int64_t source_kind = 0;
    ActorLink<BallActor> source_ball;
    ActorLink<PegActor> source_peg;
    std::string feedback_text;

    static std::shared_ptr<DestroyBallCommand> make(BallActor* ball, std::string kind = "temp",
                                                    ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }
    std::string ball_catalog_id() const;

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using DestroyBallCommandRef = std::shared_ptr<DestroyBallCommand>;

/// Carries out "destroy_ball" commands (DestroyBallCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class DestroyBallCommandHandler : public TypedCommandHandler<DestroyBallCommand> {
protected:
    ActionValue _commit(const DestroyBallCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
