#pragma once

#include <cstdint>
#include <string>

#include "engine/core/dictionary.h"
#include "game/items/item.h"

namespace eng {
class Node;
}

namespace game {

class GameState;
class StatModifierRegistry;

/// The debug dump of the run state (F9 or the request file "dump_run_state.request"): one JSON
/// object with the run's numbers, its items, the peg layout and the board's pegs, written to
/// "run_state_dump_<UTC stamp>.json" in the user data folder with tab indentation and keys in a
/// fixed order. Stateless; the play screen calls it.
class RunStateDump {
public:
    static constexpr const char* REQUEST_FILE_NAME = "dump_run_state.request";
    /// Room for the dump of a run whose save is at its own cap, written out item by item.
    static constexpr uint64_t MAX_DUMP_BYTES = 64ull << 20;

    /// The dump's content; `pegs_container` (may be null) gives "board_pegs".
    static eng::Dictionary build(GameState& state, const eng::Node* pegs_container);
    /// {"id", "item_type", "name", "catalog_id", "multiplier_value", "level", "tags", "rule_state"},
    /// plus "score_value" for a ball; empty for no item.
    static eng::Dictionary describe_item(const ItemRef& item, const StatModifierRegistry* registry);
    /// "BOARD_READY", "RESOLVING", ...
    static std::string flow_state_name(int flow_state);
    /// "run_state_dump_" + stamp + ".json".
    static std::string file_name(const std::string& utc_stamp);
    /// Writes the dump through the user folder's one writer (Paths::write_user_file, at most
    /// MAX_DUMP_BYTES) and prints "[RUN_STATE_DUMP] <absolute path>"; returns the path, or empty
    /// (with the warning "Failed to write run state dump: <path>") when it cannot be written.
    static std::string write(GameState& state, const eng::Node* pegs_container);
};

}  // namespace game
