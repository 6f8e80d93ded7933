#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/command_handler.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/command_dispatch/typed_command_handler.h"
#include "game/items/ball_actor.h"
#include "game/items/hit_event.h"
#include "game/items/item.h"
#include "game/items/peg_actor.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Hands a relayed hit to the board's action runtime; filled at once so it survives board changes.
/// A single-use record made during one action and committed once; its handler is
/// QueueRelayChainCommandHandler.
class QueueRelayChainCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "queue_relay_chain";

    int64_t source_peg_slot = -1;
    eng::Vector2 source_position = eng::Vector2(0.0f, 0.0f);
    std::vector<int64_t> target_peg_slots;
    std::vector<eng::Vector2> target_positions;
    /// The ball node's identity.
    eng::ObjectId ball_instance_id;
    std::string ball_item_id;
    int64_t effect_chain_depth = 0;
    int64_t bumps_this_fire = 0;
    int64_t bumps_this_round = 0;
    int64_t bumps_highest_this_run = 0;
    double animation_seconds = 0.4;

    static std::shared_ptr<QueueRelayChainCommand> make(PegActor* source_peg,
                                                        const std::vector<PegActor*>& targets,
                                                        BallActor* ball,
                                                        const std::shared_ptr<HitEvent>& hit_event,
                                                        ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using QueueRelayChainCommandRef = std::shared_ptr<QueueRelayChainCommand>;

/// Carries out "queue_relay_chain" commands (QueueRelayChainCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class QueueRelayChainCommandHandler : public TypedCommandHandler<QueueRelayChainCommand> {
protected:
    ActionValue _commit(const QueueRelayChainCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
