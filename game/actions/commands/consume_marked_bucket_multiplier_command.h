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
#include "game/items/bucket_actor.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Uses up the mark of a bucket once its landing commits.
/// A single-use record made during one action and committed once; its handler is
/// ConsumeMarkedBucketMultiplierCommandHandler.
class ConsumeMarkedBucketMultiplierCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "consume_marked_bucket_multiplier";

    ActorLink<BucketActor> bucket;

    static std::shared_ptr<ConsumeMarkedBucketMultiplierCommand> make(BucketActor* bucket);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using ConsumeMarkedBucketMultiplierCommandRef = std::shared_ptr<ConsumeMarkedBucketMultiplierCommand>;

/// Carries out "consume_marked_bucket_multiplier" commands (ConsumeMarkedBucketMultiplierCommand) on the
/// dispatcher's runtime; stateless, one per dispatcher.
class ConsumeMarkedBucketMultiplierCommandHandler
    : public TypedCommandHandler<ConsumeMarkedBucketMultiplierCommand> {
protected:
    ActionValue _commit(const ConsumeMarkedBucketMultiplierCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
