/*
 * Turns board events into actions for the resolver and runs two timed effects, relay chains and
 * the neutron star pulse, as board tasks. An event either joins the resolver's queue, which
 * pump_action_queue drains in portions, or resolves before the notifying call returns. Both
 * effects keep their own waiting lists and end by queueing peg_hit or bucket_land actions, so
 * their results pass through that same queue. setup and the links must come before
 * setup_action_resolver; board events raised without a resolver are dropped. Rule changes
 * announced while an action resolves are held until flush_rule_participants_changed.
 */
#include "game/board/runtime/board_action_runtime.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/project_settings.h"
#include "engine/time/wait.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_runtime.h"
#include "game/actions/action_source.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/commands/queue_neutron_star_pulse_command.h"
#include "game/actions/commands/queue_relay_chain_command.h"
#include "game/actions/event_record.h"
#include "game/actions/gameplay_action.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/bucket_field_controller.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/peg_field_controller.h"
#include "game/board/runtime/board_ball_play.h"
#include "game/board/runtime/board_round_ledger.h"
#include "game/board/runtime/board_rule_queries.h"
#include "game/board/runtime/board_runtime_host.h"
#include "game/board/runtime/board_world_mutations.h"
#include "game/board/runtime/shot_budget.h"
#include "game/board/runtime/shot_score_attribution.h"
#include "game/core/vfx_handle.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"
#include "game/items/hit_event.h"
#include "game/items/item_rule.h"
#include "game/items/keywords/keyword_registry.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/run_state.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/landing/default_bucket_ball_base_rule.h"
#include "game/rules/landing/default_marked_bucket_multiplier_rule.h"
#include "game/run/items_database.h"

namespace game {
namespace {

// Names the action types whose payload enqueue_action shrinks once the event record has been made
// from it. Other types, such as cash_gain, keep their payload as the caller built it.
bool compacts(const std::string& type) {
    return type == "peg_hit" || type == "peg_hit_invalid" || type == "bucket_land" || type == "ball_dropped";
}

}  // namespace

BoardActionRuntime::BoardActionRuntime() {
    // The floor of 1 keeps relays moving: with a limit of 0 the loop in _pump_relay_queue would
    // never start a group, and has_pending_relay_chains would stay true for each waiting entry.
    max_relay_groups_in_flight = std::max<int64_t>(1, eng::ProjectSettings::get_int(RELAY_GROUPS_SETTING, 4));
}

void BoardActionRuntime::setup(RunState* run_state, ItemsDatabase* database, eng::Node* pegs_container) {
    _run_state = run_state;
    _database = database;
    // The container is kept by id, not by pointer, so _drain_pulses can check that it is still
    // alive before handing it to an effect.
    _pegs_container = pegs_container != nullptr ? pegs_container->id() : eng::ObjectId();
}

bool BoardActionRuntime::_forcing_settle() const {
    return _links.shot_budget != nullptr && _links.shot_budget->is_forcing_settle();
}

// ---- resolver and registry ------------------------------------------------------------------------

void BoardActionRuntime::setup_action_resolver() {
    // Leaves an existing resolver untouched when a link is absent, so a call made too early can
    // simply be repeated once the links are set.
    if (_database == nullptr || _links.rule_board == nullptr || _links.commands == nullptr) {
        return;
    }
    auto resolver = std::make_shared<ActionResolver>();
    resolver->setup(_links.rule_board, build_rule_registry(), _links.commands->command_dispatcher());
    // The shot report sees every action the board resolves.
    if (_links.rounds != nullptr && _links.rounds->shot_attribution() != nullptr) {
        resolver->set_frame_observer(_links.rounds->shot_attribution(), true);
    }
    // Assigned last, so other methods never see a half set up resolver. Actions queued in a
    // previous resolver are not moved over; rebuild_rule_registry is the way to change rules and
    // keep the queue.
    _resolver = std::move(resolver);
}

// Rules go into the given registry, while keyword passives go to the run's rule value store, which
// outlives a single registry. Without a run state the passives are set up against a null store.
void BoardActionRuntime::_register_item(RuleRegistry& registry, Item* item, bool with_passives) {
    if (item == nullptr) {
        return;
    }
    ItemsDatabase::setup_item_rules(registry, *item);
    if (with_passives) {
        KeywordRegistry::setup_item_keyword_passives(
            _run_state ? &_run_state->ensure_rule_value_store() : nullptr, item);
    }
}

RuleRegistryRef BoardActionRuntime::build_rule_registry() {
    // The loadout's rules come from the catalogue's one build; the board adds only what lives on
    // the board itself: balls in play that are not equipped, the dealt buckets and its two
    // system rules.
    RuleRegistryRef registry = _database != nullptr ? _database->build_rule_registry(_links.rule_board)
                                                    : std::make_shared<RuleRegistry>();
    // Only the fallback registry, which starts out empty, gets the global keyword rules and
    // passives here.
    if (_database == nullptr) {
        KeywordRegistry::setup_global_keyword_rules(*registry);
        KeywordRegistry::setup_global_keyword_passives(_run_state ? &_run_state->ensure_rule_value_store()
                                                                  : nullptr);
    }
    // Holds the items already covered, compared by address. With A and B equipped and balls in
    // play carrying A, C and C, the loop below registers C once and skips A, so no rule of theirs
    // is bound twice.
    std::vector<const Item*> registered;
    if (_database != nullptr) {
        for (const auto& ball : _database->get_equipped_balls()) {
            registered.push_back(ball.get());
        }
    }
    if (_links.balls != nullptr) {
        for (Ball* ball : _links.balls->active_ball_nodes()) {
            const auto item = static_cast<BallActor*>(ball)->item();
            if (!item || std::find(registered.begin(), registered.end(), item.get()) != registered.end()) {
                continue;
            }
            _register_item(*registry, item.get(), true);
            registered.push_back(item.get());
        }
    }
    if (_links.buckets != nullptr) {
        for (Bucket* bucket : _links.buckets->get_active_bucket_nodes()) {
            const auto item = static_cast<BucketActor*>(bucket)->bucket_item();
            if (item) {
                // Bucket items bring their rules but no keyword passives, unlike the balls above.
                _register_item(*registry, item.get(), false);
            }
        }
    }
    // These two belong to no item on the board, so they have to be added on each build; a registry
    // swapped in without them would lose the default landing rules.
    registry->register_binding(DefaultBucketBallBaseRule::make_binding());
    registry->register_binding(DefaultMarkedBucketMultiplierRule::make_binding());
    return registry;
}

// Swaps the registry inside the living resolver, which keeps its queued actions and the frame
// observer attached in setup_action_resolver. Without a resolver it falls back to the full set-up.
void BoardActionRuntime::rebuild_rule_registry() {
    if (_database == nullptr || !_resolver) {
        setup_action_resolver();
        return;
    }
    // The new registry replaces the old one whole. Bindings added singly by
    // ensure_ball_item_rules_registered survive only if their item is equipped or is carried by an
    // active ball at this moment.
    _resolver->registry = build_rule_registry();
}

void BoardActionRuntime::notify_rule_participants_changed() {
    // A rebuild now would exchange the registry under the action being resolved, so only a flag is
    // set. Several changes during one action therefore cost one rebuild, done by
    // flush_rule_participants_changed.
    if (_resolver && _resolver->current_frame()) {
        _rebuild_pending = true;
        return;
    }
    rebuild_rule_registry();
}

void BoardActionRuntime::flush_rule_participants_changed() {
    if (!_rebuild_pending) {
        return;
    }
    // Cleared before the rebuild, so that a request raised while rebuilding is kept for the next
    // flush and not wiped.
    _rebuild_pending = false;
    rebuild_rule_registry();
}

// Adds the rules of one ball item to the current registry without a full rebuild. Finding a single
// binding owned by the item is taken as proof that it is registered, which prevents double
// bindings.
void BoardActionRuntime::ensure_ball_item_rules_registered(const std::shared_ptr<BallItem>& ball_item) {
    if (!ball_item || !_resolver || !_resolver->registry) {
        return;
    }
    for (const RuleBindingRef& binding : _resolver->registry->all_bindings()) {
        if (binding && binding->is_owned_by(ball_item.get())) {
            return;
        }
    }
    _register_item(*_resolver->registry, ball_item.get(), true);
}

// Removes the rules of a temporary ball item once no active ball carries it. Call it after the
// ball has left the active list; while that ball is still listed, the loop finds it and the rules
// stay. Items that are not temporary keep their bindings.
void BoardActionRuntime::unregister_inactive_temp_ball_item_rules(
    const std::shared_ptr<BallItem>& ball_item) {
    if (!ball_item || !ball_item->temp || !_resolver || !_resolver->registry) {
        return;
    }
    if (_links.balls != nullptr) {
        for (Ball* ball : _links.balls->active_ball_nodes()) {
            // Several balls can share one item, so the first one to leave must not take the rules
            // away from the rest.
            if (static_cast<BallActor*>(ball)->item() == ball_item) {
                return;
            }
        }
    }
    _resolver->registry->unregister_owner(ball_item.get());
}

void BoardActionRuntime::reset_round_runtime() {
    _pulses.clear();
    _pulse_running = false;
    // Relay groups that are still waiting out their animation are not cancelled here; they notice
    // the new epoch when they wake and stop.
    reset_relay_state();
}

// ---- queue ----------------------------------------------------------------------------------------

GameplayActionRef BoardActionRuntime::_make(const std::string& type, ActionPayload payload,
                                            const std::string& label) const {
    return GameplayAction::make(type, std::move(payload), _system_source(label));
}

// Keeps one source object per label, so repeated events share it and need no new allocation. The
// returned reference points into _system_sources: use or copy it before asking for another label,
// since adding an entry may move the list's contents.
const ActionSourceRef& BoardActionRuntime::_system_source(const std::string& label) const {
    for (ActionSourceRef& kept : _system_sources) {
        if (kept->system_label != label) {
            continue;
        }
        // Still only the label: a source changed against the rule is not handed out again.
        if (kept->item || !kept->catalog_id.empty() || !kept->rule_id.empty() || !kept->keyword_id.empty() ||
            !kept->role.empty()) {
            // Replaces the slot, not the object's contents. Actions that already hold the altered
            // source keep it as it is, while later callers get a fresh one with the label alone.
            kept = ActionSource::from_system(label);
        }
        return kept;
    }
    _system_sources.push_back(ActionSource::from_system(label));
    return _system_sources.back();
}

// Queues an action for a later pump and attaches an event record if it has none. An action that
// already carries a record is queued unchanged, neither stamped again nor compacted.
void BoardActionRuntime::enqueue_action(const GameplayActionRef& action) {
    if (!_resolver || !action) {
        return;
    }
    if (!action->payload.has("event_record")) {
        // Taken when the event is queued, so the record keeps the physics frame of the event even
        // if a later pump resolves it. Without a host the frame is 0.
        const int64_t frame = _links.host != nullptr ? _links.host->physics_frame_counter() : 0;
        auto record = EventRecord::make(action->action_type, action->source, action->payload, frame);
        action->payload.set("event_record", ActionValue(record));
        if (compacts(action->action_type)) {
            // Must follow the making of the record, which reads the full payload that is cut down
            // here.
            EventRecord::compact_action_payload(action->payload);
        }
    }
    _resolver->enqueue_root(action);
}

int64_t BoardActionRuntime::pump_action_queue(int64_t max_actions) {
    // During a forced settle, waiting relays are thrown away before pumping, so they cannot add
    // new hits while the board is being brought to rest.
    if (_forcing_settle() && has_pending_relay_chains()) {
        reset_relay_state();
    }
    if (!_resolver) {
        return 0;
    }
    // Zero or a negative number asks for the resolver's own limit: pump_action_queue(0) uses
    // max_actions_per_pump, pump_action_queue(5) passes 5.
    const int64_t limit = max_actions > 0 ? max_actions : _resolver->max_actions_per_pump;
    return _resolver->pump_budgeted(limit);
}

// Covers the resolver's queue alone. Relay groups and pulses that have yet to queue their hits are
// reported by has_pending_relay_chains and has_pending_neutron_star_pulses, so a check for a quiet
// board needs all three.
bool BoardActionRuntime::has_pending_actions() const {
    return _resolver && _resolver->has_pending_actions();
}

// Read in place: the stored value reads a freed actor as none just as a copy of it would, and
// keeps the cast it found for the next reader.
BallActor* BoardActionRuntime::current_resolver_ball() const {
    const ActionFrame* frame = _resolver ? _resolver->current_frame().get() : nullptr;
    if (frame == nullptr || !frame->action) {
        return nullptr;
    }
    // The lookup gives null when the action has no ball, as with cash_gain, so null here means
    // either no action in progress, no ball in its payload or a ball that is gone.
    const ActionValue* ball = frame->action->payload.lookup("ball");
    return ball != nullptr ? ball->actor<BallActor>() : nullptr;
}

PegActor* BoardActionRuntime::current_resolver_peg() const {
    const ActionFrame* frame = _resolver ? _resolver->current_frame().get() : nullptr;
    if (frame == nullptr || !frame->action) {
        return nullptr;
    }
    const ActionValue* peg = frame->action->payload.lookup("peg");
    return peg != nullptr ? peg->actor<PegActor>() : nullptr;
}

// Resolves the action before returning, ahead of whatever waits in the queue. No event record is
// attached on this path, so rules for these events must read the payload itself.
void BoardActionRuntime::_resolve_now(const GameplayActionRef& action) {
    if (_resolver) {
        _resolver->resolve_now(action);
    }
}

// Tells whether this very item owns a rule for the action, looking only at bindings filed under
// "modify" and "source_ball". The ball queries use it to avoid building and resolving an action
// that no rule of the ball would answer.
bool BoardActionRuntime::_owned_binding(const std::string& action_type, const Item* owner) {
    if (!_resolver || !_resolver->registry || owner == nullptr) {
        return false;
    }
    const RuleBindingListRef bindings =
        _resolver->registry->bindings_for(action_type, "modify", "source_ball");
    for (const RuleBindingRef& binding : *bindings) {
        if (binding && binding->is_owned_by(owner)) {
            return true;
        }
    }
    return false;
}

// ---- board events ---------------------------------------------------------------------------------

void BoardActionRuntime::resolve_peg_hit_score(PegActor* peg, BallActor* ball,
                                               std::shared_ptr<HitEvent> hit) {
    if (peg == nullptr || !peg->peg_item() || ball == nullptr || !ball->item()) {
        return;
    }
    // Comes before the resolver check, so crit tracking for this hit begins even when nothing can
    // be queued.
    ball->item()->begin_peg_hit_crit_tracking();
    if (!_resolver) {
        return;
    }
    // Queued as `enqueue_action` would leave it, with the record read from the actors at once:
    // the payload holds only the record until the hit resolves. Action and record are one
    // allocation, whose payload's room holds what the record gives back when the hit resolves
    // (peg, ball, their items, the hit).
    static_assert(HIT_PAYLOAD_SIZE <= ActionPayload::ROOM_ENTRIES);
    const int64_t frame = _links.host != nullptr ? _links.host->physics_frame_counter() : 0;
    // Goes straight to the resolver because the action already holds its record; enqueue_action
    // would only find that record and pass the action on.
    _resolver->enqueue_root(
        EventRecord::make_hit_action(_system_source("physics"), peg, ball, hit.get(), frame));
}

void BoardActionRuntime::trigger_bucket_land_rule(BallActor* ball, BucketActor* bucket) {
    if (ball == nullptr || bucket == nullptr || !bucket->bucket_item()) {
        return;
    }
    // Stays null without a ledger or a ball item. It is looked up at the landing and not when the
    // action resolves, so the action carries the settlement item that was valid when the ball
    // touched the bucket.
    std::shared_ptr<BallItem> settles_as;
    if (_links.rounds != nullptr && ball->item()) {
        settles_as = _links.rounds->resolve_split_settlement_ball_item(ball->item());
    }
    ActionPayload payload;
    payload.set("ball", ActionValue(ball));
    payload.set("ball_item", ActionValue(ball->item()));
    payload.set("bucket", ActionValue(bucket));
    payload.set("bucket_item", ActionValue(bucket->bucket_item()));
    payload.set("settlement_ball_item", ActionValue(settles_as));
    enqueue_action(_make("bucket_land", std::move(payload), "bucket_flow"));
}

void BoardActionRuntime::notify_ball_dropped(BallActor* ball, int64_t pending_count_after_drop) {
    if (ball == nullptr || !ball->item()) {
        return;
    }
    ActionPayload payload;
    payload.set("ball", ActionValue(ball));
    payload.set("ball_item", ActionValue(ball->item()));
    // The count travels as a number taken at the drop. The action resolves from the queue later,
    // when more balls may have been dropped, so rules should read this value and not ask for the
    // current one.
    payload.set("round_pending_ball_count_after_drop", pending_count_after_drop);
    enqueue_action(_make("ball_dropped", std::move(payload), "ball_dropped"));
}

void BoardActionRuntime::notify_cash_gained(double amount) {
    ActionPayload payload;
    payload.set("amount", amount);
    // Queued, not resolved at once, so cash gained inside a running rule is answered after that
    // rule and does not nest inside it.
    enqueue_action(_make("cash_gain", std::move(payload), "cash"));
}

void BoardActionRuntime::notify_round_start() {
    if (_links.rounds != nullptr) {
        // The ledger goes first so that round_start rules already find its state set for the new
        // round.
        _links.rounds->notify_round_start_local();
    }
    _resolve_now(_make("round_start", {}, "round_start"));
}

// Closes the round in a fixed order: the ledger, then the round_end rules with relics left out,
// then the launch modifiers. Relics get their own pass through notify_round_over_relics, which the
// caller has to invoke separately.
void BoardActionRuntime::notify_round_over() {
    if (_links.rounds != nullptr) {
        _links.rounds->notify_round_over_local();
    }
    if (_resolver) {
        std::vector<std::string> ids;
        if (_links.rounds != nullptr) {
            ids = _links.rounds->get_unlaunched_ball_ids();
        }
        eng::Array id_array;
        for (const std::string& id : ids) {
            id_array.push_back(id);
        }
        ActionPayload payload;
        // Marks this pass as the one without relics; the relic pass sends the same action type
        // with relics_only instead, so a round_end rule can tell the two apart.
        payload.set("include_relics", false);
        payload.set("unlaunched_ball_ids", eng::Variant(std::move(id_array)));
        // Always matches the list beside it: two unlaunched balls give two ids and a count of 2,
        // and without a ledger the list is empty and the count 0.
        payload.set("unlaunched_ball_count", static_cast<int64_t>(ids.size()));
        _resolve_now(_make("round_end", std::move(payload), "round_end"));
    }
    if (_links.rounds != nullptr) {
        // Last on purpose: the round_end rules above still run with the launch modifiers in force,
        // and clearing them earlier would change what those rules see.
        _links.rounds->clear_launch_stat_modifiers();
    }
}

void BoardActionRuntime::notify_round_over_relics() {
    ActionPayload payload;
    payload.set("relics_only", true);
    _resolve_now(_make("round_end", std::move(payload), "round_end_relics"));
}

void BoardActionRuntime::notify_player_launch_ready(const std::shared_ptr<BallItem>& ball_item,
                                                    int64_t pending_count_after_drop) {
    if (!ball_item) {
        return;
    }
    ActionPayload payload;
    payload.set("ball_item", ActionValue(ball_item));
    payload.set("round_pending_ball_count_after_drop", pending_count_after_drop);
    // Resolved at once, so the effects of launch rules on the ball item are in place when the
    // caller goes on to launch it.
    _resolve_now(_make("player_launch_ready", std::move(payload), "player_launch_ready"));
}

void BoardActionRuntime::notify_ball_scored(const std::shared_ptr<BallItem>& ball_item) {
    ActionPayload payload;
    payload.set("ball_item", ActionValue(ball_item));
    _resolve_now(_make("ball_scored", std::move(payload), "ball_scored"));
}

void BoardActionRuntime::notify_space_teleport(BallActor* ball, const ItemRef& source_item) {
    ActionPayload payload;
    payload.set("ball", ActionValue(ball));
    payload.set("source_item", ActionValue(source_item));
    _resolve_now(_make("space_teleport", std::move(payload), "space_teleport"));
}

void BoardActionRuntime::notify_money_peg_scored(BallActor* ball, PegActor* peg, double amount) {
    ActionPayload payload;
    payload.set("ball", ActionValue(ball));
    payload.set("peg", ActionValue(peg));
    payload.set("amount", amount);
    _resolve_now(_make("money_peg_scored", std::move(payload), "money_peg_scored"));
}

void BoardActionRuntime::notify_level_item_upgraded(const ItemRef& source) {
    if (!_resolver) {
        return;
    }
    // Skips the action when no rule listens for upgrades, which saves building and resolving it
    // for each item that gains a level.
    if (_resolver->registry && !_resolver->registry->has_bindings_for_action("item_upgraded")) {
        return;
    }
    ActionPayload payload;
    payload.set("source_item", ActionValue(source));
    _resolve_now(_make("item_upgraded", std::move(payload), "item_upgraded"));
}

// Returns true when the ball's own rules were given the roll to decide, false when the ball has
// none. True says that the action was resolved, not that a rule changed anything.
bool BoardActionRuntime::resolve_ball_roll(BallActor* ball) {
    if (ball == nullptr || !ball->item() || !_resolver || !_owned_binding("ball_roll", ball->item().get())) {
        return false;
    }
    ActionPayload payload;
    payload.set("ball", ActionValue(ball));
    payload.set("ball_item", ActionValue(ball->item()));
    _resolver->resolve_decision_now(_make("ball_roll", std::move(payload), "ball_roll"));
    return true;
}

bool BoardActionRuntime::resolve_ball_drop_velocity_ready(BallActor* ball) {
    // Same gate as resolve_ball_roll: only a rule owned by this ball's item opens it, and the
    // decision is complete when the call returns.
    if (ball == nullptr || !ball->item() || !_resolver ||
        !_owned_binding("ball_drop_velocity_ready", ball->item().get())) {
        return false;
    }
    ActionPayload payload;
    payload.set("ball", ActionValue(ball));
    payload.set("ball_item", ActionValue(ball->item()));
    _resolver->resolve_decision_now(
        _make("ball_drop_velocity_ready", std::move(payload), "ball_drop_velocity"));
    return true;
}

void BoardActionRuntime::notify_ball_generated(const ItemRef& source_item,
                                               const std::shared_ptr<BallItem>& generated_ball_item,
                                               const std::string& generation_kind) {
    if (!_resolver) {
        return;
    }
    ActionPayload payload;
    payload.set("source_item", ActionValue(source_item));
    payload.set("ball_item", ActionValue(generated_ball_item));
    payload.set("generation_kind", generation_kind);
    // Unlike the two ball queries above, this asks for no binding owned by the ball, so rules of
    // other items can respond to a generated ball.
    _resolver->resolve_decision_now(_make("ball_generated", std::move(payload), "ball_generated"));
}

// ---- levels and queries -------------------------------------------------------------------------------

int64_t BoardActionRuntime::set_peg_level(PegActor* peg, int64_t target_level) {
    if (peg == nullptr || !peg->peg_item()) {
        return 0;
    }
    const std::shared_ptr<PegItem> item = peg->peg_item();
    // Levels below 1 count as 1 on both sides, so only real gains are reported. From level 3 to
    // target 5 the result is 2; from 3 to target -2 the item ends at 1 and the result is 0; a
    // stored 0 raised to 1 also gives 0.
    const int64_t old_level = std::max<int64_t>(1, item->level);
    item->level = std::max<int64_t>(1, target_level);
    if (_links.pegs != nullptr) {
        // The level lives on the item, so the peg shown on the board has to be refreshed after the
        // item has changed.
        _links.pegs->refresh_peg_by_item(item);
    }
    if (_links.feedback != nullptr) {
        _links.feedback->show_feedback_text(
            FeedbackText::text(FeedbackText::LEVEL, {eng::Variant(item->level)}), item->global_peg_position);
    }
    return std::max<int64_t>(0, item->level - old_level);
}

int64_t BoardActionRuntime::apply_peg_level_delta(PegActor* peg, int64_t delta) {
    // A zero delta stops here, so no level text appears for it; set_peg_level shows its text even
    // when the level stays the same. Level 2 with delta -5 asks for -3, which is raised to 1 and
    // returns 0.
    if (peg == nullptr || !peg->peg_item() || delta == 0) {
        return 0;
    }
    return set_peg_level(peg, peg->peg_item()->level + delta);
}

void BoardActionRuntime::record_gem_level_gain(int64_t amount) {
    // Losses are ignored, so the run's total can only grow through this method.
    if (amount > 0 && _run_state != nullptr) {
        _run_state->gem_level_gain_total += amount;
    }
}

bool BoardActionRuntime::item_has_effective_tag(const Item* item, Item::Tag tag) {
    if (_links.queries != nullptr) {
        return _links.queries->item_has_effective_tag(item, tag);
    }
    // Without the query object only the item's own tag is checked, and a null item has no tags.
    return item != nullptr && item->has_tag(tag);
}

int64_t BoardActionRuntime::extra_gem_level_gain(const GameplayCommand& level_command) {
    if (_links.queries != nullptr) {
        return _links.queries->extra_gem_level_gain(level_command);
    }
    return 0;
}

std::optional<int64_t> BoardActionRuntime::get_owned_money_item_count() {
    if (_links.queries != nullptr) {
        return _links.queries->get_owned_money_item_count();
    }
    // An empty optional means that nobody could count, which a caller can tell apart from a count
    // of 0.
    return std::nullopt;
}

std::vector<PegActor*> BoardActionRuntime::get_board_gem_pegs() {
    if (_links.queries != nullptr) {
        return _links.queries->get_board_gem_pegs();
    }
    return {};
}

int64_t BoardActionRuntime::resolve_copy_layers(int64_t base_layers) {
    if (_links.queries != nullptr) {
        return _links.queries->resolve_copy_layers(base_layers);
    }
    // Without queries the base is used unmodified but never below one layer: 0 gives 1 and 3 gives
    // 3.
    return std::max<int64_t>(1, base_layers);
}

int64_t BoardActionRuntime::resolve_split_layers(int64_t base_layers) {
    if (_links.queries != nullptr) {
        return _links.queries->resolve_split_layers(base_layers);
    }
    return std::max<int64_t>(1, base_layers);
}

// ---- relay chains -----------------------------------------------------------------------------------

std::string BoardActionRuntime::relay_key(const RelayEntry& entry) {
    // Builds the key under which equal requests merge. Source slot 4, targets 5 and 9, ball id 77,
    // depth 2 and item "p1" give "4|5,9|77|2|p1". Bump counts, positions and animation time are
    // not part of it, so requests that differ only in those still merge, and the first one's
    // values are used. The order of the targets does matter: 9,5 is another key.
    std::string targets;
    for (size_t index = 0; index < entry.target_peg_slots.size(); ++index) {
        if (index > 0) {
            targets += ",";
        }
        targets += std::to_string(entry.target_peg_slots[index]);
    }
    return fmt::format("{}|{}|{}|{}|{}", entry.source_peg_slot, targets, entry.ball_instance_id.to_int(),
                       entry.effect_chain_depth, entry.source_item_id);
}

bool BoardActionRuntime::has_pending_relay_chains() const {
    // An entry is erased when its last group starts, and from then on only the in-flight count
    // stands for it, so both have to be checked.
    return _relay_in_flight > 0 || !_relay_entries.empty();
}

std::vector<BoardActionRuntime::RelayEntry> BoardActionRuntime::waiting_relay_entries() const {
    std::vector<RelayEntry> out;
    std::vector<std::string> seen;
    // Starts at the head because the keys before it have already been taken. A merged entry is
    // returned once, with its count, in the order in which it will next get its turn.
    for (size_t index = _relay_head; index < _relay_order.size(); ++index) {
        const std::string& key = _relay_order[index];
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            continue;
        }
        auto found = _relay_entries.find(key);
        if (found != _relay_entries.end()) {
            out.push_back(found->second);
            seen.push_back(key);
        }
    }
    return out;
}

void BoardActionRuntime::reset_relay_state() {
    // Groups asleep in _run_relay_group hold the old number and end when they see a new one.
    // Without this step a group from before the reset would queue its hits and lower the count of
    // groups started after it.
    ++_relay_epoch;
    _relay_order.clear();
    _relay_head = 0;
    _relay_entries.clear();
    _relay_in_flight = 0;
}

void BoardActionRuntime::queue_relay_chain(const GameplayCommand& relay_command) {
    const auto* command = dynamic_cast<const QueueRelayChainCommand*>(&relay_command);
    if (command == nullptr || command->target_peg_slots.empty()) {
        return;
    }
    // Requests made during a forced settle are dropped, not kept for later.
    if (_forcing_settle()) {
        return;
    }
    RelayEntry entry;
    entry.source_peg_slot = command->source_peg_slot;
    entry.source_position = command->source_position;
    entry.target_peg_slots = command->target_peg_slots;
    entry.target_positions = command->target_positions;
    entry.ball_instance_id = command->ball_instance_id;
    entry.ball_item_id = command->ball_item_id;
    // The cap also limits the number of distinct keys: requests deeper than the maximum share one
    // depth and can merge. The hits made later build on this capped value.
    entry.effect_chain_depth = std::min(command->effect_chain_depth, MAX_RELAY_CHAIN_DEPTH_KEY);
    entry.bumps_this_fire = command->bumps_this_fire;
    entry.bumps_this_round = command->bumps_this_round;
    entry.bumps_highest_this_run = command->bumps_highest_this_run;
    entry.animation_seconds = command->animation_seconds;
    // Only the id is stored, and _relay_source looks the item up again when the group starts.
    entry.source_item_id = command->source_item ? command->source_item->id() : std::string();
    entry.source_catalog_id = command->source_catalog_id;
    entry.source_rule_id = command->source_rule_id;
    std::string key = relay_key(entry);
    auto found = _relay_entries.find(key);
    if (found != _relay_entries.end()) {
        // Merging only happens while an equal entry waits for a free slot. Once its last group has
        // started the entry is gone, and the next equal request opens a new one at the tail.
        ++found->second.count;
    } else {
        _relay_entries.emplace(key, std::move(entry));
        // The key is moved only after emplace has used it; the other way round, the entry would be
        // stored under a moved-from string.
        _relay_order.push_back(std::move(key));
    }
    _pump_relay_queue();
}

void BoardActionRuntime::_pump_relay_queue() {
    if (_forcing_settle()) {
        reset_relay_state();
        return;
    }
    // Starts groups until the limit is reached or the keys run out. With a limit of 4, three
    // groups in flight and keys A (count 2) and B waiting, A starts and goes back to the tail with
    // count 1; when a slot frees, B is next and then A.
    while (_relay_in_flight < max_relay_groups_in_flight && _relay_head < _relay_order.size()) {
        // Copied, since the push_back below may move the list's storage and would leave a
        // reference dangling.
        const std::string key = _relay_order[_relay_head];
        ++_relay_head;
        auto found = _relay_entries.find(key);
        if (found == _relay_entries.end()) {
            continue;
        }
        // Taken before the erase below, which destroys the stored entry.
        RelayEntry copy = found->second;
        if (found->second.count > 1) {
            // Merged requests start one group each, taking turns with the other keys.
            --found->second.count;
            _relay_order.push_back(key);
        } else {
            _relay_entries.erase(found);
        }
        // Counted before the task is handed over, so code that queues another relay while the task
        // starts already finds the slot taken.
        ++_relay_in_flight;
        if (_links.host != nullptr) {
            _links.host->start_board_task(_run_relay_group(std::move(copy), _relay_epoch), _life.watch());
        }
    }
    if (_relay_head >= _relay_order.size()) {
        _relay_order.clear();
        _relay_head = 0;
    } else if (_relay_head >= RELAY_QUEUE_COMPACT_PREFIX && _relay_head * 2 >= _relay_order.size()) {
        _relay_order.erase(_relay_order.begin(),
                           _relay_order.begin() + static_cast<std::ptrdiff_t>(_relay_head));
        _relay_head = 0;
    }
}

std::shared_ptr<ActionSource> BoardActionRuntime::_relay_source(const RelayEntry& entry) const {
    ItemRef item;
    if (_database != nullptr && !entry.source_item_id.empty()) {
        item = _database->get_peg_by_id(entry.source_item_id);
    }
    auto source = ActionSource::from_item(item);
    // Set from the request, so the hits stay tied to their catalogue entry and rule even if the
    // peg lookup finds nothing.
    source->catalog_id = entry.source_catalog_id;
    source->rule_id = entry.source_rule_id;
    return source;
}

// Shows one relay, waits for its animation and then queues its hits. The entry is passed by value
// because the coroutine goes on after its caller has returned, when a reference could point to a
// destroyed entry.
eng::Task BoardActionRuntime::_run_relay_group(RelayEntry entry, int64_t epoch) {
    const std::shared_ptr<ActionSource> source = _relay_source(entry);
    BoardWorldMutations* commands = _links.commands;
    eng::Vector2 sum(0.0f, 0.0f);
    for (const eng::Vector2& target : entry.target_positions) {
        if (commands != nullptr) {
            eng::Dictionary params;
            params.set("origin", entry.source_position);
            params.set("target", target);
            commands->commit_world_mutation_now(
                EmitVfxCommand::make("peg.relay_lightning", entry.source_position, params, source));
        }
        sum = sum + target;
    }
    if (!entry.target_positions.empty() && _links.feedback != nullptr) {
        // One text stands for the whole group, at the mean of its targets: (10, 20) and (30, 40)
        // sum to (40, 60) and place it at (20, 30). The check for an empty list above also
        // prevents a division by zero.
        const float count = static_cast<float>(entry.target_positions.size());
        _links.feedback->show_feedback_text(FeedbackText::text(FeedbackText::RELAY),
                                            eng::Vector2(sum.x / count, sum.y / count));
    }
    co_await eng::Wait::seconds(std::max(0.0, entry.animation_seconds));
    // The state was reset during the wait. The reset has already set the in-flight count to 0, so
    // this group must leave without lowering it.
    if (epoch != _relay_epoch) {
        co_return;
    }
    // A settle that began during the wait drops the hits but still gives the slot back; the pump
    // below then clears the remaining relays.
    if (!_forcing_settle()) {
        _queue_relay_hits(entry, source);
    }
    _relay_in_flight = std::max<int64_t>(0, _relay_in_flight - 1);
    // The finished group frees a slot, and this call hands it to the next waiting key. Without it,
    // waiting relays would stand still until another request arrived.
    _pump_relay_queue();
}

void BoardActionRuntime::_queue_relay_hits(const RelayEntry& entry,
                                           const std::shared_ptr<ActionSource>& source) {
    // The wait may have outlasted the ball, so it is found again by id. A ball that now carries
    // another item is refused too, as the relay belongs to the item that triggered it.
    auto* ball = eng::object_cast<BallActor>(entry.ball_instance_id);
    if (ball == nullptr || !ball->item() || ball->item()->id() != entry.ball_item_id) {
        return;
    }
    PegFieldController* pegs = _links.pegs;
    if (pegs == nullptr) {
        return;
    }
    for (int64_t slot : entry.target_peg_slots) {
        // Targets are slots, not pegs: whatever peg sits there after the animation takes the hit,
        // and a slot that has become empty or disabled is passed over.
        Peg* target = pegs->get_peg_node_at(slot);
        if (target == nullptr || !target->peg_item() || target->disabled() || target->is_board_empty_slot()) {
            continue;
        }
        auto hit = HitEvent::make(ball, target, true, _run_state);
        hit->is_chain_hit = true;
        // Each relay step goes one deeper than the hit behind it, so rules can limit a chain by
        // its depth. A request at depth 2 queues hits at depth 3.
        hit->effect_chain_depth = entry.effect_chain_depth + 1;
        hit->bumps_this_fire = entry.bumps_this_fire;
        hit->bumps_this_round = entry.bumps_this_round;
        hit->bumps_highest_this_run = entry.bumps_highest_this_run;
        hit->position = target->get_global_position();
        // The use is counted when the hit is queued, so the item shows it before the action
        // resolves.
        ++target->peg_item()->times_used;
        ActionPayload payload;
        payload.set("peg", ActionValue(static_cast<PegActor*>(target)));
        payload.set("ball", ActionValue(ball));
        payload.set("hit_event", ActionValue(hit));
        enqueue_action(GameplayAction::make("peg_hit", std::move(payload), source));
    }
}

// ---- neutron star pulse -------------------------------------------------------------------------------

bool BoardActionRuntime::has_pending_neutron_star_pulses() const {
    // The flag covers the time in which _drain_pulses has taken its record from the queue but is
    // still waiting on the sweep.
    return _pulse_running || !_pulses.empty();
}

void BoardActionRuntime::queue_neutron_star_pulse(const GameplayCommand& pulse_command) {
    const auto* command = dynamic_cast<const QueueNeutronStarPulseCommand*>(&pulse_command);
    if (command == nullptr || !command->source_peg || !command->ball) {
        return;
    }
    // One pulse at a time: a request that arrives while another waits or runs is dropped, neither
    // merged nor stored for later.
    if (has_pending_neutron_star_pulses()) {
        return;
    }
    PulseRecord record;
    record.source_peg = command->source_peg;
    record.ball = command->ball;
    record.hit_event = command->hit_event;
    record.vfx_params = command->vfx_params;
    record.peg_targets = command->peg_targets;
    record.bucket_targets = command->bucket_targets;
    record.max_effect_chain_depth = command->max_effect_chain_depth;
    record.sweep_start_delay = command->sweep_start_delay;
    record.source_item = command->source_item;
    record.source_catalog_id = command->source_catalog_id;
    record.source_rule_id = command->source_rule_id;
    _pulses.push_back(std::move(record));
    // Set before the task starts, so a second request made during that start is already turned
    // away by the check above.
    _pulse_running = true;
    if (_links.host != nullptr) {
        _links.host->start_board_task(_drain_pulses(), _life.watch());
    }
}

eng::Task BoardActionRuntime::_drain_pulses() {
    while (!_pulses.empty()) {
        // Moved out and popped before the first wait, because reset_round_runtime can clear the
        // queue while this coroutine sleeps and a reference into it would dangle.
        PulseRecord record = std::move(_pulses.front());
        _pulses.pop_front();
        PegActor* source_peg = record.source_peg.get();
        // A pulse whose peg or ball is already gone is skipped whole, with neither effect nor
        // hits.
        if (!record.ball || source_peg == nullptr) {
            continue;
        }
        auto source = ActionSource::from_item(record.source_item);
        source->catalog_id = record.source_catalog_id;
        source->rule_id = record.source_rule_id;
        if (eng::is_alive(_pegs_container)) {
            record.vfx_params["board"] = _pegs_container;
        }
        VfxHandleRef handle;
        if (BoardWorldMutations* commands = _links.commands) {
            auto sweep_command = EmitVfxCommand::make(
                "peg.neutron_star_laser_sweep", source_peg->get_global_position(), record.vfx_params, source);
            sweep_command->await_completion = true;
            handle = commands->commit_world_mutation_now(sweep_command).object<VfxHandle>();
        }
        const double start_delay = std::max(0.0, record.sweep_start_delay);
        // With no delay the coroutine does not pause here, and the hits are queued in the same
        // step as the effect.
        if (start_delay > 0.0) {
            co_await eng::Wait::seconds(start_delay);
        }
        // Read again after the delay, during which the ball may have been freed; the check in the
        // loop then leaves out the peg hits.
        BallActor* ball = record.ball.get();
        for (const ActorLink<PegActor>& link : record.peg_targets) {
            PegActor* target = link.get();
            if (target == nullptr || ball == nullptr || !_resolver || !record.hit_event ||
                record.hit_event->effect_chain_depth >= record.max_effect_chain_depth) {
                continue;
            }
            auto hit = HitEvent::make(ball, target, true, _run_state);
            hit->is_chain_hit = true;
            hit->effect_chain_depth = record.hit_event->effect_chain_depth + 1;
            hit->bumps_this_fire = record.hit_event->bumps_this_fire;
            hit->bumps_this_round = record.hit_event->bumps_this_round;
            hit->bumps_highest_this_run = record.hit_event->bumps_highest_this_run;
            hit->position = target->get_global_position();
            ActionPayload payload;
            payload.set("peg", ActionValue(target));
            payload.set("ball", ActionValue(ball));
            payload.set("hit_event", ActionValue(hit));
            payload.set("feedback_position", target->get_global_position());
            enqueue_action(GameplayAction::make("peg_hit", std::move(payload), source));
        }
        // Bucket targets are queued after the pegs and are not held to the chain depth limit.
        for (const ActorLink<BucketActor>& link : record.bucket_targets) {
            BucketActor* bucket = link.get();
            if (bucket == nullptr || !_resolver) {
                continue;
            }
            ActionPayload payload;
            payload.set("bucket", ActionValue(bucket));
            payload.set("ball", ActionValue(ball));
            payload.set("feedback_position", bucket->get_score_feedback_position());
            enqueue_action(GameplayAction::make("bucket_land", std::move(payload), source));
        }
        const double sweep = std::max(0.0, record.vfx_params.get("sweep_duration", 0.0).as_float());
        if (handle && !handle->completed) {
            auto completed = [handle] { return handle->completed; };
            // Keeps the pulse pending until the sweep has finished, so no second one overlaps it.
            // The time limit guards against an effect that never reports completion: a delay of
            // 0.2 and a sweep of 1.5 allow 1.7 seconds plus the margin, counted from here. The
            // lambda holds its own handle, which keeps the object alive during the wait.
            co_await eng::Wait::until(completed,
                                      start_delay + sweep + NEUTRON_STAR_VFX_TIMEOUT_MARGIN_SECONDS);
        }
    }
    // Reached only when the queue is empty; from here on queue_neutron_star_pulse accepts a new
    // request.
    _pulse_running = false;
}

}  // namespace game
