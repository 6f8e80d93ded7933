#include "game/actions/rule_context.h"

#include <cstddef>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/actions/action_runtime.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/core/kept_record_allocator.h"
#include "game/core/same_text.h"
#include "game/items/ball_item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"

namespace game {

namespace {

/// Empties a kept source in place: each text is cleared where it stands, keeping its room, and
/// its item let go at once, so a source waiting for reuse keeps no item alive. Cheaper than
/// assigning a blank source, which copies six empty texts.
struct EmptySource {
    void operator()(ActionSource& source) const {
        source.item.reset();
        source.catalog_id.clear();
        source.rule_id.clear();
        source.keyword_id.clear();
        source.role.clear();
        source.system_label.clear();
        static_assert(sizeof(ActionSource) == sizeof(ItemRef) + 5 * sizeof(std::string),
                      "a field added to ActionSource must be emptied here too");
    }
};

// Sources a hit lets go are kept, emptied, for the next ones to fill: a rule that grows a stat
// makes one on every hit, with texts too long to be kept inside a string.
using KeptSources = KeptObjects<ActionSource, 8, EmptySource>;

}  // namespace

ActionSourceRef RuleContext::_new_source() {
    return KeptSources::make();
}

RuleContext::RuleContext(ActionFrameRef frame_, RunState* run_state_, GameplayBoard* board_)
    : frame(std::move(frame_)), run_state(run_state_), board(board_) {}

RuleContext::RuleContext(ActionFrameRef frame_, RunState* run_state_, ActionRuntime* runtime)
    : frame(std::move(frame_)), run_state(run_state_), board(runtime), _runtime(runtime) {}

void RuleContext::begin_phase(const ActionFrameRef& new_frame, RunState* new_run_state,
                              ActionRuntime* runtime) {
    // Borrowed: the resolver holds the frame for the whole phase, and `end_phase` lets go of it
    // before the phase returns.
    frame.borrow(new_frame);
    run_state = new_run_state;
    board = runtime;
    _runtime = runtime;
}

void RuleContext::end_phase() {
    // What a new context holds, nothing. Each kept answer is read only for the action it was
    // read from, so its key alone is let go of; the owner fields are set before every binding,
    // and the frame and the runtime by `begin_phase`.
    frame.reset();
    owner.reset();
    owner_rule = nullptr;
    owner_rule_index = -1;
    _state_item = nullptr;
    run_state = nullptr;
    board = nullptr;
    _runtime = nullptr;
    if (!fact.empty()) {
        fact.clear();
    }
    if (!_scratch_state.empty()) {
        _scratch_state.clear();
    }
    _hit_action = nullptr;
    _hit.reset();
    _ball_action = nullptr;
    _ball_item.reset();
    _peg_action = nullptr;
    _lent_action = nullptr;
    _container_action = nullptr;
    _owner_source.reset();
    // Counted by hand: a field added to the context would otherwise outlive its phase here.
    static_assert(sizeof(RuleContext) == 432, "a field added to RuleContext must be let go of here too");
}

ActionRuntime* RuleContext::action_runtime() const {
    // `board` is a public field: the runtime given is trusted only while it is still the board.
    if (_runtime != nullptr && board == static_cast<GameplayBoard*>(_runtime)) {
        return _runtime;
    }
    return dynamic_cast<ActionRuntime*>(board);
}

eng::Dictionary& RuleContext::owner_state() {
    // Looked up on every use instead of cached: a rule may add state slots to its item, which
    // would leave a cached reference dangling.
    if (_state_item && owner_rule_index >= 0) {
        return _state_item->ensure_state_slot(owner_rule_index);
    }
    return _scratch_state;
}

ActionTargetRef RuleContext::target_for_role(std::string_view role) const {
    if (!frame) {
        return nullptr;
    }
    for (const ActionTargetRef& target : frame->targets) {
        if (target && target->role == role) {
            return target;
        }
    }
    return nullptr;
}

const ActionTarget* RuleContext::find_target(std::string_view role) const {
    if (!frame) {
        return nullptr;
    }
    for (const ActionTargetRef& target : frame->targets) {
        if (target && target->role == role) {
            return target.get();
        }
    }
    return nullptr;
}

ActionTargetRef RuleContext::primary_peg() const {
    return target_for_role(ActionRole::TARGET_PEG);
}
ActionTargetRef RuleContext::source_ball() const {
    return target_for_role(ActionRole::SOURCE_BALL);
}
const std::shared_ptr<BallItem>& RuleContext::_read_source_ball_item(const GameplayAction* action) const {
    if (action == nullptr) {
        return NO_BALL;
    }
    const std::vector<ActionTargetRef>& targets = frame->targets;
    // The answer is kept while the participant stands in its place holding the same item.
    _ball_action = nullptr;
    _ball_item.reset();
    for (size_t i = 0; i < targets.size(); ++i) {
        const ActionTarget* target = targets[i].get();
        if (target == nullptr || !same_text(target->role, ActionRole::SOURCE_BALL.name())) {
            continue;
        }
        const ItemRef& item = target->item;
        // A ball item of exactly that class, the common case, needs no search of the class graph.
        if (item && typeid(*item) == typeid(BallItem)) {
            _ball_item = std::static_pointer_cast<BallItem>(item);
        } else {
            _ball_item = std::dynamic_pointer_cast<BallItem>(item);
        }
        if (_ball_item) {
            _ball_action = action;
            _ball_index = i;
            _ball_target = target;
            _ball_item_seen = item.get();
        }
        return _ball_item;
    }
    return _ball_item;
}

ActionTargetRef RuleContext::landed_bucket() const {
    return target_for_role(ActionRole::LANDED_BUCKET);
}

const HitEventRef& RuleContext::_read_valid_hit(const GameplayAction* action) const {
    if (action == nullptr) {
        return NO_HIT;
    }
    if (action != _hit_action) {
        // Read in place: a copy of the payload value is no small thing. Whatever is no record
        // there, a freed actor too, gives none. A hit made with the frame's action is shared
        // from the frame's hold of that action.
        const ActionValue* value = frame->action->payload.lookup("hit_event");
        HitEventRef hit = value != nullptr ? value->object_sharing<HitEvent>(frame->action) : nullptr;
        _hit = hit && hit->valid ? std::move(hit) : nullptr;
        _hit_action = action;
    }
    // The record's own flag is read each time: only the record, not its state, is kept.
    return _hit && _hit->valid ? _hit : NO_HIT;
}

const PegItem* RuleContext::_read_target_peg_item(const GameplayAction* action) const {
    _peg_action = nullptr;
    if (!frame) {
        return nullptr;
    }
    const std::vector<ActionTargetRef>& targets = frame->targets;
    for (size_t i = 0; i < targets.size(); ++i) {
        const ActionTarget* target = targets[i].get();
        if (target == nullptr || !same_text(target->role, ActionRole::TARGET_PEG.name())) {
            continue;
        }
        const Item* item = target->item.get();
        // A peg item of exactly that class, the common case, needs no search of the class graph.
        const PegItem* peg_item = item != nullptr && typeid(*item) == typeid(PegItem)
                                      ? static_cast<const PegItem*>(item)
                                      : dynamic_cast<const PegItem*>(item);
        if (peg_item != nullptr) {
            if (action != nullptr) {
                _peg_action = action;
                _peg_index = i;
                _peg_target = target;
                _peg_item_seen = item;
                _peg_item = peg_item;
            }
            return peg_item;
        }
        const PegActor* node = target->peg.get();
        return node != nullptr ? node->peg_item_ptr() : nullptr;
    }
    return nullptr;
}

bool RuleContext::_read_lends_tag(const GameplayAction* action, const Item* item, Item::Tag tag) const {
    ActionRuntime* runtime = action_runtime();
    BoardActionServices* services = runtime != nullptr ? runtime->action_services() : nullptr;
    const bool lent = item != nullptr && services != nullptr && services->item_has_effective_tag(item, tag);
    if (action != nullptr) {
        _lent_action = action;
        _lent_item = item;
        _lent_tag = tag;
        _lent = lent;
    }
    return lent;
}

uint64_t RuleContext::_read_peg_container_stamp(const GameplayAction* action) const {
    // Read into a list kept for the stamp alone: it is copied only when the container changed.
    static thread_local std::vector<PegActor*> seen;
    static thread_local uint64_t seen_stamp = 0;
    BoardMembers* members = action_runtime();
    seen_stamp = members != nullptr ? members->peg_container_nodes_since(seen, seen_stamp) : 0;
    if (action != nullptr) {
        _container_action = action;
        _container_stamp = seen_stamp;
    }
    return seen_stamp;
}

ActionValue RuleContext::get_payload(PayloadKey key, const ActionValue& fallback) const {
    if (!frame || !frame->action) {
        return fallback;
    }
    return frame->action->get_payload(key, fallback);
}

const ActionValue* RuleContext::find_payload(PayloadKey key) const {
    if (!frame || !frame->action) {
        return nullptr;
    }
    const ActionValue* found = frame->action->payload.lookup(key);
    return found != nullptr && !found->is_freed() ? found : nullptr;
}

ActionValue RuleContext::get_fact(PayloadKey key, const ActionValue& fallback) const {
    return fact.get(key, fallback);
}

eng::Variant RuleContext::resolve_rule_value(const ItemRule* rule, std::string_view value_key,
                                             const eng::Variant& base_value, const Item* target_item) const {
    if (!run_state) {
        return base_value;
    }
    const Item* item = target_item ? target_item : (owner ? owner->item.get() : nullptr);
    return run_state->ensure_rule_value_store().resolve(base_value, item, rule, value_key);
}

double RuleContext::resolve_rule_real(const ItemRule* rule, std::string_view value_key, double base_value,
                                      const Item* target_item) const {
    if (!run_state) {
        return base_value;
    }
    const RuleValueStore& store = run_state->ensure_rule_value_store();
    if (store.size() == 0) {
        // What a store without modifiers gives, without walking it: the base plus nothing (a
        // negative zero comes back as zero, as from the walk).
        return base_value + 0.0;
    }
    const Item* item = target_item ? target_item : (owner ? owner->item.get() : nullptr);
    return store.resolve_real(base_value, item, rule, value_key);
}

bool RuleContext::rule_values_plain() const {
    if (run_state == nullptr) {
        return true;
    }
    // Read where the run keeps it, without a call, once it is made.
    const RuleValueStore* store = run_state->rule_value_store.get();
    return (store != nullptr ? *store : run_state->ensure_rule_value_store()).size() == 0;
}

eng::Variant RuleContext::get_owner_state(std::string_view key, const eng::Variant& fallback) {
    return owner_state().get(key, fallback);
}

void RuleContext::set_owner_state(std::string_view key, eng::Variant value) {
    owner_state().set(key, std::move(value));
}

int64_t RuleContext::bump_owner_state(std::string_view key, int64_t delta) {
    eng::Dictionary& state = owner_state();
    const int64_t bumped = state.get(key, 0).as_int() + delta;
    state.set(key, bumped);
    return bumped;
}

void RuleContext::clear_owner_state(std::string_view key) {
    owner_state().erase(key);
}

bool RuleContext::has_action_cache(std::string_view key) const {
    return frame && frame->action_cache.has(PayloadKey::unchecked(key));
}

ActionValue RuleContext::get_action_cache(std::string_view key, const ActionValue& fallback) const {
    return frame ? frame->action_cache.get(PayloadKey::unchecked(key), fallback) : fallback;
}

void RuleContext::set_action_cache(std::string_view key, ActionValue value) {
    if (frame) {
        frame->action_cache.set(PayloadKey::unchecked(key), std::move(value));
    }
}

void RuleContext::cancel(const ActionSourceRef& source) {
    if (frame) {
        frame->add_contribution(RuleContribution::make_cancel(source));
    }
}

void RuleContext::replace_with(std::vector<GameplayActionRef> actions, const ActionSourceRef& source) {
    if (frame) {
        frame->add_contribution(RuleContribution::make_replace(std::move(actions), source));
    }
}

void RuleContext::guard(std::string reason, const ActionSourceRef& source) {
    if (frame) {
        frame->add_contribution(RuleContribution::make_guard(std::move(reason), source));
    }
}

ScoreSettlement& RuleContext::_detached_settlement() {
    // A write here goes nowhere, which is what a context without a frame can offer.
    static thread_local ScoreSettlement detached;
    detached.reset();
    return detached;
}

void RuleContext::push_effect(GameplayEffectRef effect) {
    if (frame) {
        frame->enqueue_effect(std::move(effect));
    }
}

void RuleContext::add_frame_keyword_delta(const ItemRef& item, std::string_view keyword_id, int64_t amount,
                                          const ActionSourceRef& source, eng::Vector2 feedback_position,
                                          std::string_view feedback_text) {
    if (frame) {
        frame->add_keyword_delta(item, keyword_id, amount, source, feedback_position, feedback_text);
    }
}

int64_t RuleContext::get_frame_keyword_delta(const Item* item, std::string_view keyword_id) const {
    return frame ? frame->get_keyword_delta(item, keyword_id) : 0;
}

int64_t RuleContext::consume_frame_keyword_delta(const Item* item, std::string_view keyword_id,
                                                 int64_t amount) {
    return frame ? frame->consume_keyword_delta(item, keyword_id, amount) : 0;
}

bool RuleContext::has_refire_command_for_ball(const Item* ball_item) const {
    if (!frame || !ball_item) {
        return false;
    }
    for (const GameplayCommandRef& command : frame->commands) {
        if (command && command->type_name() == "refire_ball" &&
            command->get_field("ball_item").item().get() == ball_item) {
            return true;
        }
    }
    return false;
}

void RuleContext::enqueue_action(GameplayActionRef action) {
    if (frame) {
        frame->enqueue_after(std::move(action));
    }
}

bool RuleContext::consume_once(std::string_view key, std::string_view scope) {
    return frame && frame->consume_once_key(scope, key);
}

void RuleContext::trace(std::string_view key, const eng::Dictionary& data) {
    if (frame) {
        frame->trace_event(key, data);
    }
}

void RuleContext::emit_fact(const ActionPayload& new_fact) {
    if (frame) {
        frame->emit_fact(new_fact);
    }
}

ActionSourceRef RuleContext::source_for_owner(std::string_view role) const {
    const Item* item = owner ? owner->item.get() : nullptr;
    const std::string_view catalog_id =
        item != nullptr ? std::string_view(item->catalog_id) : std::string_view();
    const std::string_view source_role =
        !role.empty() ? role : (owner ? std::string_view(owner->role) : std::string_view());
    const std::string_view rule_id = owner_rule ? owner_rule->rule_id_view() : std::string_view();
    // A source is never changed once made, so a rule that asks twice for the same cause (its
    // command, then its text) shares one record instead of a new one with copied texts each time.
    if (const ActionSource* kept = _owner_source.get();
        kept != nullptr && kept->item.get() == item && same_text(kept->catalog_id, catalog_id) &&
        same_text(kept->role, source_role) && same_text(kept->rule_id, rule_id) && kept->keyword_id.empty() &&
        kept->system_label.empty()) {
        return _owner_source;
    }
    ActionSourceRef source = _new_source();
    if (owner) {
        source->item = owner->item;
        source->catalog_id = catalog_id;
    }
    source->role = source_role;
    source->rule_id = rule_id;
    _owner_source = source;
    return source;
}

const std::vector<ActionTargetRef>& RuleContext::participants() const {
    static const std::vector<ActionTargetRef> none;
    return frame ? frame->targets : none;
}

std::vector<PegActor*> RuleContext::board_peg_nodes() const {
    BoardMembers* members = action_runtime();
    return members != nullptr ? members->peg_container_nodes() : std::vector<PegActor*>{};
}

void RuleContext::board_peg_nodes_into(std::vector<PegActor*>& out) const {
    if (BoardMembers* members = action_runtime()) {
        members->peg_container_nodes_into(out);
    } else {
        out.clear();
    }
}

uint64_t RuleContext::board_peg_nodes_since(std::vector<PegActor*>& out, uint64_t stamp) const {
    if (BoardMembers* members = action_runtime()) {
        const uint64_t now = members->peg_container_nodes_since(out, stamp);
        // The stamp is the container's, whatever list it was read into: kept for the action.
        if (const GameplayAction* action = frame ? frame->action.get() : nullptr) {
            _container_action = action;
            _container_stamp = now;
        }
        return now;
    }
    out.clear();
    return 0;
}

uint64_t RuleContext::board_peg_items_stamp() const {
    BoardMembers* members = action_runtime();
    return members != nullptr ? members->peg_items_stamp() : 0;
}

void RuleContext::add_score_entry(std::string_view lane_id, double value, ItemRef source_item,
                                  ItemRef target_item, std::string_view duration,
                                  std::string_view consume_key, int64_t priority, std::string_view note) {
    settlement().add(lane_id, value, std::move(source_item), std::move(target_item), duration, consume_key,
                     priority, note);
}

void RuleContext::add_hit_score(double value, ItemRef source_item, ItemRef target_item) {
    settlement().record_hit_score(value, std::move(source_item), std::move(target_item));
}

double RuleContext::add_shared_hit_scores(const std::vector<HitScoreShare>& shares, double factor,
                                          const ItemRef& target_item, double total) {
    return settlement().record_shared_hit_scores(shares, factor, target_item, total);
}

}  // namespace game
