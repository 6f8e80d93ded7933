/*
 * Supplies what effects share: a basic description and the recording of their source.
 */
#include "game/actions/effects/gameplay_effect.h"

#include <utility>

namespace game {

eng::Dictionary GameplayEffect::describe() const {
    return eng::Dictionary{
        {"type", type_name()},
        {"source_catalog_id", source_catalog_id},
        {"source_rule_id", source_rule_id},
    };
}

void GameplayEffect::_with_source(ActionSourceRef new_source) {
    source = std::move(new_source);
    // A null source clears the link but leaves the item and ids copied earlier.
    if (source) {
        source_item = source->item;
        source_catalog_id = source->catalog_id;
        source_rule_id = source->rule_id;
    }
}

}  // namespace game
