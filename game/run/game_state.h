#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/items/gameplay_board.h"
#include "game/items/item.h"
#include "game/run/run_save_service.h"

namespace game {

class BallItem;
class BestScoreService;
class BucketItem;
class DestroyEvent;
class GameplayBoard;
class ItemsDatabase;
class OfferPoolService;
class RelicItem;
class RunLoadoutService;
class RunState;
class ShopSession;

/// The run's flow model: owns the run's RunState and the services built over it, the flow
/// state, the current score target, the results of the starting roll, the bucket rewards and the
/// reward roll, and the round-start snapshot from which a failed round is retried once.
///
/// Held by the run's GameContext through std::shared_ptr; the flow controller, the play screen,
/// the edit and shop screens and the overlays call its operations for every step of a run. Not
/// copyable: the services keep plain pointers into the run state it owns.
class GameState : public GameplayBoard {
public:
    /// Saved by number in the autosave.
    enum class FlowState {
        BOOTSTRAPPING = 0,
        STARTING_ROLL = 1,
        BOARD_READY = 2,
        RESOLVING = 3,
        REWARD = 4,
        SHOP = 5,
        SHOP_EDIT = 6,
        BAG = 7,
        /// Never entered; a saved SELL resumes as the shop.
        SELL = 8,
        CLEARING = 9,
        FAILED = 10,
        BOARD_SHOT_READY = 11,
    };
    static constexpr int64_t FLOW_STATE_COUNT = 12;

    /// The tab last shown by the edit screen.
    enum class EditTab {
        BALLS = 0,
        PEGS = 1,
        RELICS = 2,
        SHOP = 3,
    };

    static constexpr int64_t SHOP_OFFER_COUNT = 6;
    static constexpr double SHOP_REFRESH_START_COST = 5.0;
    static constexpr double ROUND_CLEAR_CASH_REWARD = 10.0;
    static constexpr double REWARD_SKIP_CASH = 15.0;
    static constexpr const char* PRACTICE_REFILL_RNG_KEY = "intro_tutorial_refill_balls";

    /// Over `run_state`, or over a new run when it is null: builds the catalogue view, gives a
    /// new run its starting pegs, makes the services and reads the best score file.
    explicit GameState(std::unique_ptr<RunState> run_state = nullptr);
    ~GameState() override;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // ---- fields ----------------------------------------------------------------------------
    std::unique_ptr<RunState> run_state;
    std::unique_ptr<ItemsDatabase> database;
    std::unique_ptr<OfferPoolService> offer_pool_service;
    std::unique_ptr<RunLoadoutService> loadout;
    std::unique_ptr<ShopSession> shop_session;
    double target_score = 0.0;
    /// The starting roll's balls, kept after they are confirmed (and saved with the run).
    std::vector<std::shared_ptr<BallItem>> start_roll_results;
    /// Clones of the last progression batch of buckets, for display.
    std::vector<std::shared_ptr<BucketItem>> bucket_reward_results;
    /// The last reward choices.
    std::vector<ItemRef> reward_roll_results;
    EditTab last_edit_tab = EditTab::BALLS;
    /// The board of the current round; set by the board when it binds, cleared on shop entry and
    /// retry. Not owned.
    GameplayBoard* event_board = nullptr;
    /// The round-start snapshot, held in memory only.
    std::unique_ptr<RunState> round_retry_snapshot;
    int64_t round_retry_level = 0;
    int64_t round_retry_level_round = 0;
    bool round_retry_used = false;
    std::unique_ptr<RunSaveService> save_service;
    std::unique_ptr<BestScoreService> best_score_service;
    /// The best single-round score known to this process.
    double best_score = 0.0;

    // ---- flow state ------------------------------------------------------------------------
    FlowState flow_state() const { return _flow_state; }
    /// Moves the run to `next` when the flow takes that step from the current state (staying in
    /// a state always is one). Any other step is a fault in its caller: it logs
    /// "GameState: refused flow transition <from> -> <to>", keeps the current state and gives false.
    bool set_flow_state(FlowState next);
    /// Resuming a save is no step of the flow: the saved state, by number, is taken as it stands.
    /// A number naming no state leaves the run at BOOTSTRAPPING (it starts again from its
    /// beginning), logs a warning and gives false.
    bool restore_flow_state(int64_t saved_state);
    /// The steps the flow takes; see the table in game_state.cpp.
    static bool is_flow_transition_allowed(FlowState from, FlowState to);
    /// The enumerator's name ("BOARD_READY"); "UNKNOWN" for a value outside the enumeration.
    static const char* flow_state_name(FlowState state);

    // ---- services --------------------------------------------------------------------------
    /// Writes the autosave at `save_point`; nothing while a test scenario is active.
    void trigger_autosave(RunSaveService::SavePoint save_point);
    /// Raises `best_score` through the best score file when the round score passes it (never
    /// during a test scenario). Cheap when the score is not above the best score.
    void update_best_score_from_current_score();

    // ---- queries ---------------------------------------------------------------------------
    bool has_equipped_balls() const;
    /// 1 <= equipped balls <= ball slots.
    bool can_start_next_round() const;
    bool is_board_shot_ready() const;
    bool can_edit_loadout_before_launch() const;
    bool can_retry_current_round() const;
    /// The item is owned by the run and sellable, and is not the run's only ball.
    bool can_sell_item(const ItemRef& item) const;

    // ---- board states (set by the play screen) ------------------------------------------------
    void enter_board_first_shot_ready();
    void enter_board_next_shot_ready();
    void enter_board_resolving();

    // ---- rounds ----------------------------------------------------------------------------
    /// At every round start: trims relics, clears round modifiers, resets score and round cash,
    /// sets the target and takes the round's one snapshot at its first preparation.
    void prepare_round();
    /// Restores the round's snapshot once; false (changing nothing) outside FAILED, after the
    /// retry was spent or without a snapshot.
    bool retry_current_round();
    /// Drops the round's snapshot without spending its retry, so the round's next preparation
    /// takes a new one. For rounds played before the round really begins (the tutorial's
    /// practice shot and bag edit): a retry must bring back the loadout the player begins with.
    void discard_round_retry_snapshot();
    /// +10 cash, not capped.
    void grant_round_clear_cash();
    /// The next round (round 5 leads to the next level's round 1) and its target.
    void advance_round();

    // ---- start and practice ----------------------------------------------------------------
    void roll_starting_balls();
    /// Adds the rolled balls to the run and equips them in roll order; balls already owned are
    /// not added again.
    void confirm_starting_balls();
    /// Only when no ball is equipped: `ball_count` ball slots and the starting roll confirmed.
    void prepare_practice_loadout(int64_t ball_count);
    /// Four ball slots again, score and round cash 0, and random common balls until the slots
    /// are full, one content stream of `refill_rng_key` per ball.
    void restore_loadout_after_practice(const std::string& refill_rng_key);

    // ---- rewards ---------------------------------------------------------------------------
    void grant_next_bucket_rewards();
    void confirm_bucket_rewards();
    void roll_rewards();
    /// The chosen result joins the run (auto-equipped) and is returned. Null (with a warning) for
    /// an index outside the choices or a second pick from the same roll.
    ItemRef select_reward(int64_t index);
    /// +15 cash, not capped.
    void skip_reward();

    // ---- shop ------------------------------------------------------------------------------
    /// Clears the board link and sets the target; with `generate_new_offers` (or no offers) the
    /// refresh price starts again at 5 and six new offers are rolled.
    void enter_shop(bool generate_new_offers = true);
    /// Pays the offer's cost and adds a fresh clone to the run. The caller checks affordability;
    /// an invalid or sold offer gives null and takes nothing.
    ItemRef buy_shop_offer(int64_t index);
    /// Pays the refresh price, doubles it and rolls six new offers. The caller checks the wallet.
    void refresh_shop();
    /// Removes the item from the run and pays its refund; false (paying nothing) when
    /// `can_sell_item` refuses or the loadout keeps the peg.
    bool sell_item(const ItemRef& item);
    void set_one_shop_offer_free();

    // ---- board-like hooks ------------------------------------------------------------------
    void remove_ball_from_deck(const std::string& ball_id, bool paid_removed = false, bool destroyed = false,
                               std::shared_ptr<BallItem> event_ball_item = nullptr,
                               std::shared_ptr<DestroyEvent> event = nullptr);
    /// A fresh clone of the ball joins the run, equipped when a slot is free.
    void add_perm_ball_to_deck(const std::shared_ptr<BallItem>& ball_item);
    /// For a PERMANENT event, every equipped relic emits `triggered`.
    void emit_destroy_event(const std::shared_ptr<DestroyEvent>& event);
    /// No effect here; the play screen's action runtime carries the acting versions.
    void notify_shop_entered() {}

    // ---- GameplayBoard: what a relic bound between rounds may ask ----
    StatModifierRegistry* get_stat_modifier_registry() override;
    /// No action runtime outside a round.
    BoardActions* actions() override { return nullptr; }
    void notify_cash_gained(double /*amount*/) {}

    /// "prefix:L<level>:R<round>" of the current level and round.
    std::string content_key(const std::string& prefix) const;

private:
    /// The equipped relics, each bound to `event_board`, or to this state between rounds so that
    /// a relic event in the shop still finds the run's stat registry.
    std::vector<std::shared_ptr<RelicItem>> _get_event_relics();
    /// Builds the catalogue view and the services over `run_state` (construction, retry).
    void _build_services();
    /// A positive amount goes into the wallet and is returned; anything else gives 0.
    double _add_cash(double amount);
    void _refresh_target();
    std::string _shop_key(const std::string& prefix) const;
    static bool _scenario_active();

    FlowState _flow_state = FlowState::BOOTSTRAPPING;
    bool _reward_picked = false;
};

}  // namespace game
