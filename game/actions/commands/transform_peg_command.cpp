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

eng::Dictionary TransformPegCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("peg_index", peg_index);
    description.set("new_peg_catalog_id", (new_peg ? new_peg->catalog_id : std::string()));
    return description;
}

ActionValue TransformPegCommand::get_field(std::string_view name) const {
    if (name == "peg_index") {
        return eng::Variant(peg_index);
    }
    if (name == "new_peg") {
        return new_peg;
    }
    if (name == "mark_temp") {
        return eng::Variant(mark_temp);
    }
    if (name == "show_feedback") {
        return eng::Variant(show_feedback);
    }
    return {};
}

}  // namespace game
