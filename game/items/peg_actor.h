#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "game/items/rules/peg_grid_adjacency_script.h"

namespace game {

class PegItem;

/// What the item model needs of one peg slot of the board. The board's peg node implements it
/// (and derives from eng::Object, so records can link to it by id).
class PegActor {
public:
    virtual ~PegActor() = default;

    /// Moves on whenever a slot of any board is given another index: an answer kept from slot
    /// indices (a peg's neighbours) holds while this is the same. Every writer of a slot index
    /// calls `note_slot_index_written`.
    static uint64_t slot_index_writes() { return _slot_index_writes.load(std::memory_order_relaxed); }
    static void note_slot_index_written() { _slot_index_writes.fetch_add(1, std::memory_order_relaxed); }

    /// The slot's peg item, or null; a fresh PegItem stands for a slot without a placed peg.
    virtual std::shared_ptr<PegItem> peg_item() const = 0;
    /// The same item, not owned: for a caller that only compares it with one it already holds,
    /// and so needs no share of it. Valid while the slot keeps that item.
    virtual const PegItem* peg_item_ptr() const { return peg_item().get(); }
    /// Row by row from the top, left to right; equal to the child index in the peg container.
    virtual int64_t slot_index() const = 0;
    virtual eng::Vector2 get_global_position() const = 0;
    /// True when the slot has no item or its item stands for an empty slot.
    virtual bool is_board_empty_slot() const = 0;
    /// True while the slot is switched off (no hits, skipped by the rules' board scans).
    virtual bool is_disabled() const { return false; }
    /// The pegs per row of the layout that holds the slot; the default grid for a slot outside
    /// any layout. Never dangling while the slot lives.
    virtual const std::vector<int64_t>& layout_row_counts() const {
        return PegGridAdjacencyScript::default_row_counts();
    }

private:
    /// Shared by every thread: boards are built on worker threads too.
    inline static std::atomic<uint64_t> _slot_index_writes{1};
};

}  // namespace game
