#include "game/actions/commands/apply_demon_contract_buckets_command.h"

#include <utility>

namespace game {

std::shared_ptr<ApplyDemonContractBucketsCommand> ApplyDemonContractBucketsCommand::make(
    const eng::Dictionary& replacement_catalog_counts, int64_t minimum_removed, ActionSourceRef source) {
    auto command = std::make_shared<ApplyDemonContractBucketsCommand>();
    command->replacement_catalog_counts = replacement_catalog_counts.duplicate();
    command->minimum_removed = minimum_removed;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary ApplyDemonContractBucketsCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("minimum_removed", minimum_removed);
    description.set("replacement_catalog_counts", replacement_catalog_counts);
    return description;
}

ActionValue ApplyDemonContractBucketsCommand::get_field(std::string_view name) const {
    if (name == "minimum_removed") {
        return eng::Variant(minimum_removed);
    }
    if (name == "replacement_catalog_counts") {
        return eng::Variant(replacement_catalog_counts);
    }
    return {};
}

}  // namespace game
