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

/// Marks one bucket with an extra multiplier for the next landing in it.
/// A single-use record made during one action and committed once; its handler is
/// MarkBucketMultiplierCommandHandler.
class MarkBucketMultiplierCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "mark_bucket_multiplier";

    ActorLink<BucketActor> bucket;
    double multiplier = 1.0;
    /// Empty shows "Marked x%s".
    std::string feedback_text;

    static std::shared_ptr<MarkBucketMultiplierCommand> make(BucketActor* bucket, double multiplier,
                                                             ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using MarkBucketMultiplierCommandRef = std::shared_ptr<MarkBucketMultiplierCommand>;

/// Carries out "mark_bucket_multiplier" commands (MarkBucketMultiplierCommand) on the dispatcher's runtime;
/// stateless, one per dispatcher.
class MarkBucketMultiplierCommandHandler : public TypedCommandHandler<MarkBucketMultiplierCommand> {
protected:
    ActionValue _commit(const MarkBucketMultiplierCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
