#include "game/actions/commands/remove_buckets_from_deck_command.h"

#include <utility>

namespace game {

std::shared_ptr<RemoveBucketsFromDeckCommand> RemoveBucketsFromDeckCommand::make(std::string catalog_id,
                                                                                 ActionSourceRef source) {
    auto command = std::make_shared<RemoveBucketsFromDeckCommand>();
    command->catalog_id = std::move(catalog_id);
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary RemoveBucketsFromDeckCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("catalog_id", catalog_id);
    return description;
}

ActionValue RemoveBucketsFromDeckCommand::get_field(std::string_view name) const {
    if (name == "catalog_id") {
        return eng::Variant(catalog_id);
    }
    return {};
}

}  // namespace game
