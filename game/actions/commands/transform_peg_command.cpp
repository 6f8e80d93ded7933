#include "game/actions/commands/transform_peg_command.h"

#include <utility>

namespace game {

std::shared_ptr<TransformPegCommand> TransformPegCommand::make(int64_t peg_index,
                                                               std::shared_ptr<PegItem> new_peg,
                                                               ActionSourceRef source) {
    auto command = std::make_shared<TransformPegCommand>();
    command->peg_index = peg_index;
    command->new_peg = std::move(new_peg);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& TransformPegCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"peg_index", &TransformPegCommand::peg_index, READ_AND_DESCRIBE},
        {"new_peg", &TransformPegCommand::new_peg},
        {"mark_temp", &TransformPegCommand::mark_temp},
        {"show_feedback", &TransformPegCommand::show_feedback},
        {"new_peg_catalog_id", DirectiveField::catalog_id_of(&TransformPegCommand::new_peg), DESCRIBE},
    };
    return fields;
}

}  // namespace game
