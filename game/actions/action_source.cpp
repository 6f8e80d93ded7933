/*
 * Builds the records that name a cause, from an item or from a system label, and flattens them to
 * a dictionary; each factory leaves the other kind's fields at their defaults.
 */
#include "game/actions/action_source.h"

#include <utility>

namespace game {

std::shared_ptr<ActionSource> ActionSource::from_item(ItemRef item, std::string role, std::string rule_id,
                                                      std::string keyword_id) {
    auto source = std::make_shared<ActionSource>();
    // Read before the move on the next line, which can leave `item` null and so the id empty.
    source->catalog_id = item ? item->catalog_id : std::string();
    source->item = std::move(item);
    source->role = std::move(role);
    source->rule_id = std::move(rule_id);
    source->keyword_id = std::move(keyword_id);
    return source;
}

std::shared_ptr<ActionSource> ActionSource::from_system(std::string label) {
    auto source = std::make_shared<ActionSource>();
    source->system_label = std::move(label);
    return source;
}

eng::Dictionary ActionSource::describe() const {
    return eng::Dictionary{
        {"catalog_id", catalog_id},     {"rule_id", rule_id},
        {"keyword_id", keyword_id},     {"role", role},
        {"system_label", system_label}, {"item_id", item ? item->id() : std::string()},
    };
}

}  // namespace game
