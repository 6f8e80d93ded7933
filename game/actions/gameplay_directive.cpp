/*
 * Describes a directive and reads its fields by name, both by walking the list from _fields(),
 * whose entries are flagged separately for each use.
 */
#include "game/actions/gameplay_directive.h"

#include <utility>

namespace game {

eng::Dictionary GameplayDirective::describe() const {
    eng::Dictionary description{
        {"type", type_name()},
        {"source_catalog_id", source_catalog_id},
        {"source_rule_id", source_rule_id},
    };
    for (const DirectiveField& field : _fields()) {
        if (!field.is_described()) {
            continue;
        }
        ActionValue value = field.read(*this);
        if (value.is_value()) {
            description.set(std::string(field.name()), value.value());
        }
    }
    return description;
}

ActionValue GameplayDirective::get_field(std::string_view name) const {
    for (const DirectiveField& field : _fields()) {
        if (field.is_read() && field.name() == name) {
            return field.read(*this);
        }
    }
    // An unknown name and a field not marked as read give the same empty value.
    return {};
}

const std::vector<DirectiveField>& GameplayDirective::_fields() const {
    // Static because a reference is returned: a local vector would be gone before the callers'
    // loops ran.
    static const std::vector<DirectiveField> none;
    return none;
}

}  // namespace game
