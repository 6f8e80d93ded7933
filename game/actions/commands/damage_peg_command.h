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

/// Takes health off a peg; made by the resolver for every "peg_damage" action.
/// A single-use record made during one action and committed once; its handler is DamagePegCommandHandler.
class DamagePegCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "damage_peg";

    ActorLink<PegActor> peg;
    double amount = 0.0;
    ActorLink<BallActor> source_ball;

    static std::shared_ptr<DamagePegCommand> make(PegActor* peg, double amount,
                                                  ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }
    std::string peg_catalog_id() const;

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using DamagePegCommandRef = std::shared_ptr<DamagePegCommand>;

/// Carries out "damage_peg" commands (DamagePegCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class DamagePegCommandHandler : public TypedCommandHandler<DamagePegCommand> {
protected:
    ActionValue _commit(const DamagePegCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
