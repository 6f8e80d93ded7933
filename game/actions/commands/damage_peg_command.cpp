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

eng::Dictionary DamagePegCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("amount", amount);
    description.set("peg_catalog_id", peg_catalog_id());
    return description;
}

ActionValue DamagePegCommand::get_field(std::string_view name) const {
    if (name == "peg") {
        return peg.get();
    }
    if (name == "amount") {
        return eng::Variant(amount);
    }
    if (name == "source_ball") {
        return source_ball.get();
    }
    if (name == "damage_applied") {
        return eng::Variant(damage_applied);
    }
    return {};
}

std::string DamagePegCommand::peg_catalog_id() const {
    PegActor* actor = peg.get();
    auto item = actor ? actor->peg_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
