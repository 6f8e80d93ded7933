#include "game/actions/commands/damage_peg_command.h"

#include <utility>

#include "game/items/peg_item.h"

namespace game {

std::shared_ptr<DamagePegCommand> DamagePegCommand::make(PegActor* peg, double amount,
                                                         ActionSourceRef source) {
    auto command = std::make_shared<DamagePegCommand>();
    command->peg = peg;
    command->amount = amount;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& DamagePegCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"peg", &DamagePegCommand::peg},
        {"amount", &DamagePegCommand::amount, READ_AND_DESCRIBE},
        {"source_ball", &DamagePegCommand::source_ball},
        {"peg_catalog_id", &DamagePegCommand::peg_catalog_id, DESCRIBE},
    };
    return fields;
}

std::string DamagePegCommand::peg_catalog_id() const {
    PegActor* actor = peg.get();
    auto item = actor ? actor->peg_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
