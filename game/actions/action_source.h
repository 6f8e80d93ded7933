#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/items/item.h"

namespace game {

/// What caused an action, a command or an effect: an item (with its catalogue id, the causing
/// rule, keyword and participant role), or a system label for causes outside the items
/// (ActionSystemLabel). A plain shared record; commands, effects and contributions copy from it.
class ActionSource {
public:
    ItemRef item;
    std::string catalog_id;
    std::string rule_id;
    std::string keyword_id;
    std::string role;
    std::string system_label;

    /// Item, its catalogue id ("" for none), role, rule id and keyword id.
    static std::shared_ptr<ActionSource> from_item(ItemRef item, std::string role = "",
                                                   std::string rule_id = "", std::string keyword_id = "");
    /// A source with only the system label.
    static std::shared_ptr<ActionSource> from_system(std::string label);

    /// {"catalog_id", "rule_id", "keyword_id", "role", "system_label", "item_id"}; "item_id" is the
    /// item's instance id or "".
    eng::Dictionary describe() const;
};

using ActionSourceRef = std::shared_ptr<ActionSource>;

}  // namespace game
