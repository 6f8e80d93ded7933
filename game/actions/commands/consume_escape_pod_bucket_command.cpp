#include "game/actions/commands/consume_escape_pod_bucket_command.h"

#include <utility>

#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"

namespace game {

std::shared_ptr<ConsumeEscapePodBucketCommand> ConsumeEscapePodBucketCommand::make(PegActor* escape_peg,
                                                                                   BucketActor* target_bucket,
                                                                                   ActionSourceRef source) {
    auto command = std::make_shared<ConsumeEscapePodBucketCommand>();
    command->escape_peg = escape_peg;
    command->target_bucket = target_bucket;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary ConsumeEscapePodBucketCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("peg_catalog_id", peg_catalog_id());
    description.set("bucket_catalog_id", bucket_catalog_id());
    return description;
}

ActionValue ConsumeEscapePodBucketCommand::get_field(std::string_view name) const {
    if (name == "escape_peg") {
        return escape_peg.get();
    }
    if (name == "target_bucket") {
        return target_bucket.get();
    }
    if (name == "feedback_text") {
        return eng::Variant(feedback_text);
    }
    return {};
}

std::string ConsumeEscapePodBucketCommand::peg_catalog_id() const {
    PegActor* actor = escape_peg.get();
    auto item = actor ? actor->peg_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

std::string ConsumeEscapePodBucketCommand::bucket_catalog_id() const {
    BucketActor* actor = target_bucket.get();
    auto item = actor ? actor->bucket_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
