#pragma once

#include <cstdint>

#include "engine/render/texture.h"

namespace game {

class PegItem;

/// A peg rule that changes the peg's picture while it plays. The first rule with an answer wins;
/// without one the peg keeps its own texture.
class PegTextureSource {
public:
    virtual ~PegTextureSource() = default;

    /// Null means no answer. `rule_index` names this rule's state slot on `peg_item`; a rule
    /// makes the slot only when it reads it, so a rule with nothing to show leaves none behind.
    virtual eng::TextureRef get_runtime_peg_texture(PegItem& peg_item, int64_t rule_index) = 0;
};

}  // namespace game
