#include "game/actions/commands/destroy_peg_command.h"

#include <utility>

#include "game/items/peg_item.h"

namespace game {

std::shared_ptr<DestroyPegCommand> DestroyPegCommand::make(PegActor* peg, std::string kind,
                                                           ActionSourceRef source) {
    auto command = std::make_shared<DestroyPegCommand>();
    command->peg = peg;
    command->kind = std::move(kind);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& DestroyPegCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"peg", &DestroyPegCommand::peg},
        {"kind", &DestroyPegCommand::kind, READ_AND_DESCRIBE},
        {"source_kind", &DestroyPegCommand::source_kind},
        {"source_ball", &DestroyPegCommand::source_ball},
        {"source_peg", &DestroyPegCommand::source_peg},
        {"feedback_text", &DestroyPegCommand::feedback_text},
        {"show_feedback", &DestroyPegCommand::show_feedback},
        {"peg_catalog_id", &DestroyPegCommand::peg_catalog_id, DESCRIBE},
    };
    return fields;
}

std::string DestroyPegCommand::peg_catalog_id() const {
    PegActor* actor = peg.get();
    auto item = actor ? actor->peg_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
