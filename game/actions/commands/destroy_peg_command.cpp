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

eng::Dictionary DestroyPegCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("kind", kind);
    description.set("peg_catalog_id", peg_catalog_id());
    return description;
}

ActionValue DestroyPegCommand::get_field(std::string_view name) const {
    if (name == "peg") {
        return peg.get();
    }
    if (name == "kind") {
        return eng::Variant(kind);
    }
    if (name == "source_kind") {
        return eng::Variant(source_kind);
    }
    if (name == "source_ball") {
        return source_ball.get();
    }
    if (name == "source_peg") {
        return source_peg.get();
    }
    if (name == "feedback_text") {
        return eng::Variant(feedback_text);
    }
    if (name == "show_feedback") {
        return eng::Variant(show_feedback);
    }
    return {};
}

std::string DestroyPegCommand::peg_catalog_id() const {
    PegActor* actor = peg.get();
    auto item = actor ? actor->peg_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
