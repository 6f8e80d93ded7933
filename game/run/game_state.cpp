/*
 * Holds the rules of one run on top of its RunState: which flow state may follow which, how a
 * round is prepared, retried and advanced, and how items enter and leave the run. The services are
 * built over raw pointers to that RunState and to each other, so they depend on it staying in
 * place. Rolls draw from a stream named by a content key, fill a result list or the shop session,
 * and a later confirm, select or buy call puts the items into the run. The reward, shop and round
 * methods leave the flow state alone; callers change it separately.
 */
#include "game/run/game_state.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "game/core/content_rng.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_deck.h"
#include "game/items/bucket_item.h"
#include "game/items/destroy_event.h"
#include "game/items/item_type.h"
#include "game/items/relic_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_duration.h"
#include "game/items/stat_modifier_registry.h"
#include "game/run/best_score_service.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool_service.h"
#include "game/run/progression.h"
#include "game/run/reward_roll.h"
#include "game/run/run_loadout_service.h"
#include "game/run/shop_price_resolver.h"
#include "game/run/shop_session.h"
#include "game/run/start_ball_roll.h"
#include "game/run/test_scenario_interface.h"

namespace game {

namespace {

constexpr const char* REPORTER = "GameState";
using FlowState = GameState::FlowState;

constexpr const char* FLOW_STATE_NAMES[] = {
    "BOOTSTRAPPING", "STARTING_ROLL", "BOARD_READY", "RESOLVING", "REWARD", "SHOP",
    "SHOP_EDIT",     "BAG",           "SELL",        "CLEARING",  "FAILED", "BOARD_SHOT_READY",
};
// Names are looked up by enum value, so their order must follow the enum. This check catches a
// missing or extra name, but not two that are swapped.
static_assert(std::size(FLOW_STATE_NAMES) == GameState::FLOW_STATE_COUNT);

// One permitted step, in one direction only: SHOP to BAG and BAG to SHOP are two entries.
struct FlowTransition {
    FlowState from;
    FlowState to;
};

// Every step a run takes between two different states. Who takes it: the flow controller
// (starting roll, rewards, shop, bag), the play screen (its board states and the round's end),
// the edit screen (each tab it shows) and the shop wrapper. A resumed save enters its state
// through `restore_flow_state` and goes on from there by these same steps; SELL is only ever
// resumed, never entered.
constexpr FlowTransition FLOW_TRANSITIONS[] = {
    // A new run rolls its starting balls; a run that already has balls (a resumed one, or one
    // made for a screen opened on its own) starts its round; the shop and the edit screen opened
    // on their own take a fresh run as they find it.
    {FlowState::BOOTSTRAPPING, FlowState::STARTING_ROLL},
    {FlowState::BOOTSTRAPPING, FlowState::BOARD_READY},
    {FlowState::BOOTSTRAPPING, FlowState::SHOP},
    {FlowState::BOOTSTRAPPING, FlowState::SHOP_EDIT},
    // The confirmed starting balls go to the first round.
    {FlowState::STARTING_ROLL, FlowState::BOARD_READY},
    // On the board: a launch, the shot settling, the edit screen before the first launch and
    // back, the round's end (an early finish ends it from a ready state), and a round started
    // again (a retry, a resumed round, or the board made ready again after an outside change).
    {FlowState::BOARD_READY, FlowState::RESOLVING},
    {FlowState::BOARD_READY, FlowState::SHOP_EDIT},
    {FlowState::BOARD_READY, FlowState::FAILED},
    {FlowState::BOARD_READY, FlowState::CLEARING},
    {FlowState::RESOLVING, FlowState::BOARD_SHOT_READY},
    {FlowState::RESOLVING, FlowState::BOARD_READY},
    {FlowState::RESOLVING, FlowState::FAILED},
    {FlowState::RESOLVING, FlowState::CLEARING},
    {FlowState::BOARD_SHOT_READY, FlowState::RESOLVING},
    {FlowState::BOARD_SHOT_READY, FlowState::BOARD_READY},
    {FlowState::BOARD_SHOT_READY, FlowState::FAILED},
    {FlowState::BOARD_SHOT_READY, FlowState::CLEARING},
    {FlowState::SHOP_EDIT, FlowState::BOARD_READY},
    {FlowState::FAILED, FlowState::BOARD_READY},
    {FlowState::CLEARING, FlowState::BOARD_READY},
    // A cleared round offers its rewards, and the reward leads to the shop.
    {FlowState::CLEARING, FlowState::REWARD},
    {FlowState::REWARD, FlowState::SHOP},
    // The shop's bag and back, and the next round; a resumed edit screen, bag or sell resumes
    // as the shop.
    {FlowState::SHOP, FlowState::BAG},
    {FlowState::SHOP, FlowState::BOARD_READY},
    {FlowState::BAG, FlowState::SHOP},
    {FlowState::SHOP_EDIT, FlowState::SHOP},
    {FlowState::SELL, FlowState::SHOP},
};

}  // namespace

// The order of the steps matters. Level and round are clamped before the target is looked up from
// them, and the services exist before the starting pegs, because the peg callback draws from the
// database.
GameState::GameState(std::unique_ptr<RunState> given_run_state) : run_state(std::move(given_run_state)) {
    if (!run_state) {
        run_state = RunState::generate_new_run();
    }
    // A scenario's or a damaged save's level and round must never index past the tables.
    run_state->current_level = Progression::clamp_level(run_state->current_level);
    run_state->level_round = Progression::clamp_round(run_state->level_round);
    _build_services();
    run_state->ensure_stat_modifier_registry();
    ItemsDatabase* catalogue = database.get();
    run_state->apply_starting_pegs(
        [catalogue](eng::Rng& stream) { return catalogue->get_random_peg({Item::Rarity::COMMON}, &stream); });
    save_service = std::make_unique<RunSaveService>();
    best_score_service = std::make_unique<BestScoreService>();
    best_score = best_score_service->load_best_score();
    _refresh_target();
}

GameState::~GameState() = default;

// Runs in the constructor and again after a retry. Each service takes pointers to the ones built
// before it, so the database comes first and the shop session last. A rebuild also replaces the
// shop session, so offers held by the former one are gone, and pointers to a former service must
// not be kept across a retry.
void GameState::_build_services() {
    database = std::make_unique<ItemsDatabase>(run_state.get());
    loadout = std::make_unique<RunLoadoutService>(run_state.get(), database.get());
    offer_pool_service = std::make_unique<OfferPoolService>(run_state.get(), database.get());
    shop_session =
        std::make_unique<ShopSession>(run_state.get(), offer_pool_service.get(), SHOP_REFRESH_START_COST);
}

bool GameState::_scenario_active() {
    return TestScenarioInterface::is_scenario_active();
}

// The target is a stored copy derived from level and round, so it has to be refreshed after either
// one changes.
void GameState::_refresh_target() {
    target_score = Progression::get_level_amount(run_state->current_level, run_state->level_round);
}

double GameState::_add_cash(double amount) {
    // The negated comparison turns away NaN as well as zero and negative amounts, so the wallet
    // can neither shrink nor become NaN through a bad amount. The return value is what was really
    // added.
    if (!(amount > 0.0)) {
        return 0.0;
    }
    run_state->wallet_cash += amount;
    return amount;
}

// The key follows the run's current level and round, so the same prefix asked for after
// `advance_round` names the next round's roll.
std::string GameState::content_key(const std::string& prefix) const {
    return ContentRng::level_round_key(prefix, run_state->current_level, run_state->level_round);
}

// Adds the refresh count to level and round, so that offers rolled after a refresh can differ from
// those before it within the same round. Without a session the count is taken as 0.
std::string GameState::_shop_key(const std::string& prefix) const {
    return ContentRng::refresh_key(prefix, run_state->current_level, run_state->level_round,
                                   shop_session ? shop_session->offer_refresh_count : 0);
}

// ---- flow state --------------------------------------------------------------------------

const char* GameState::flow_state_name(FlowState state) {
    const auto index = static_cast<int64_t>(state);
    // An enum value cast from an integer may lie outside the table, so the index is checked before
    // use.
    return index >= 0 && index < FLOW_STATE_COUNT ? FLOW_STATE_NAMES[index] : "UNKNOWN";
}

bool GameState::is_flow_transition_allowed(FlowState from, FlowState to) {
    // Staying in a state is permitted without a table entry, so entering BOARD_READY twice is
    // neither refused nor logged.
    if (from == to) {
        return true;
    }
    return std::any_of(std::begin(FLOW_TRANSITIONS), std::end(FLOW_TRANSITIONS),
                       [&](const FlowTransition& step) { return step.from == from && step.to == to; });
}

// A refused step logs an error and leaves the current state as it was. The `enter_board_...`
// methods drop the result, so for them the log line is the only sign of a refusal.
bool GameState::set_flow_state(FlowState next) {
    if (!is_flow_transition_allowed(_flow_state, next)) {
        eng::Log::error(REPORTER, std::string("refused flow transition ") + flow_state_name(_flow_state) +
                                      " -> " + flow_state_name(next));
        return false;
    }
    _flow_state = next;
    return true;
}

// Bypasses the transition table and checks only the range: with twelve states, 0 to 11 are
// accepted and 12 falls back to BOOTSTRAPPING. Saves hold the plain number, so reordering the enum
// would change what an existing save means.
bool GameState::restore_flow_state(int64_t saved_state) {
    if (saved_state < 0 || saved_state >= FLOW_STATE_COUNT) {
        eng::Log::warning(REPORTER, "saved flow state " + std::to_string(saved_state) +
                                        " names no state; the run starts again from its beginning");
        _flow_state = FlowState::BOOTSTRAPPING;
        return false;
    }
    _flow_state = static_cast<FlowState>(saved_state);
    return true;
}

// ---- services ----------------------------------------------------------------------------

void GameState::trigger_autosave(RunSaveService::SavePoint save_point) {
    // A scenario's run is never handed to the save service, so testing leaves the player's
    // autosave as it was.
    if (_scenario_active()) {
        return;
    }
    if (!save_service) {
        save_service = std::make_unique<RunSaveService>();
    }
    save_service->save(this, save_point);
}

void GameState::update_best_score_from_current_score() {
    // Only a strictly higher score goes on to the service; an equal one, or NaN, returns here.
    // During a scenario the best score is not touched either.
    if (_scenario_active() || !run_state || !(run_state->score > best_score)) {
        return;
    }
    if (!best_score_service) {
        best_score_service = std::make_unique<BestScoreService>();
    }
    best_score = best_score_service->update_best_score(run_state->score);
}

// ---- queries -----------------------------------------------------------------------------

bool GameState::has_equipped_balls() const {
    return !run_state->equipped_ball_ids.empty();
}

// Both ends count: with three slots, one to three equipped balls will do, while none or four will
// not.
bool GameState::can_start_next_round() const {
    const auto equipped = static_cast<int64_t>(run_state->equipped_ball_ids.size());
    return equipped >= 1 && equipped <= run_state->balls_per_run();
}

bool GameState::is_board_shot_ready() const {
    return _flow_state == FlowState::BOARD_READY || _flow_state == FlowState::BOARD_SHOT_READY;
}

// Narrower than `is_board_shot_ready`: once the first ball is launched the state comes back as
// BOARD_SHOT_READY, from which the table has no step to SHOP_EDIT.
bool GameState::can_edit_loadout_before_launch() const {
    return _flow_state == FlowState::BOARD_READY;
}

// Needs all three: the round has failed, its one retry is unspent, and a snapshot exists to go
// back to.
bool GameState::can_retry_current_round() const {
    return _flow_state == FlowState::FAILED && !round_retry_used && round_retry_snapshot != nullptr;
}

bool GameState::can_sell_item(const ItemRef& item) const {
    if (!item || !item->sellable) {
        return false;
    }
    const std::string& id = item->id();
    // Ownership is matched by id, not by pointer, so a copy carrying the same id counts as owned.
    const bool owned =
        std::any_of(run_state->item_pool.begin(), run_state->item_pool.end(),
                    [&](const ItemRef& owned_item) { return owned_item && owned_item->id() == id; });
    if (!owned) {
        return false;
    }
    if (item->item_type == ItemType::Type::BALL) {
        // A run without a ball could never end a round, so its last ball stays.
        const auto balls = std::count_if(
            run_state->item_pool.begin(), run_state->item_pool.end(), [](const ItemRef& owned_item) {
                return owned_item && owned_item->item_type == ItemType::Type::BALL;
            });
        if (balls <= 1) {
            return false;
        }
    }
    return true;
}

// ---- board states ------------------------------------------------------------------------

void GameState::enter_board_first_shot_ready() {
    set_flow_state(FlowState::BOARD_READY);
}

void GameState::enter_board_next_shot_ready() {
    set_flow_state(FlowState::BOARD_SHOT_READY);
}

void GameState::enter_board_resolving() {
    set_flow_state(FlowState::RESOLVING);
}

// ---- rounds ------------------------------------------------------------------------------

void GameState::prepare_round() {
    // Trimming and clearing come before the snapshot at the end, so a retry returns to a run that
    // is already cleaned up for the round.
    loadout->trim_equipped_relics_to_slots();
    run_state->ensure_stat_modifier_registry().clear_modifiers_by_duration(StatDuration::ROUND);
    run_state->ensure_rule_value_store().clear_modifiers_by_duration(StatDuration::ROUND);
    // Items carry modifiers in their own stat blocks, apart from the run's registry and rule
    // store, so each block has to be cleared as well.
    for (const ItemRef& item : run_state->item_pool) {
        if (item && item->stat_block) {
            item->stat_block->clear_modifiers_by_duration(StatDuration::ROUND);
        }
    }
    run_state->score = 0.0;
    run_state->round_cash_earned = 0.0;
    _refresh_target();

    // The retry belongs to one level and round. Preparing the same round again keeps
    // `round_retry_used`, so a retried round gets no second snapshot; the first call for another
    // round resets the flag and drops the old snapshot.
    if (run_state->current_level != round_retry_level || run_state->level_round != round_retry_level_round) {
        round_retry_level = run_state->current_level;
        round_retry_level_round = run_state->level_round;
        round_retry_used = false;
        round_retry_snapshot.reset();
    }
    // An existing snapshot is kept, so preparing the round again does not overwrite its starting
    // point with later changes.
    if (!round_retry_snapshot && !round_retry_used) {
        round_retry_snapshot = run_state->clone_runtime();
    }
}

bool GameState::retry_current_round() {
    if (!can_retry_current_round()) {
        return false;
    }
    // The snapshot must outlive this call, so it is released only further down.
    run_state->restore_runtime(*round_retry_snapshot);
    _build_services();
    // The flag lives in GameState, not in the restored run, so going back in time does not hand
    // the retry out again. The flow state is still FAILED here; the caller takes the step to
    // BOARD_READY.
    round_retry_used = true;
    round_retry_snapshot.reset();
    _refresh_target();
    // Relic events fall back to this state as their board until a board is set again.
    event_board = nullptr;
    return true;
}

// Leaves `round_retry_used` alone, so preparing the same round again takes a new snapshot if the
// retry is unspent.
void GameState::discard_round_retry_snapshot() {
    round_retry_snapshot.reset();
}

void GameState::grant_round_clear_cash() {
    _add_cash(ROUND_CLEAR_CASH_REWARD);
}

// After the last round of a level the next level starts at round 1: the last round of level 2
// leads to level 3, round 1. Otherwise only the round goes up.
void GameState::advance_round() {
    if (run_state->level_round >= Progression::ROUNDS_PER_LEVEL) {
        run_state->current_level += 1;
        run_state->level_round = 1;
    } else {
        run_state->level_round = Progression::clamp_round(run_state->level_round + 1);
    }
    _refresh_target();
}

// ---- start and practice ------------------------------------------------------------------

void GameState::roll_starting_balls() {
    // This key carries no level or round, unlike those for rewards and shop.
    eng::Rng stream = run_state->make_content_rng("start_balls");
    start_roll_results.clear();
    for (const ItemRef& item : StartBallRoll::roll(*database, &stream)) {
        // The roll returns general items; anything that is not a BallItem casts to null and is
        // left out.
        if (auto ball = std::dynamic_pointer_cast<BallItem>(item)) {
            start_roll_results.push_back(std::move(ball));
        }
    }
}

void GameState::confirm_starting_balls() {
    for (const auto& ball : start_roll_results) {
        // A ball whose id the database already finds is skipped, so confirming the same roll twice
        // does not equip it twice.
        if (!ball || database->get_item_by_id(ball->id())) {
            continue;
        }
        // Passes false where the other calls here pass true, and equips the ball itself on the
        // next line, which keeps the equipped balls in roll order.
        database->add_item(ball, false);
        run_state->equipped_ball_ids.push_back(ball->id());
    }
}

// Does nothing, not even to the slots, when a ball is already equipped. An existing starting roll
// is used as it is; only an empty one is rolled.
void GameState::prepare_practice_loadout(int64_t ball_count) {
    if (has_equipped_balls()) {
        return;
    }
    run_state->set_ball_slot_state(ball_count, 0);
    if (start_roll_results.empty()) {
        roll_starting_balls();
    }
    confirm_starting_balls();
}

void GameState::restore_loadout_after_practice(const std::string& refill_rng_key) {
    run_state->set_ball_slot_state(RunState::DEFAULT_BALLS_PER_RUN, 0);
    run_state->score = 0.0;
    run_state->round_cash_earned = 0.0;
    // Fills the open slots one ball at a time: with five slots and three equipped balls it takes
    // two passes. It stops early when the catalogue yields no common ball.
    while (static_cast<int64_t>(run_state->equipped_ball_ids.size()) < run_state->balls_per_run()) {
        eng::Rng stream = run_state->make_content_rng(refill_rng_key);
        ItemRef ball = database->get_random_ball({Item::Rarity::COMMON}, &stream);
        if (!ball) {
            break;
        }
        const size_t before = run_state->equipped_ball_ids.size();
        database->add_item(ball, true);
        // An acquisition rule could keep the ball from its slot; never spin on that.
        if (run_state->equipped_ball_ids.size() <= before) {
            break;
        }
    }
    _refresh_target();
}

// ---- rewards -----------------------------------------------------------------------------

void GameState::grant_next_bucket_rewards() {
    // The deck hands out the catalogue ids, and this list only holds clones of their templates for
    // whoever reads it. That is why `confirm_bucket_rewards` has nothing to add to the run and
    // just empties the list.
    bucket_reward_results.clear();
    if (!run_state->bucket_deck) {
        run_state->bucket_deck = std::make_shared<BucketDeck>();
    }
    eng::Rng stream = run_state->make_content_rng(content_key("bucket_reward"));
    for (const std::string& catalog_id : run_state->bucket_deck->grant_next_progression_batch(&stream)) {
        ItemRef definition = database->get_template_by_catalog_id(catalog_id);
        // A missing template and one that is not a bucket both end as null; they get the same
        // warning and the rest of the batch goes on.
        auto bucket = definition ? std::dynamic_pointer_cast<BucketItem>(definition->clone_item()) : nullptr;
        if (!bucket) {
            eng::Log::warning(REPORTER, "bucket reward template not found: " + catalog_id);
            continue;
        }
        bucket_reward_results.push_back(std::move(bucket));
    }
}

void GameState::confirm_bucket_rewards() {
    bucket_reward_results.clear();
}

void GameState::roll_rewards() {
    eng::Rng stream = run_state->make_content_rng(content_key("reward"));
    reward_roll_results =
        RewardRoll::roll(*offer_pool_service, run_state->current_level, run_state->level_round, &stream);
    // Each roll allows one pick, so a new roll opens the choice again.
    _reward_picked = false;
}

ItemRef GameState::select_reward(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(reward_roll_results.size())) {
        eng::Log::warning(REPORTER, "reward index out of range: " + std::to_string(index));
        return nullptr;
    }
    if (_reward_picked) {
        // The choices stay on show after a pick; a second tap must not add another item.
        eng::Log::warning(REPORTER, "reward already picked from this roll");
        return nullptr;
    }
    ItemRef chosen = reward_roll_results[static_cast<size_t>(index)];
    // An empty choice returns before the flag is set, so it does not use up the pick.
    if (!chosen) {
        return nullptr;
    }
    _reward_picked = true;
    // The rolled item itself joins the run, not a clone, so the list of choices and the run share
    // one object.
    database->add_item(chosen, true);
    return chosen;
}

void GameState::skip_reward() {
    _add_cash(REWARD_SKIP_CASH);
}

// ---- shop --------------------------------------------------------------------------------

void GameState::enter_shop(bool generate_new_offers) {
    event_board = nullptr;
    _refresh_target();
    // With false, offers already in the session stay, along with their refresh price, so coming
    // back to the shop does not reroll it. A session without offers gets new ones either way.
    if (generate_new_offers || !shop_session->has_offers()) {
        shop_session->reset_refresh_cost();
        eng::Rng stream = run_state->make_content_rng(_shop_key("shop"));
        shop_session->generate_offers(SHOP_OFFER_COUNT, &stream);
    }
}

ItemRef GameState::buy_shop_offer(int64_t index) {
    ItemRef offer = shop_session->get_offer(index);
    // An empty or already sold offer returns null before the wallet is touched.
    if (!offer || shop_session->is_offer_sold(index)) {
        return nullptr;
    }
    const double cost = shop_session->get_offer_cost(index);
    // The run gets a clone while the offer stays at its index, marked as sold, so the indices of
    // the other offers do not shift. The price paid is noted on the clone.
    ItemRef bought = offer->clone_item();
    bought->shop_purchase_price = cost;
    run_state->wallet_cash -= cost;
    database->add_item(bought, true);
    shop_session->mark_offer_sold(index);
    return bought;
}

void GameState::refresh_shop() {
    // The current price is charged before it advances. The key is built after that, from the
    // refresh count as it then stands.
    run_state->wallet_cash -= shop_session->refresh_cost;
    shop_session->advance_refresh_cost();
    eng::Rng stream = run_state->make_content_rng(_shop_key("shop"));
    shop_session->generate_offers(SHOP_OFFER_COUNT, &stream);
}

bool GameState::sell_item(const ItemRef& item) {
    if (!can_sell_item(item)) {
        return false;
    }
    // Refund and id are read before the removal. `item` may refer to an entry of `item_pool` that
    // the removal erases, so nothing reads it afterwards.
    const double refund = ShopPriceResolver::get_sell_refund(item.get(), run_state.get());
    const std::string id = item->id();
    switch (item->item_type) {
        case ItemType::Type::BALL: {
            auto ball = std::dynamic_pointer_cast<BallItem>(item);
            remove_ball_from_deck(id, true, false, ball,
                                  ball ? DestroyEvent::make_paid_remove(ball) : nullptr);
            break;
        }
        case ItemType::Type::PEG:
            // A peg that could not be removed ends the sale here, before the refund is paid.
            if (!loadout->remove_peg_from_run(id)) {
                return false;
            }
            break;
        case ItemType::Type::RELIC:
            loadout->remove_relic_from_run(id);
            break;
        default:
            return false;
    }
    _add_cash(refund);
    return true;
}

void GameState::set_one_shop_offer_free() {
    // An index of 0 or above means an offer is already free, and there is at most one. The
    // separate prefix below keeps this draw apart from the one that made the offers.
    if (shop_session->free_offer_index >= 0) {
        return;
    }
    eng::Rng stream = run_state->make_content_rng(_shop_key("shop_free"));
    shop_session->set_one_offer_free(&stream);
}

// ---- board-like hooks --------------------------------------------------------------------

void GameState::remove_ball_from_deck(const std::string& ball_id, bool paid_removed, bool destroyed,
                                      std::shared_ptr<BallItem> event_ball_item,
                                      std::shared_ptr<DestroyEvent> event) {
    // Looked up before the pool is changed, because the event built below still needs the ball
    // once it is out of the run.
    std::shared_ptr<BallItem> ball = event_ball_item ? event_ball_item : database->get_ball_by_id(ball_id);
    std::erase(run_state->equipped_ball_ids, ball_id);
    auto& pool = run_state->item_pool;
    // Walks backwards so that erasing never skips an entry: after index 2 is erased, index 1 is
    // next and has not moved. Every entry with this id goes.
    for (size_t i = pool.size(); i-- > 0;) {
        if (pool[i] && pool[i]->id() == ball_id) {
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // An event passed in is used as it is. Otherwise `destroyed` wins over `paid_removed`, and
    // with neither set the ball leaves without an event.
    if (!event && ball) {
        if (destroyed) {
            event = DestroyEvent::make_perm_by_item(ball);
        } else if (paid_removed) {
            event = DestroyEvent::make_paid_remove(ball);
        }
    }
    if (event) {
        emit_destroy_event(event);
    }
}

void GameState::add_perm_ball_to_deck(const std::shared_ptr<BallItem>& ball_item) {
    if (!ball_item) {
        return;
    }
    // Adds a clone, so the caller's ball and the one in the run are separate objects.
    database->add_item(ball_item->clone_item(), true);
}

void GameState::emit_destroy_event(const std::shared_ptr<DestroyEvent>& event) {
    // Only a permanent destruction triggers the relics; other kinds end here.
    if (!event || event->kind != DestroyEvent::Kind::PERMANENT) {
        return;
    }
    // The loop runs over a returned list of its own, so a listener that changes the equipped
    // relics does not disturb it.
    for (const auto& relic : _get_event_relics()) {
        relic->triggered.emit();
    }
}

std::vector<std::shared_ptr<RelicItem>> GameState::_get_event_relics() {
    std::vector<std::shared_ptr<RelicItem>> relics = database->get_equipped_relics();
    for (const auto& relic : relics) {
        // Set anew on each call, so relics follow the current `event_board`. Away from the board,
        // as in the shop, this state stands in for it through its GameplayBoard base.
        relic->board = event_board != nullptr ? event_board : static_cast<GameplayBoard*>(this);
    }
    return relics;
}

StatModifierRegistry* GameState::get_stat_modifier_registry() {
    return run_state ? &run_state->ensure_stat_modifier_registry() : nullptr;
}

}  // namespace game
