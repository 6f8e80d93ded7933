/*
 * Keeps the peg slots of a play screen in step with the run's peg layout, using the child order of
 * the pegs container as the slot index throughout. The layout is the lasting record: filling the
 * slots reads it, and look-ups by item id go through it to a position and then to a slot. A
 * temporary transform changes the slot alone, while a permanent one goes through the loadout as
 * well. References must be set up before anything else is useful, and the impact handler before
 * the slots are bound.
 */
#include "game/board/actors/peg_field_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/translation.h"
#include "game/actions/board/board_feedback.h"
#include "game/board/actors/board_links.h"
#include "game/board/actors/peg.h"
#include "game/core/test_logger.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier.h"
#include "game/itemtext/feedback_text.h"
#include "game/run/collection_progress_service.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"

namespace game {

// Drops the connections made by binding, so a slot that outlives the controller stops calling the
// impact handler. Slots are resolved by id, and one that no longer resolves is skipped.
PegFieldController::~PegFieldController() {
    for (const Binding& b : _bound) {
        if (auto* slot = eng::object_cast<Peg>(b.slot)) {
            slot->impacted.disconnect(b.connection);
        }
    }
}

// Only stores the references; binding and filling the slots are separate calls. The two nodes are
// kept as ids and resolved again at each use, so callers of the accessors must expect null.
void PegFieldController::setup(GameplayBoard* board_, RunState* run_state_, ItemsDatabase* database_,
                               RunLoadoutService* loadout_, eng::Node* pegs_container_,
                               eng::Node* world_vfx_layer_) {
    board = board_;
    run_state = run_state_;
    database = database_;
    loadout = loadout_;
    _pegs_container = pegs_container_ ? pegs_container_->id() : eng::ObjectId();
    _world_vfx_layer = world_vfx_layer_ ? world_vfx_layer_->id() : eng::ObjectId();
}

eng::Node* PegFieldController::pegs_container() const {
    return eng::object_cast<eng::Node>(_pegs_container);
}
eng::Node* PegFieldController::world_vfx_layer() const {
    return eng::object_cast<eng::Node>(_world_vfx_layer);
}

// May be called again when slots have been added: a slot with a live recorded connection is not
// connected twice, which would run the handler twice per impact. With no handler set, slots get
// the board but no connection, and a handler set later does not replace one already connected.
void PegFieldController::bind_peg_nodes() {
    for (Peg* slot : peg_slots()) {
        slot->set_board(board);
        const bool already = std::any_of(_bound.begin(), _bound.end(), [&](const Binding& b) {
            return b.slot == slot->id() && slot->impacted.is_connected(b.connection);
        });
        if (!already && _impact_handler) {
            _bound.push_back({slot->id(), slot->impacted.connect(_impact_handler)});
        }
    }
}

std::vector<Peg*> PegFieldController::peg_slots() const {
    std::vector<Peg*> out;
    if (eng::Node* container = pegs_container()) {
        for (const auto& child : container->get_children()) {
            if (auto* slot = dynamic_cast<Peg*>(child.get()))
                out.push_back(slot);
        }
    }
    return out;
}

// Counts all children, peg slots or not, because this is the range of valid indices. With children
// peg, other node, peg it gives 3, while `peg_slots` returns 2 and `peg_slot_at(1)` is null.
int64_t PegFieldController::current_peg_count() const {
    eng::Node* container = pegs_container();
    return container ? container->get_child_count() : 0;
}

Peg* PegFieldController::peg_slot_at(int64_t slot_index) const {
    eng::Node* container = pegs_container();
    if (container == nullptr || slot_index < 0 || slot_index >= container->get_child_count()) {
        return nullptr;
    }
    return dynamic_cast<Peg*>(container->get_child(static_cast<int>(slot_index)));
}

// Works in layers: a plain peg in each slot, then the layout's items over them, then the destroyed
// slots emptied. Does nothing without a run state or a container.
void PegFieldController::setup_pegs() {
    eng::Node* container = pegs_container();
    if (run_state == nullptr || container == nullptr) {
        return;
    }
    CollectionProgressService::record_discovery("peg.empty");
    const int64_t count = container->get_child_count();
    run_state->total_peg_slots = count;
    for (int64_t i = 0; i < count; ++i) {
        if (auto* slot = dynamic_cast<Peg*>(container->get_child(static_cast<int>(i)))) {
            slot->set_board(board);
            slot->set_slot_index(i);
            // A new item for each slot, so that runtime state gathered by one plain peg is not
            // shared with the others.
            slot->put_peg_item(std::make_shared<PegItem>());
            slot->reset_for_round();
        }
    }
    for (const RunState::PegPlacement& record : run_state->peg_layout) {
        Peg* slot = peg_slot_at(record.position);
        if (slot == nullptr) {
            continue;
        }
        // An id the database can't resolve, or a missing database, leaves the slot cleared rather
        // than holding the plain peg from the first pass.
        std::shared_ptr<PegItem> item = database ? database->get_peg_by_id(record.item_id) : nullptr;
        slot->put_peg_item(item);
        if (item) {
            slot->reset_for_round();
        } else {
            slot->clear_slot();
        }
    }
    // Has to come last, since the passes above have just refilled the destroyed positions.
    apply_round_destroyed_peg_slots();
}

void PegFieldController::_show_feedback(const std::string& text, eng::Vector2 at) {
    if (BoardFeedback* feedback = BoardLinks::feedback(board)) {
        feedback->show_feedback_text(text, at);
    }
}

// Changes what the slot holds without touching the layout, so the next `setup_pegs` brings the
// layout's item back. The permanent transform reuses it for its visible half.
void PegFieldController::temp_transform_peg(int64_t slot_index, std::shared_ptr<PegItem> new_peg,
                                            bool show_feedback, bool mark_temporary) {
    Peg* slot = peg_slot_at(slot_index);
    if (slot == nullptr || !new_peg) {
        return;
    }
    // Written for false too, so an item that was temporary before loses the mark when it is placed
    // permanently.
    new_peg->temp = mark_temporary;
    slot->put_peg_item(new_peg);
    slot->reset_for_round();
    CollectionProgressService::record_discovery(new_peg->catalog_id);
    if (show_feedback) {
        _show_feedback(eng::Translation::instance().tr(new_peg->display_name), slot->get_global_position());
    }
}

// Needs an item in the slot to replace; an empty slot, a missing loadout or a null new peg leaves
// everything as it was.
void PegFieldController::perm_transform_peg_index(int64_t slot_index, std::shared_ptr<PegItem> new_peg) {
    Peg* slot = peg_slot_at(slot_index);
    if (slot == nullptr || loadout == nullptr || !new_peg || !slot->peg_item()) {
        return;
    }
    // Holds its own reference, so the old item stays alive after the loadout and the slot have let
    // go of it.
    const std::shared_ptr<PegItem> current = slot->peg_item();
    if (TestLogger& logger = BoardLinks::test_logger(board); logger.is_enabled()) {
        logger.event("peg_transform", eng::Dictionary{{"slot", slot_index},
                                                      {"from", current->catalog_id},
                                                      {"to", new_peg->catalog_id},
                                                      {"level", new_peg->level}});
    }
    // Growth is copied first, so the new peg already has its final stats when it enters the run
    // and the slot.
    carry_peg_runtime_growth(current, new_peg);
    loadout->remove_peg_from_run(current->id(), true);
    loadout->add_new_peg_runtime(slot_index, new_peg);
    temp_transform_peg(slot_index, new_peg, true, false);
    // Emitted after loadout and slot both hold the new peg, so listeners don't see a half-finished
    // swap.
    participants_changed.emit();
}

// Takes the slot's item out of the run and empties the slot. A slot without an item is still
// cleared, and the signal is still emitted.
void PegFieldController::transform_unique_peg_to_empty(int64_t slot_index, bool show_feedback) {
    Peg* slot = peg_slot_at(slot_index);
    if (slot == nullptr || loadout == nullptr) {
        return;
    }
    if (const std::shared_ptr<PegItem> current = slot->peg_item()) {
        loadout->remove_peg_from_run(current->id(), true);
    }
    slot->clear_slot();
    participants_changed.emit();
    if (show_feedback) {
        _show_feedback(FeedbackText::text(FeedbackText::EMPTY_SLOT), slot->get_global_position());
    }
}

// Carries what the old peg gained during the run over to its replacement: copies of its stat
// modifiers, then its health gain measured against the database's template for the same catalog
// id. Without a database or a catalog id nothing is carried; without a template only the modifiers
// are.
void PegFieldController::carry_peg_runtime_growth(const std::shared_ptr<PegItem>& source,
                                                  const std::shared_ptr<PegItem>& target) {
    if (!source || !target || source->catalog_id.empty() || database == nullptr) {
        return;
    }
    if (source->stat_block) {
        StatBlock& into = target->ensure_stat_block();
        for (const StatModifierRef& modifier : source->stat_block->get_modifiers()) {
            // Duplicated so that a later change to one peg's modifier does not reach the other.
            if (modifier)
                into.set_modifier(modifier->duplicate());
        }
    }
    std::shared_ptr<PegItem> definition = database->get_peg_template_by_catalog_id(source->catalog_id);
    if (!definition) {
        return;
    }
    if (source->uses_health() || definition->uses_health()) {
        // The health fields are read directly below, so all three items are synced before the
        // comparison.
        source->sync_health_state();
        definition->sync_health_state();
        target->sync_health_state();
        // Example: source 9 of 12, template 10 of 10, target 8 of 8. The difference is 2, so the
        // target's maximum becomes 10 and its health min(10, 8 + 9 - 10) = 7. With equal maximums
        // the block is skipped, and the target keeps its own current health.
        const double d = source->max_health - definition->max_health;
        if (std::abs(d) > 1e-9) {
            target->add_stat_flat("health", d, "carried_health", "run", source.get(), -1);
            target->max_health += d;
            target->health =
                std::min(target->max_health, target->health + source->health - definition->health);
        }
    }
}

void PegFieldController::clear_destroyed_peg_slot(int64_t slot_index) {
    if (Peg* slot = peg_slot_at(slot_index)) {
        slot->clear_slot();
    }
}

// Leaves the set as it is, so each later `setup_pegs` in the round empties the same slots again.
// Indices beyond the current children are passed over.
void PegFieldController::apply_round_destroyed_peg_slots() {
    const int64_t count = current_peg_count();
    for (int64_t index : round_destroyed_peg_slots) {
        if (index >= 0 && index < count) {
            clear_destroyed_peg_slot(index);
        }
    }
}

std::vector<PegActor*> PegFieldController::peg_nodes() {
    std::vector<PegActor*> out;
    for (Peg* slot : peg_slots())
        out.push_back(slot);
    return out;
}

void PegFieldController::refresh_peg(PegActor* peg) {
    if (auto* slot = dynamic_cast<Peg*>(peg))
        slot->refresh();
}

// Finds the slot through the layout, so an item whose id is not recorded there, as can be the case
// after a temporary transform, refreshes nothing.
void PegFieldController::refresh_peg_by_item(const std::shared_ptr<PegItem>& peg_item) {
    if (!peg_item) {
        return;
    }
    if (Peg* slot = get_peg_node_by_item_id(peg_item->id())) {
        slot->refresh();
    }
}

// Spends one charge per call, from the first peg in child order that has one, and returns true
// only if it did. The caller learns that a charge was used, not which peg paid.
bool PegFieldController::consume_any_peg_imperishable_charge() {
    if (pegs_container() == nullptr) {
        return false;
    }
    for (Peg* slot : peg_slots()) {
        const std::shared_ptr<PegItem> item = slot->peg_item();
        // The consuming call stands last because it changes the item: empty slots are ruled out
        // before it, and a true result ends the search.
        if (!item || slot->is_board_empty_slot() || !item->consume_imperishable_charge()) {
            continue;
        }
        slot->refresh();
        _show_feedback(FeedbackText::text(FeedbackText::IMPERISHABLE_SPENT, {eng::Variant(int64_t(1))}),
                       slot->get_global_position());
        if (BoardFeedback* feedback = BoardLinks::feedback(board)) {
            eng::Dictionary params;
            params.set("prevent_destroy", eng::Variant(true));
            feedback->emit_vfx("imperishable_shield", slot->get_global_position(), params, false);
        }
        return true;
    }
    return false;
}

int64_t PegFieldController::get_peg_index_by_item_id(const std::string& item_id) const {
    if (run_state == nullptr) {
        return -1;
    }
    for (const RunState::PegPlacement& record : run_state->peg_layout) {
        if (record.item_id == item_id)
            return record.position;
    }
    return -1;
}

// Gives the slot at the layout's position for the id. After a temporary transform that slot may be
// holding a different item.
Peg* PegFieldController::get_peg_node_by_item_id(const std::string& item_id) const {
    const int64_t index = get_peg_index_by_item_id(item_id);
    return index >= 0 ? peg_slot_at(index) : nullptr;
}

// Tries the most reliable source first: the layout position of the id, then the slot holding this
// very item, then the position stored on the item. Without an item only the id can be used.
eng::Vector2 PegFieldController::get_source_position_for_peg_item(const std::shared_ptr<PegItem>& peg_item,
                                                                  const std::string& item_id) const {
    if (!peg_item) {
        if (!item_id.empty()) {
            if (Peg* slot = get_peg_node_by_item_id(item_id))
                return slot->get_global_position();
        }
        return {};
    }
    if (!item_id.empty()) {
        if (Peg* slot = get_peg_node_by_item_id(item_id))
            return slot->get_global_position();
    }
    // Compares the object, not the id, so it also finds an item that sits in a slot but not in the
    // layout.
    for (Peg* slot : peg_slots()) {
        if (slot->peg_item() == peg_item)
            return slot->get_global_position();
    }
    // The origin doubles as "not set" here, so a stored position of exactly (0, 0) is not told
    // apart from none.
    if (peg_item->global_peg_position != eng::Vector2()) {
        return peg_item->global_peg_position;
    }
    return {};
}

void PegFieldController::play_peg_hit_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                                          eng::Vector2 canvas_position, eng::Vector2 direction,
                                          double speed) {
    if (auto* layer = dynamic_cast<PegVfxLayer*>(world_vfx_layer())) {
        layer->play_peg_hit_vfx(config, canvas_position, direction, speed);
    }
}

void PegFieldController::play_peg_destroy_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                                              eng::Vector2 canvas_position, eng::Vector2 target_position) {
    if (auto* layer = dynamic_cast<PegVfxLayer*>(world_vfx_layer())) {
        layer->play_peg_destroy_vfx(config, canvas_position, target_position);
    }
}

// An item without its own destroy configuration plays nothing; no default effect is put in its
// place.
void PegFieldController::play_destroy_vfx_for_item(const std::shared_ptr<PegItem>& peg_item,
                                                   eng::Vector2 canvas_position,
                                                   eng::Vector2 target_position) {
    if (!peg_item || !peg_item->destroy_vfx_config) {
        return;
    }
    play_peg_destroy_vfx(peg_item->destroy_vfx_config, canvas_position, target_position);
}

eng::Vector2 PegFieldController::get_destroy_vfx_target_position(const eng::Node* source_ball,
                                                                 const eng::Node* source_peg) {
    if (source_ball != nullptr)
        return source_ball->get_global_position();
    if (source_peg != nullptr)
        return source_peg->get_global_position();
    return eng::Vector2::unset();
}

}  // namespace game
