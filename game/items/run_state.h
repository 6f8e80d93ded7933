#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "game/core/content_rng.h"
#include "game/items/stamped_list.h"

namespace game {

class BucketDeck;
class GameplayStateStore;
class Item;
class RuleValueStore;
class StatModifierRegistry;

/// The persistent data of one run: every owned item, what is equipped and where the pegs stand,
/// slot counts, level and round, the round's score, the wallet, the counters rules and offer
/// pools read, the run-wide stores and the bucket deck. It also makes the run's content random
/// streams and carries the luck-biased rolls of chance rules.
///
/// Owned by GameState through a unique_ptr; the board, screens, rules and command handlers read
/// and change it in place. Never copied or moved: relics point back at the record that owns them,
/// so a copy is made only by `clone_runtime`, which re-points them. The round-start snapshot is a
/// second, detached record.
class RunState {
public:
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* POSITION = "position";
    static constexpr int64_t RELIC_SLOTS = 6;
    static constexpr double LUCK_MIN = -50.0;
    static constexpr double LUCK_MAX = 50.0;
    static constexpr int64_t CONTENT_SEED_MOD = ContentRng::SEED_MOD;
    static constexpr std::array<int64_t, 5> STARTING_PEG_SLOTS = {6, 7, 8, 12, 13};
    static constexpr int64_t STARTING_PEG_COUNT = 5;
    static constexpr int64_t DEFAULT_BALLS_PER_RUN = 4;
    static constexpr int64_t MAX_BALLS_PER_RUN = 10;
    static constexpr int64_t DEFAULT_TOTAL_PEG_SLOTS = 27;
    static constexpr std::array<const char*, 1> STARTING_PEG_EXCLUDED_CATALOG_IDS = {"peg.ban"};
    /// Rolls per starting slot before an excluded peg is accepted.
    static constexpr int STARTING_PEG_ROLL_ATTEMPTS = 32;

    /// How luck bends a roll.
    enum class LuckDirection {
        NEUTRAL = 0,
        /// A percent chance is raised by the luck offset.
        GOOD_CHANCE = 1,
        /// A percent chance is lowered by the luck offset.
        BAD_CHANCE = 2,
        /// A unit draw is pushed toward 1 by positive luck, toward 0 by negative luck.
        HIGH_ROLL_GOOD = 3,
        /// A unit draw is pushed toward 0 by positive luck, toward 1 by negative luck.
        LOW_ROLL_GOOD = 4,
    };

    /// One placed peg: the peg's instance id and its board slot (0 .. total_peg_slots - 1).
    /// Saved as {"item_id": ..., "position": ...} under ITEM_ID and POSITION.
    struct PegPlacement {
        std::string item_id;
        int64_t position = 0;
        bool operator==(const PegPlacement&) const = default;
    };

    /// One roll of a common peg from the catalogue, drawing from `stream`; null when the pool is
    /// empty. ItemsDatabase supplies it (get_random_peg over COMMON with the stream).
    using StartingPegRoll = std::function<std::shared_ptr<Item>(eng::Rng& stream)>;

    RunState();
    ~RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;
    RunState(RunState&&) = delete;
    RunState& operator=(RunState&&) = delete;

    // ---- fields, all public: the run's many readers change them in place -------------------

    /// Every owned ball, peg and relic, in the order acquired; the run owns them. Its stamp moves
    /// with every change, for the catalogue's kept view of the relics.
    StampedList<std::shared_ptr<Item>> item_pool;
    /// Instance ids of the equipped balls in launch order.
    std::vector<std::string> equipped_ball_ids;
    /// Instance ids of the equipped relics in slot order; stamped as `item_pool` is.
    StampedList<std::string> equipped_relic_ids;
    std::vector<PegPlacement> peg_layout;
    /// Ball slots before bonuses; see balls_per_run().
    int64_t base_balls_per_run = DEFAULT_BALLS_PER_RUN;
    /// Ball slots added (or, negative, taken) by rules; not clamped itself, only the sum is.
    int64_t ball_slot_bonus = 0;
    int64_t relic_slots = RELIC_SLOTS;
    int64_t total_peg_slots = DEFAULT_TOTAL_PEG_SLOTS;
    /// From 1, without upper bound.
    int64_t current_level = 1;
    /// The round within the level, 1 to 5.
    int64_t level_round = 1;
    /// The current round's score (a ScoreValue number).
    double score = 0.0;
    double wallet_cash = 0.0;
    /// The run's luck; the luck rolls use it clamped to LUCK_MIN..LUCK_MAX.
    double luck = 0.0;
    /// Catalogue id -> how many items of that id joined the run (int values, first-insertion order).
    eng::Dictionary seen_permanent_item_counts;
    /// Catalogue id -> how often that once-per-run offer was shown.
    eng::Dictionary seen_once_offer_item_counts;
    /// Seed of the content streams: in 1 .. CONTENT_SEED_MOD - 1 once made; 0 means not made yet.
    int64_t run_seed = 0;
    /// Key -> number of content streams made so far for it (int values).
    eng::Dictionary content_roll_counters;
    /// Made on first use through the ensure_* accessors; may be null until then.
    std::shared_ptr<StatModifierRegistry> stat_modifier_registry;
    std::shared_ptr<RuleValueStore> rule_value_store;
    std::shared_ptr<GameplayStateStore> gameplay_state_store;
    /// Cash granted under the in-round cash cap so far this round.
    double round_cash_earned = 0.0;
    /// Addition to the in-round cash cap.
    double cash_cap_bonus = 0.0;
    /// Peg bumps of the current round (kept by the board).
    int64_t bumps_this_round = 0;
    /// The most bumps any single shot made in the run (kept by the board).
    int64_t bumps_highest_this_run = 0;
    /// Gem levels gained over the run.
    int64_t gem_level_gain_total = 0;
    /// When true, apply_starting_pegs places nothing (a state restored from a save).
    bool skip_default_pegs = false;
    /// The run's bucket deck; null means none yet, and its users make one on first need.
    std::shared_ptr<BucketDeck> bucket_deck;

    // ---- making ------------------------------------------------------------------------------

    /// A new record with a fresh run seed, every other field at its default.
    static std::unique_ptr<RunState> generate_new_run();

    /// Places the starting pegs of a new run on STARTING_PEG_SLOTS from the content stream
    /// "starting_pegs". Does nothing when skip_default_pegs is set or the pool or layout already
    /// holds anything. `roll_common_peg` is called up to 33 times per slot; it may return null.
    void apply_starting_pegs(const StartingPegRoll& roll_common_peg);

    // ---- slots -------------------------------------------------------------------------------

    /// clamp(base_balls_per_run + ball_slot_bonus, 0, MAX_BALLS_PER_RUN).
    int64_t balls_per_run() const;
    /// Sets the base to `slots` clamped to 0..MAX_BALLS_PER_RUN and drops the bonus; no trim.
    void set_balls_per_run(int64_t slots);
    /// Adds `delta` to the bonus, then trims the equipped balls to the new limit.
    void add_ball_slot_bonus(int64_t delta);
    /// Base clamped to 0..MAX_BALLS_PER_RUN, bonus as given; no trim (loaders trim afterwards).
    void set_ball_slot_state(int64_t base_slots, int64_t bonus_slots);
    /// Drops equipped ball ids from the end until they fit balls_per_run(); the balls stay owned.
    void trim_equipped_balls_to_slot_limit();

    // ---- counters and stores ----------------------------------------------------------------

    /// +1 under the item's catalogue id. Null items are ignored.
    void register_permanent_item_seen(const Item* item);
    /// +1 under `catalog_id`.
    void register_once_offer_item_seen(std::string_view catalog_id);
    int64_t permanent_item_seen_count(std::string_view catalog_id) const;
    int64_t once_offer_item_seen_count(std::string_view catalog_id) const;

    /// The store, made empty first when there is none; never null.
    StatModifierRegistry& ensure_stat_modifier_registry();
    RuleValueStore& ensure_rule_value_store();
    GameplayStateStore& ensure_gameplay_state_store();

    // ---- content streams ----------------------------------------------------------------------

    /// run_seed, generated first (from the clocks) when it is 0.
    int64_t ensure_run_seed();
    /// The next content stream of `key`. The key's counter goes up at once, whether or not the
    /// caller draws from the generator, so a restored run with the same seed and counters gets
    /// the same streams in the same order. Make one per roll and drop it.
    eng::Rng make_content_rng(std::string_view key);
    /// How many streams `key` has made so far.
    int64_t content_roll_count(std::string_view key) const;

    // ---- luck (draws from eng::Rng::global(), never from a content stream) --------------------

    /// 50 * tanh(clamp(luck, LUCK_MIN, LUCK_MAX) / 33): percent points a chance moves by.
    static double luck_chance_offset(double value_luck);
    /// The percent chance after luck, clamped to 0..100.
    static double adjusted_chance(double base_chance, LuckDirection direction, double value_luck);
    /// True when a unit draw * 100 is below the adjusted chance.
    static bool roll_chance_with_luck(double base_chance, LuckDirection direction, double value_luck);
    /// In [min_value, max_value], biased as the direction says. A range with max_value below
    /// min_value is empty: the answer is min_value and nothing is drawn.
    static int64_t roll_int_with_luck(int64_t min_value, int64_t max_value, LuckDirection direction,
                                      double value_luck);
    /// In [0, count - 1], biased as the direction says. A count of 0 or less gives 0 without a draw.
    static int64_t roll_index_with_luck(int64_t count, LuckDirection direction, double value_luck);
    /// A unit draw of the global generator, bent by luck for the two roll directions.
    static double roll_unit(LuckDirection direction, double value_luck);
    /// Bends a unit value: toward 1 (1 - (1 - u)^2) for positive luck, toward 0 (u^2) for negative,
    /// by |clamped luck| / 50 of the way.
    static double bias_unit(double unit, double value_luck);
    /// min(floor(unit * count), count - 1), never below 0; 0 for a count of 0 or less. For callers
    /// that draw their own unit value.
    static int64_t index_from_unit(double unit, int64_t count);
    /// min_value + min(floor(unit * (max - min + 1)), max - min); min_value for an empty range.
    static int64_t int_from_unit(double unit, int64_t min_value, int64_t max_value);

    // ---- snapshot --------------------------------------------------------------------------

    /// An independent deep copy (the round-start snapshot): items through clone_runtime_item,
    /// detached from the board, copied relics pointing at the copy. Makes sure the live record's
    /// stat registry exists first.
    std::unique_ptr<RunState> clone_runtime();
    /// Overwrites this record with a deep copy of `snapshot`, which stays unchanged. Relics then
    /// point at this record; missing stores come back empty.
    void restore_runtime(const RunState& snapshot);

private:
    static int64_t _generate_run_seed();
    /// Copies every field of `source` into this record, deeply.
    /// `trim_to_slots` trims the copied equipped balls to the copied slot limit before the
    /// remaining fields are copied (the restore direction).
    void _copy_from(const RunState& source, bool trim_to_slots);
    std::shared_ptr<Item> _roll_starting_peg(eng::Rng& stream, const StartingPegRoll& roll_common_peg) const;
};

}  // namespace game
