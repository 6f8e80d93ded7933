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
#include "game/items/hit_event.h"
#include "game/items/item.h"
#include "game/items/peg_actor.h"
#include "game/items/rules/action_value.h"
#include "game/itemtext/feedback_text.h"

namespace game {

/// Consumes a negative bucket and the escape-pod peg that guarded a landing in it.
/// A single-use record made during one action and committed once; its handler is
/// ConsumeEscapePodBucketCommandHandler.
class ConsumeEscapePodBucketCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "consume_escape_pod_bucket";

    ActorLink<PegActor> escape_peg;
    ActorLink<BucketActor> target_bucket;
    /// Shown as it stands; made in the player's language.
    std::string feedback_text = FeedbackText::text(FeedbackText::ESCAPE);

    static std::shared_ptr<ConsumeEscapePodBucketCommand> make(PegActor* escape_peg,
                                                               BucketActor* target_bucket,
                                                               ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }
    std::string peg_catalog_id() const;
    std::string bucket_catalog_id() const;

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using ConsumeEscapePodBucketCommandRef = std::shared_ptr<ConsumeEscapePodBucketCommand>;

/// Carries out "consume_escape_pod_bucket" commands (ConsumeEscapePodBucketCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class ConsumeEscapePodBucketCommandHandler : public TypedCommandHandler<ConsumeEscapePodBucketCommand> {
protected:
    ActionValue _commit(const ConsumeEscapePodBucketCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
