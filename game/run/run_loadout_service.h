#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"

namespace game {

class CommandDispatcher;
class ItemsDatabase;
class RelicItem;
class RunState;

/// Carries out every change of the loadout: ball order and slots, pegs on the board's peg slots,
/// relics in the relic slots, and pegs and relics leaving the run. Keeps the limits and answers
/// true when it changed something, false when it refused (leaving the run untouched).
///
/// Holds plain pointers to the run state and the catalogue it works on; whoever makes it (the
/// game state, the catalogue for one acquisition, the board) keeps both alive while it is used.
/// Also runs the lifecycle actions of one item ("item_acquired", "item_equipped",
/// "item_unequipped") against that item's own rules: each through a resolver of its own, with
/// the service standing in for the board (run state and catalogue only) and a dispatcher of the
/// four loadout command handlers.
class RunLoadoutService {
public:
    static constexpr const char* SOURCE_BALL_EQUIPPED = "ball_equipped";
    static constexpr const char* SOURCE_BALL_RESERVE = "ball_reserve";
    static constexpr const char* SOURCE_RELIC_EQUIPPED = "relic_equipped";
    static constexpr const char* SOURCE_RELIC_RESERVE = "relic_reserve";
    static constexpr const char* SOURCE_RELIC_INVENTORY = "relic_inventory";

    /// Neither pointer is owned; both may be null (every change is then refused).
    RunLoadoutService(RunState* run_state, ItemsDatabase* database);
    ~RunLoadoutService();
    RunLoadoutService(const RunLoadoutService&) = delete;
    RunLoadoutService& operator=(const RunLoadoutService&) = delete;

    RunState* run_state = nullptr;
    ItemsDatabase* database = nullptr;

    // ---- pegs ------------------------------------------------------------------------------
    std::vector<std::string> get_placed_peg_ids() const;
    bool is_item_equipped(const Item* item) const;
    /// Both slots are board positions (0 .. total_peg_slots - 1).
    bool move_or_swap_peg(int64_t source_slot, int64_t target_slot);
    bool place_inventory_peg(const std::string& peg_id, int64_t target_slot);
    bool remove_peg_layout_at_slot(int64_t slot);
    /// True when no owned peg has the id, or that peg may leave the board.
    bool can_remove_peg_from_board(const std::string& peg_id) const;
    bool remove_peg_from_run(const std::string& peg_id, bool force = false);
    /// Adds a peg made on the board to the run (no automatic equip) and lays it on `index`.
    void add_new_peg_runtime(int64_t index, const ItemRef& new_peg);

    // ---- balls -----------------------------------------------------------------------------
    bool move_ball_to_equipped(const std::string& ball_id, std::string_view source_kind, int64_t source_slot,
                               int64_t target_slot);
    bool unequip_ball_from_slot(int64_t source_slot);
    void trim_equipped_balls_to_slots();

    // ---- relics ----------------------------------------------------------------------------
    bool move_relic_to_equipped(const std::string& relic_id, std::string_view source_kind,
                                int64_t source_slot, int64_t target_slot);
    bool unequip_relic_from_slot(int64_t source_slot);
    void trim_equipped_relics_to_slots();
    void remove_relic_from_run(const std::string& relic_id);

    // ---- lifecycle -------------------------------------------------------------------------
    /// Resolves "item_acquired" for the owned item with that id; nothing when none is owned.
    void dispatch_item_acquired_rule(const std::string& item_id);

private:
    /// The board the lifecycle resolutions see: this service's run and catalogue, nothing else.
    class Runtime;

    /// Resolves one lifecycle action of `item` against a registry of that item's rules alone.
    void _resolve_lifecycle(const ItemRef& item, ActionType action_type, ActionRole target_role,
                            bool with_source, bool removed_from_run);
    int64_t _layout_index_at_slot(int64_t slot) const;
    int64_t _layout_index_of(const std::string& peg_id) const;
    bool _slot_in_range(int64_t slot) const;
    void _dispatch_relic_equipped(const std::string& relic_id);
    void _dispatch_relic_unequipped(const std::string& relic_id, bool removed_from_run);
    std::shared_ptr<RelicItem> _owned_relic(const std::string& relic_id) const;

    std::unique_ptr<Runtime> _runtime;
    std::shared_ptr<CommandDispatcher> _command_dispatcher;
};

}  // namespace game
