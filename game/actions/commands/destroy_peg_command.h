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

/// Removes a peg for the shot ("temp"), the round ("round") or the run ("perm"); becomes a "peg_destroy"
/// child action first. A single-use record made during one action and committed once; its handler is
/// DestroyPegCommandHandler.
class DestroyPegCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "destroy_peg";

    ActorLink<PegActor> peg;
    std::string kind = "temp";
    /// A PegDestroyEvent::Source value.
    int64_t source_kind = 0;
    ActorLink<BallActor> source_ball;
    ActorLink<PegActor> source_peg;
    /// Carried for the rules; the handler shows no text of its own.
    std::string feedback_text;
    bool show_feedback = true;

    static std::shared_ptr<DestroyPegCommand> make(PegActor* peg, std::string kind = "temp",
                                                   ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }
    std::string peg_catalog_id() const;

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using DestroyPegCommandRef = std::shared_ptr<DestroyPegCommand>;

/// Carries out "destroy_peg" commands (DestroyPegCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class DestroyPegCommandHandler : public TypedCommandHandler<DestroyPegCommand> {
protected:
    ActionValue _commit(const DestroyPegCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
