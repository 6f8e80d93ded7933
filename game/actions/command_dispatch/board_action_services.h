#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/items/item.h"

namespace game {

class GameplayCommand;
class PegActor;

/// The board's action runtime as the command handlers see it: rule-registry rebuilds, relays and
/// pulses, and the gem and mineral level services. Implemented by the board's action runtime.
class BoardActionServices {
public:
    virtual ~BoardActionServices() = default;

    /// Rebuilds the rule registry at once.
    virtual void rebuild_rule_registry() = 0;
    /// Rebuilds at once, or after the action being resolved.
    virtual void notify_rule_participants_changed() = 0;
    /// Performs a rebuild that was postponed; nothing when none is pending.
    virtual void flush_rule_participants_changed() = 0;
    virtual void queue_relay_chain(const GameplayCommand& relay_command) = 0;
    virtual void queue_neutron_star_pulse(const GameplayCommand& pulse_command) = 0;
    /// Pegs with an item, not empty slots, with the effective GEM tag, in slot order.
    virtual std::vector<PegActor*> get_board_gem_pegs() = 0;
    /// Distinct owned MONEY items over the run's pool and the board's pegs; none when the board
    /// has no rule queries to count them.
    virtual std::optional<int64_t> get_owned_money_item_count() = 0;
    virtual bool item_has_effective_tag(const Item* item, Item::Tag tag) = 0;
    /// Extra levels the equipped relics grant per levelling; never below 0.
    virtual int64_t extra_gem_level_gain(const GameplayCommand& level_command) = 0;
    /// Returns the gain (never below 0) and shows "Lv %d" at the peg.
    virtual int64_t set_peg_level(PegActor* peg, int64_t target_level) = 0;
    virtual int64_t apply_peg_level_delta(PegActor* peg, int64_t delta) = 0;
    /// Resolves an "item_upgraded" action at once when any rule listens.
    virtual void notify_level_item_upgraded(const ItemRef& item) = 0;
    virtual void record_gem_level_gain(int64_t amount) = 0;
    /// The run's copy and split layers for no particular item or rule, at least 1.
    virtual int64_t resolve_copy_layers(int64_t base_layers) { return base_layers < 1 ? 1 : base_layers; }
    virtual int64_t resolve_split_layers(int64_t base_layers) { return base_layers < 1 ? 1 : base_layers; }
};

}  // namespace game
