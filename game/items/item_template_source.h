#pragma once

#include <string_view>

#include "game/items/item.h"

namespace game {

/// The catalogue as records below it see it: the template item of a catalogue id. The bucket
/// deck deals through it so the run state does not depend on where the catalogue is loaded.
class ItemTemplateSource {
public:
    virtual ~ItemTemplateSource() = default;
    /// Null for an unknown id.
    virtual ItemRef get_template_by_catalog_id(std::string_view catalog_id) const = 0;
};

}  // namespace game
