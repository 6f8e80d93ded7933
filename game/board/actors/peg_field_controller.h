#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "game/actions/board/board_peg_field.h"
#include "game/board/actors/peg.h"
#include "game/fx/world/framework/peg_vfx_layer.h"

namespace game {

class GameplayBoard;
class ItemsDatabase;
class PegItem;
class RunLoadoutService;
class RunState;

/// Binds the run's peg layout to the peg slots of one play screen: fills every slot with the
/// item the layout places there (or the plain peg), keeps the slots destroyed for the rest of
/// the round, transforms pegs for a shot or for the run, answers look-ups between items, layout
/// positions and slots, spends an imperishable charge on request and forwards peg effects.
///
/// One per play screen, made and owned by the runtime root (the board's `pegs`); every reference
/// it keeps is non-owning (nodes by id). No per-frame work.
class PegFieldController : public BoardPegField {
public:
    PegFieldController() = default;
    ~PegFieldController() override;
    PegFieldController(const PegFieldController&) = delete;
    PegFieldController& operator=(const PegFieldController&) = delete;

    void setup(GameplayBoard* board, RunState* run_state, ItemsDatabase* database, RunLoadoutService* loadout,
               eng::Node* pegs_container, eng::Node* world_vfx_layer);

    GameplayBoard* board = nullptr;
    RunState* run_state = nullptr;
    ItemsDatabase* database = nullptr;
    RunLoadoutService* loadout = nullptr;
    eng::Node* pegs_container() const;
    eng::Node* world_vfx_layer() const;
    /// Slot index -> destroyed for the rest of the round.
    std::set<int64_t> round_destroyed_peg_slots;

    /// What a peg impact does on the board (the runtime root's impact handler); each slot's
    /// `impacted` is connected straight to it by `bind_peg_nodes`. Set before binding.
    void set_impact_handler(std::function<void()> handler) { _impact_handler = std::move(handler); }
    /// Gives every slot the board and connects its `impacted` to the impact handler, once per slot.
    void bind_peg_nodes();
    void reset_round_runtime() { round_destroyed_peg_slots.clear(); }
    /// Places the run's layout into the slots (plain pegs elsewhere), then re-clears the slots
    /// destroyed this round.
    void setup_pegs();
    void temp_transform_peg(int64_t slot_index, std::shared_ptr<PegItem> new_peg, bool show_feedback = true,
                            bool mark_temporary = true) override;
    void perm_transform_peg_index(int64_t slot_index, std::shared_ptr<PegItem> new_peg) override;
    void transform_unique_peg_to_empty(int64_t slot_index, bool show_feedback = true) override;
    void carry_peg_runtime_growth(const std::shared_ptr<PegItem>& source,
                                  const std::shared_ptr<PegItem>& target);
    void clear_destroyed_peg_slot(int64_t slot_index);
    void mark_round_destroyed_peg_slot(int64_t slot_index) { round_destroyed_peg_slots.insert(slot_index); }
    void apply_round_destroyed_peg_slots();
    void refresh_peg_by_item(const std::shared_ptr<PegItem>& peg_item) override;
    void refresh_peg(PegActor* peg) override;
    bool consume_any_peg_imperishable_charge();

    /// The position of the first layout record of the id, else -1.
    int64_t get_peg_index_by_item_id(const std::string& item_id) const;
    Peg* get_peg_node_by_item_id(const std::string& item_id) const;
    /// The child at the index when it is a peg slot.
    Peg* get_peg_node_at(int64_t slot_index) override { return peg_slot_at(slot_index); }
    Peg* peg_slot_at(int64_t slot_index) const;
    std::vector<PegActor*> peg_nodes() override;
    /// Every child that is a peg slot, in child order.
    std::vector<Peg*> peg_slots() const;
    int64_t current_peg_count() const;
    /// Where an effect or text for the peg item starts; the origin when unknown.
    eng::Vector2 get_source_position_for_peg_item(const std::shared_ptr<PegItem>& peg_item,
                                                  const std::string& item_id = "") const;
    /// Hands the effect to the world effect layer when it serves the peg routes; else dropped.
    void play_peg_hit_vfx(const std::shared_ptr<const eng::Dictionary>& config, eng::Vector2 canvas_position,
                          eng::Vector2 direction, double speed);
    void play_peg_destroy_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                              eng::Vector2 canvas_position,
                              eng::Vector2 target_position = eng::Vector2::unset());
    void play_destroy_vfx_for_item(const std::shared_ptr<PegItem>& peg_item, eng::Vector2 canvas_position,
                                   eng::Vector2 target_position = eng::Vector2::unset());
    /// The source ball's global position, else the source peg's, else the unset point.
    static eng::Vector2 get_destroy_vfx_target_position(const eng::Node* source_ball,
                                                        const eng::Node* source_peg);

    eng::Signal<> participants_changed;

private:
    void _show_feedback(const std::string& text, eng::Vector2 at);
    eng::ObjectId _pegs_container;
    eng::ObjectId _world_vfx_layer;
    struct Binding {
        eng::ObjectId slot;
        eng::Connection connection;
    };
    std::vector<Binding> _bound;
    std::function<void()> _impact_handler;
};

}  // namespace game
