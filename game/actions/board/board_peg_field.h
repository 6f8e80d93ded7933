#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class PegActor;
class PegItem;

/// The board's peg field controller as the command handlers see it.
class BoardPegField {
public:
    virtual ~BoardPegField() = default;

    /// Every slot in slot order, empty ones included. Not owning.
    virtual std::vector<PegActor*> peg_nodes() = 0;
    /// Null for an index out of range.
    virtual PegActor* get_peg_node_at(int64_t index) = 0;
    /// Re-reads the slot's item: texture, health state, look and shapes.
    virtual void refresh_peg(PegActor* peg) = 0;
    virtual void refresh_peg_by_item(const std::shared_ptr<PegItem>& peg_item) = 0;
    virtual void temp_transform_peg(int64_t peg_index, std::shared_ptr<PegItem> new_peg, bool show_feedback,
                                    bool mark_temp) = 0;
    virtual void perm_transform_peg_index(int64_t peg_index, std::shared_ptr<PegItem> new_peg) = 0;
    virtual void transform_unique_peg_to_empty(int64_t peg_index, bool show_feedback) = 0;
};

}  // namespace game
