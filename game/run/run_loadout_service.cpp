/*
 * Edits the loadout of a run in place: the peg layout, the equipped ball and relic ids, and the
 * pool of owned items. Layout and equipped lists refer to items by id, so placing an item and
 * owning it change separately. When a relic enters or leaves the equipped list, its own hook runs
 * first and then an action is resolved against its rules, through a runtime that has no board.
 * Because that can change how many balls fit, the ball list is trimmed after relics are equipped
 * or unequipped.
 */
#include "game/run/run_loadout_service.h"

#include <algorithm>

#include "game/actions/action_resolver.h"
#include "game/actions/action_runtime.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/actions/commands/command_handler_registry.h"
#include "game/actions/gameplay_action.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/action_type.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/run_state.h"
#include "game/items/stat_modifier_registry.h"
#include "game/run/items_database.h"

namespace game {

// What rules see when they are resolved here, without a board. Run and catalogue queries read the
// service's pointers at the time of the call and answer null or empty when a pointer is not set;
// everything that belongs to a board is null, empty or 0. It refers back to the service that made
// it and must not outlive it.
class RunLoadoutService::Runtime : public ActionRuntime {
public:
    explicit Runtime(RunLoadoutService& service) : _service(service) {}

    StatModifierRegistry* get_stat_modifier_registry() override {
        return _service.run_state != nullptr ? &_service.run_state->ensure_stat_modifier_registry() : nullptr;
    }
    BoardActions* actions() override { return nullptr; }

    RunState* run_state() override { return _service.run_state; }
    bool has_database() override { return _service.database != nullptr; }
    ItemRef find_item_by_id(std::string_view item_id) override {
        return _service.database != nullptr ? _service.database->get_item_by_id(item_id) : nullptr;
    }
    std::vector<std::shared_ptr<BallItem>> equipped_balls() override {
        return _service.database != nullptr ? _service.database->get_equipped_balls()
                                            : std::vector<std::shared_ptr<BallItem>>{};
    }
    std::vector<std::shared_ptr<RelicItem>> equipped_relics() override {
        return _service.database != nullptr ? _service.database->get_equipped_relics()
                                            : std::vector<std::shared_ptr<RelicItem>>{};
    }
    std::vector<std::shared_ptr<RelicItem>> active_bag_relics() override {
        return _service.database != nullptr ? _service.database->get_active_bag_relics()
                                            : std::vector<std::shared_ptr<RelicItem>>{};
    }
    bool offers_event_relics() override { return false; }
    std::vector<std::shared_ptr<RelicItem>> event_relics() override { return {}; }
    std::vector<PegActor*> peg_container_nodes() override { return {}; }
    std::vector<BucketActor*> bucket_container_nodes() override { return {}; }
    int64_t physics_frame_counter() override { return 0; }
    void add_item_to_run(ItemRef item) override {
        if (_service.database != nullptr) {
            _service.database->add_item(item, false);
        }
    }
    void emit_item_fly_to_bag_requested(const ItemRef& item, eng::Vector2 position) override {}
    // Calls back into the service, so a rule can change the equipped relics and the pool while a
    // lifecycle action is still being resolved. The answer is true whether or not the relic was
    // found.
    bool remove_relic_from_run(const std::string& relic_id) override {
        _service.remove_relic_from_run(relic_id);
        return true;
    }
    BoardCommandScheduler* commands() override { return nullptr; }
    BoardDestroyServices* destroy() override { return nullptr; }
    BoardActionServices* action_services() override { return nullptr; }
    BoardBallServices* balls() override { return nullptr; }
    BoardPegField* pegs() override { return nullptr; }
    BoardBucketField* buckets() override { return nullptr; }
    BoardFeedback* feedback() override { return nullptr; }
    BoardScore* round_score() override { return nullptr; }
    BoardRoundServices* rounds() override { return nullptr; }

private:
    RunLoadoutService& _service;
};

RunLoadoutService::RunLoadoutService(RunState* state, ItemsDatabase* catalogue)
    : run_state(state), database(catalogue), _runtime(std::make_unique<Runtime>(*this)) {
    // The dispatcher takes the runtime's pointer, so the runtime has to exist first. The runtime
    // itself only stores a reference, which is why it can be made while the service is still being
    // constructed.
    _command_dispatcher = CommandHandlerRegistry::make_loadout_dispatcher(_runtime.get());
}

// Out of line, at a point where Runtime is a complete type, so that the member holding it can be
// destroyed.
RunLoadoutService::~RunLoadoutService() = default;

// ---- pegs ------------------------------------------------------------------------------------

std::vector<std::string> RunLoadoutService::get_placed_peg_ids() const {
    std::vector<std::string> ids;
    if (run_state == nullptr) {
        return ids;
    }
    // The ids come in the order of the layout records, not of the slots: records for slots 5 and 2
    // yield the peg on slot 5 first.
    for (const RunState::PegPlacement& placement : run_state->peg_layout) {
        ids.push_back(placement.item_id);
    }
    return ids;
}

// The item's kind decides which list is searched. The match is by id, so another object with the
// same id counts as equipped too.
bool RunLoadoutService::is_item_equipped(const Item* item) const {
    if (item == nullptr || run_state == nullptr) {
        return false;
    }
    const std::string& id = item->id();
    auto contains = [&](const std::vector<std::string>& ids) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    if (dynamic_cast<const BallItem*>(item) != nullptr) {
        return contains(run_state->equipped_ball_ids);
    }
    if (dynamic_cast<const PegItem*>(item) != nullptr) {
        return _layout_index_of(id) >= 0;
    }
    if (dynamic_cast<const RelicItem*>(item) != nullptr) {
        return contains(run_state->equipped_relic_ids);
    }
    return false;
}

// Returns an index into the layout, or -1 for an empty slot. The index holds only until a record
// is erased, and run_state must be set, which the callers check first.
int64_t RunLoadoutService::_layout_index_at_slot(int64_t slot) const {
    const auto& layout = run_state->peg_layout;
    for (size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].position == slot) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

int64_t RunLoadoutService::_layout_index_of(const std::string& peg_id) const {
    const auto& layout = run_state->peg_layout;
    for (size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].item_id == peg_id) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

// The upper end is exclusive: with 20 slots, 0 to 19 pass. Needs run_state as well.
bool RunLoadoutService::_slot_in_range(int64_t slot) const {
    return slot >= 0 && slot < run_state->total_peg_slots;
}

// Reads the flag of the owned peg. An id with no owned peg, or a missing run, counts as removable,
// so a layout record without an owner can still be cleared.
bool RunLoadoutService::can_remove_peg_from_board(const std::string& peg_id) const {
    if (run_state == nullptr) {
        return true;
    }
    for (const ItemRef& item : run_state->item_pool) {
        if (item && item->id() == peg_id && dynamic_cast<const PegItem*>(item.get()) != nullptr) {
            return item->removable_from_board;
        }
    }
    return true;
}

bool RunLoadoutService::move_or_swap_peg(int64_t source_slot, int64_t target_slot) {
    if (run_state == nullptr || source_slot == target_slot || !_slot_in_range(target_slot)) {
        return false;
    }
    // An impossible source slot needs no range test of its own: if no record lies there, the
    // lookup gives -1 and the move is refused.
    const int64_t source_index = _layout_index_at_slot(source_slot);
    if (source_index < 0) {
        return false;
    }
    auto& layout = run_state->peg_layout;
    if (!can_remove_peg_from_board(layout[static_cast<size_t>(source_index)].item_id)) {
        return false;
    }
    // Both pegs are tested before either record changes, so a refusal leaves the layout untouched.
    // Only positions are exchanged: with A on slot 3 and B on slot 7, moving 3 to 7 gives A on 7
    // and B on 3, and the records keep their order.
    const int64_t target_index = _layout_index_at_slot(target_slot);
    if (target_index >= 0) {
        if (!can_remove_peg_from_board(layout[static_cast<size_t>(target_index)].item_id)) {
            return false;
        }
        layout[static_cast<size_t>(target_index)].position = source_slot;
    }
    layout[static_cast<size_t>(source_index)].position = target_slot;
    return true;
}

bool RunLoadoutService::place_inventory_peg(const std::string& peg_id, int64_t target_slot) {
    // A slot past the board would be a record no board can show, so it is refused like any
    // other impossible drop.
    if (run_state == nullptr || !_slot_in_range(target_slot)) {
        return false;
    }
    auto& layout = run_state->peg_layout;
    const int64_t target_index = _layout_index_at_slot(target_slot);
    // Dropping a peg on its own slot changes nothing. Past this test the record on the target slot
    // belongs to a different peg, so erasing it below cannot drop the record being moved.
    if (target_index >= 0 && layout[static_cast<size_t>(target_index)].item_id == peg_id) {
        return false;
    }
    const int64_t own_index = _layout_index_of(peg_id);
    // A peg that may not leave the board may not leave its slot either: moving it through here
    // would be the same as dragging it, which move_or_swap_peg refuses.
    if (own_index >= 0 && !can_remove_peg_from_board(peg_id)) {
        return false;
    }
    if (target_index >= 0 && !can_remove_peg_from_board(layout[static_cast<size_t>(target_index)].item_id)) {
        return false;
    }
    // The peg that lay here is replaced, not swapped: it loses its place on the board but stays in
    // the item pool.
    if (target_index >= 0) {
        layout.erase(layout.begin() + target_index);
    }
    // Looked up again because the erase shifts the records behind it: with the target at index 1
    // and this peg at index 3, the peg is now at index 2.
    const int64_t record_index = _layout_index_of(peg_id);
    if (record_index >= 0) {
        layout[static_cast<size_t>(record_index)].position = target_slot;
    } else {
        layout.push_back({peg_id, target_slot});
    }
    return true;
}

bool RunLoadoutService::remove_peg_layout_at_slot(int64_t slot) {
    if (run_state == nullptr) {
        return false;
    }
    const int64_t index = _layout_index_at_slot(slot);
    if (index < 0) {
        return false;
    }
    auto& layout = run_state->peg_layout;
    // A copy, since erasing the record would destroy the string that the pool search below still
    // needs.
    const std::string peg_id = layout[static_cast<size_t>(index)].item_id;
    if (!can_remove_peg_from_board(peg_id)) {
        return false;
    }
    layout.erase(layout.begin() + index);
    auto& pool = run_state->item_pool;
    auto found = std::find_if(pool.begin(), pool.end(),
                              [&](const ItemRef& item) { return item && item->id() == peg_id; });
    // The peg stays owned but goes to the end of the pool: A, B, C becomes B, C, A when A leaves
    // the board. The local reference keeps the peg alive between the erase and the push.
    if (found != pool.end()) {
        ItemRef peg = *found;
        pool.erase(found);
        pool.push_back(std::move(peg));
    }
    return true;
}

bool RunLoadoutService::remove_peg_from_run(const std::string& peg_id, bool force) {
    if (run_state == nullptr) {
        return false;
    }
    // Has to come before the erasures, as the test looks the peg up in the pool. With force even a
    // peg that may not leave the board is removed.
    if (!force && !can_remove_peg_from_board(peg_id)) {
        return false;
    }
    // Placements and pool entries with this id go together, so no layout record is left for a peg
    // the run no longer owns. The result is true even if nothing matched.
    std::erase_if(run_state->peg_layout,
                  [&](const RunState::PegPlacement& p) { return p.item_id == peg_id; });
    std::erase_if(run_state->item_pool.edit(),
                  [&](const ItemRef& item) { return item && item->id() == peg_id; });
    return true;
}

void RunLoadoutService::add_new_peg_runtime(int64_t index, const ItemRef& new_peg) {
    if (run_state == nullptr || database == nullptr || !new_peg) {
        return;
    }
    database->add_item(new_peg, false);
    // The slot is stored as given, without a range or occupancy test, so the caller must pass a
    // free slot of the board.
    run_state->peg_layout.push_back({new_peg->id(), index});
}

// ---- balls -----------------------------------------------------------------------------------

bool RunLoadoutService::move_ball_to_equipped(const std::string& ball_id, std::string_view source_kind,
                                              int64_t source_slot, int64_t target_slot) {
    if (run_state == nullptr) {
        return false;
    }
    auto& equipped = run_state->equipped_ball_ids;
    const auto count = static_cast<int64_t>(equipped.size());
    if (source_kind == SOURCE_BALL_EQUIPPED) {
        if (source_slot < 0 || source_slot >= count) {
            return false;
        }
        // The source test above has already refused an empty list, so count - 1 is at least 0 and
        // the clamp bounds are in order.
        const int64_t target = std::clamp<int64_t>(target_slot, 0, count - 1);
        if (target == source_slot) {
            return false;
        }
        std::string moved = equipped[static_cast<size_t>(source_slot)];
        // A shift, not a swap. The target counts in the shortened list, so the ball ends exactly
        // there: moving slot 0 to 2 turns A, B, C, D into B, C, A, D.
        equipped.erase(equipped.begin() + source_slot);
        equipped.insert(equipped.begin() + target, std::move(moved));
        return true;
    }
    // From any other source the ball takes over an occupied slot; the replaced one only leaves the
    // equipped list, and the pool is not touched.
    if (target_slot >= 0 && target_slot < count) {
        equipped[static_cast<size_t>(target_slot)] = ball_id;
        return true;
    }
    // A target outside the list means append, so the ball may land before the slot asked for: with
    // 3 equipped and room for 5, target 4 puts it at index 3.
    if (count < run_state->balls_per_run()) {
        equipped.push_back(ball_id);
        return true;
    }
    return false;
}

bool RunLoadoutService::unequip_ball_from_slot(int64_t source_slot) {
    if (run_state == nullptr || source_slot < 0 ||
        source_slot >= static_cast<int64_t>(run_state->equipped_ball_ids.size())) {
        return false;
    }
    // The list has no gaps, so the balls behind move up one slot.
    run_state->equipped_ball_ids.erase(run_state->equipped_ball_ids.begin() + source_slot);
    return true;
}

void RunLoadoutService::trim_equipped_balls_to_slots() {
    if (run_state != nullptr) {
        run_state->trim_equipped_balls_to_slot_limit();
    }
}

// ---- relics ----------------------------------------------------------------------------------

bool RunLoadoutService::move_relic_to_equipped(const std::string& relic_id, std::string_view source_kind,
                                               int64_t source_slot, int64_t target_slot) {
    if (run_state == nullptr) {
        return false;
    }
    // Trimmed first, so that the slot tests and count below work on the shortened list. The relics
    // cut here stay unequipped even if the move itself is then refused.
    trim_equipped_relics_to_slots();
    if (target_slot < 0 || target_slot >= run_state->relic_slots) {
        return false;
    }
    auto& equipped = run_state->equipped_relic_ids;
    const auto count = static_cast<int64_t>(equipped.size());
    if (source_kind == SOURCE_RELIC_EQUIPPED) {
        if (source_slot < 0 || source_slot >= count || target_slot == source_slot) {
            return false;
        }
        // Both relics stay equipped, so their order changes without any hook or action.
        if (target_slot < count) {
            std::swap(equipped.edit()[static_cast<size_t>(source_slot)],
                      equipped.edit()[static_cast<size_t>(target_slot)]);
            return true;
        }
        // A free slot past the end stands for the back of the list, and the last relic is already
        // there. Otherwise, with A, B, C and 5 slots, moving slot 0 to 4 gives B, C, A.
        if (source_slot == count - 1) {
            return false;
        }
        std::string moved = equipped[static_cast<size_t>(source_slot)];
        equipped.erase(equipped.begin() + source_slot);
        equipped.push_back(std::move(moved));
        return true;
    }
    if (target_slot < count) {
        const std::string replaced = equipped[static_cast<size_t>(target_slot)];
        // The old relic is unequipped while its id is still in the list. The id is overwritten
        // next, and only then is the new relic equipped.
        _dispatch_relic_unequipped(replaced, false);
        run_state->equipped_relic_ids.set(static_cast<size_t>(target_slot), relic_id);
        _dispatch_relic_equipped(relic_id);
        trim_equipped_balls_to_slots();
        return true;
    }
    if (count < run_state->relic_slots) {
        equipped.push_back(relic_id);
        _dispatch_relic_equipped(relic_id);
        trim_equipped_balls_to_slots();
        return true;
    }
    return false;
}

bool RunLoadoutService::unequip_relic_from_slot(int64_t source_slot) {
    if (run_state == nullptr || source_slot < 0 ||
        source_slot >= static_cast<int64_t>(run_state->equipped_relic_ids.size())) {
        return false;
    }
    // Copied before the erase destroys the string. The id leaves the list first, so the hook and
    // the rules already see the run without this relic equipped.
    const std::string relic_id = run_state->equipped_relic_ids[static_cast<size_t>(source_slot)];
    run_state->equipped_relic_ids.erase(run_state->equipped_relic_ids.begin() + source_slot);
    _dispatch_relic_unequipped(relic_id, false);
    trim_equipped_balls_to_slots();
    return true;
}

void RunLoadoutService::trim_equipped_relics_to_slots() {
    if (run_state == nullptr) {
        return;
    }
    // A negative slot count is taken as 0; otherwise the loop would go on to pop from an empty
    // list.
    const int64_t limit = std::max<int64_t>(0, run_state->relic_slots);
    // Relics leave from the back, each with its own unequip action: with 5 equipped and a limit of
    // 3, the fifth goes first and then the fourth.
    while (static_cast<int64_t>(run_state->equipped_relic_ids.size()) > limit) {
        const std::string relic_id = run_state->equipped_relic_ids.back();
        run_state->equipped_relic_ids.pop_back();
        _dispatch_relic_unequipped(relic_id, false);
    }
    trim_equipped_balls_to_slots();
}

void RunLoadoutService::remove_relic_from_run(const std::string& relic_id) {
    if (run_state == nullptr) {
        return;
    }
    auto& equipped = run_state->equipped_relic_ids;
    auto found = std::find(equipped.begin(), equipped.end(), relic_id);
    if (found != equipped.end()) {
        equipped.erase(found);
        // The flag reaches the rules in the action, so they can tell a relic that leaves the run
        // from one that is only taken off.
        _dispatch_relic_unequipped(relic_id, true);
    } else if (const auto relic = _owned_relic(relic_id); relic && relic->active_in_bag()) {
        // A relic that is active in the bag gets the same action although it was not equipped. One
        // that is neither equipped nor active leaves silently.
        _dispatch_relic_unequipped(relic_id, true);
    }
    trim_equipped_balls_to_slots();
    // Last, because the dispatch above finds the relic through the pool; erased earlier, neither
    // its hook nor its rules would run.
    std::erase_if(run_state->item_pool.edit(),
                  [&](const ItemRef& item) { return item && item->id() == relic_id; });
}

// ---- lifecycle -------------------------------------------------------------------------------

std::shared_ptr<RelicItem> RunLoadoutService::_owned_relic(const std::string& relic_id) const {
    if (run_state == nullptr) {
        return nullptr;
    }
    for (const ItemRef& item : run_state->item_pool) {
        if (item && item->id() == relic_id) {
            // The first item with the id settles it: if that is not a relic, the result is null.
            return std::dynamic_pointer_cast<RelicItem>(item);
        }
    }
    return nullptr;
}

// Resolves one event for one item. The registry is new for each call and set up from this item
// alone, so other items' rules do not take part. The item must not be null, since it is
// dereferenced at once.
void RunLoadoutService::_resolve_lifecycle(const ItemRef& item, ActionType action_type,
                                           ActionRole target_role, bool with_source, bool removed_from_run) {
    auto registry = std::make_shared<RuleRegistry>();
    ItemsDatabase::setup_item_rules(*registry, *item);
    ActionPayload payload{{"item", ActionValue(item)}};
    // The key is set only when the item leaves the run; for other events it is absent, not false.
    if (removed_from_run) {
        payload.set("removed_from_run", ActionValue(true));
    }
    auto action =
        GameplayAction::make(action_type, std::move(payload),
                             with_source ? ActionSource::from_item(item, ActionRole::SOURCE_ITEM) : nullptr);
    action->targets = {ActionTarget::from_item(target_role, item)};
    ActionResolver resolver;
    resolver.setup(_runtime.get(), registry, _command_dispatcher);
    resolver.resolve_now(action);
}

// Looks the item up in the catalogue object and not through _owned_relic, so balls and pegs work
// as well as relics. The item is both source and target of the action; an unknown id does nothing.
void RunLoadoutService::dispatch_item_acquired_rule(const std::string& item_id) {
    const ItemRef item = database != nullptr ? database->get_item_by_id(item_id) : nullptr;
    if (!item) {
        return;
    }
    _resolve_lifecycle(item, ActionType::ITEM_ACQUIRED, ActionRole::SOURCE_ITEM, true, false);
}

void RunLoadoutService::_dispatch_relic_equipped(const std::string& relic_id) {
    const std::shared_ptr<RelicItem> relic = _owned_relic(relic_id);
    if (!relic) {
        return;
    }
    // The hook comes before the rules, so they see whatever it changed. A relic was found, so
    // run_state is set here.
    relic->on_equipped(run_state);
    _resolve_lifecycle(relic, ActionType::ITEM_EQUIPPED, ActionRole::EQUIPPED_RELIC, false, false);
}

// Needs the relic to be in the pool still; for an id that is not owned it does nothing.
void RunLoadoutService::_dispatch_relic_unequipped(const std::string& relic_id, bool removed_from_run) {
    const std::shared_ptr<RelicItem> relic = _owned_relic(relic_id);
    if (!relic) {
        return;
    }
    relic->on_unequipped(run_state);
    _resolve_lifecycle(relic, ActionType::ITEM_UNEQUIPPED, ActionRole::EQUIPPED_RELIC, false,
                       removed_from_run);
}

}  // namespace game
