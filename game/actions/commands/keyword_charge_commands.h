#pragma once

#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/keyword_delta_entry.h"

namespace game {

/// The command that grants a pending keyword charge, asked of the commands that grant charges
/// (each names its keyword); null for a keyword with no charges or an item that cannot hold them.
GameplayCommandRef keyword_charge_command(const KeywordDeltaEntry& entry);

}  // namespace game
