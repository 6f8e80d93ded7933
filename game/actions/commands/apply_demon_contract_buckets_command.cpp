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

const std::vector<DirectiveField>& ApplyDemonContractBucketsCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"minimum_removed", &ApplyDemonContractBucketsCommand::minimum_removed, READ_AND_DESCRIBE},
        {"replacement_catalog_counts", &ApplyDemonContractBucketsCommand::replacement_catalog_counts,
         READ_AND_DESCRIBE},
    };
    return fields;
}

}  // namespace game
