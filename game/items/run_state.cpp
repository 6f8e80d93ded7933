/*
 * Creates, changes and copies the record of one run and does its random rolls. Each content stream
 * is derived from the run seed, a key and that key's use counter, so carrying the seed and
 * counters over replays the same streams. The luck rolls are static, draw from the global
 * generator and form a chain: a unit draw, a bias by luck, then a mapping to an integer. Both
 * snapshot directions go through _copy_from, which clones items and stores and ties copied relics
 * to their new record.
 */
#include "game/items/run_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "game/core/content_rng.h"
#include "game/items/bucket_deck.h"
#include "game/items/gameplay_state_store.h"
#include "game/items/item.h"
#include "game/items/relic_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/stat_modifier_registry.h"

namespace game {

namespace {

constexpr const char* LOG_CLASS = "RunState";
constexpr const char* STARTING_PEGS_KEY = "starting_pegs";
// The curve's width: at luck 33 a chance moves by tanh(1) of the full 50 points.
constexpr double LUCK_CHANCE_SCALE = 33.0;
constexpr double LUCK_CHANCE_POINTS = 50.0;

// A key that was never counted reads as 0 and is not inserted by the question.
int64_t count_in(const eng::Dictionary& counts, std::string_view key) {
    const eng::Variant* value = counts.lookup(eng::Variant(key));
    return value != nullptr ? value->as_int() : 0;
}

void add_count(eng::Dictionary& counts, std::string_view key, int64_t amount) {
    const eng::Variant variant_key(key);
    eng::Variant* value = counts.lookup(variant_key);
    if (value != nullptr) {
        *value = value->as_int() + amount;
    } else {
        counts.set(variant_key, amount);
    }
}

bool is_excluded_starting_peg(const std::string& catalog_id) {
    return std::any_of(RunState::STARTING_PEG_EXCLUDED_CATALOG_IDS.begin(),
                       RunState::STARTING_PEG_EXCLUDED_CATALOG_IDS.end(),
                       [&](const char* excluded) { return catalog_id == excluded; });
}

}  // namespace

RunState::RunState() = default;
RunState::~RunState() = default;

// ---- making ------------------------------------------------------------------------------------

std::unique_ptr<RunState> RunState::generate_new_run() {
    // The pool and layout are still empty after this; the starting pegs need a separate
    // apply_starting_pegs call, which supplies the roll function.
    auto state = std::make_unique<RunState>();
    state->run_seed = _generate_run_seed();
    state->bucket_deck = std::make_shared<BucketDeck>();
    return state;
}

int64_t RunState::_generate_run_seed() {
    // A test seed must make a whole run replay, the board's content streams included; the clock
    // would give every run started by a test a different board.
    const std::optional<uint64_t> test_seed = eng::Rng::test_seed_from_environment();
    // A test seed is reduced while still unsigned, so a value above the int64 maximum cannot turn
    // negative in the cast.
    const int64_t t = test_seed ? static_cast<int64_t>(*test_seed % static_cast<uint64_t>(CONTENT_SEED_MOD))
                                : eng::Clock::monotonic_usec() + eng::Clock::unix_time_msec();
    int64_t seed = t % CONTENT_SEED_MOD;
    // The C++ remainder takes the sign of its left side, so a negative clock sum has to be shifted
    // back into range.
    if (seed < 0) {
        seed += CONTENT_SEED_MOD;
    }
    // 0 is the mark for "not made yet" in ensure_run_seed, which would replace such a seed on its
    // next call, so 0 becomes 1.
    return seed == 0 ? 1 : seed;
}

void RunState::apply_starting_pegs(const StartingPegRoll& roll_common_peg) {
    // Tested before the stream is made, so a skipped call leaves the "starting_pegs" counter where
    // it was.
    if (skip_default_pegs || !peg_layout.empty() || !item_pool.empty()) {
        return;
    }
    // One stream for all five pegs, so the set depends on the run seed alone.
    eng::Rng stream = make_content_rng(STARTING_PEGS_KEY);
    for (const int64_t slot : STARTING_PEG_SLOTS) {
        std::shared_ptr<Item> peg = _roll_starting_peg(stream, roll_common_peg);
        // A failed roll leaves only this slot empty; the later slots still get their try.
        if (!peg) {
            continue;
        }
        register_permanent_item_seen(peg.get());
        // The layout entry holds just the instance id, and the pool entry is what keeps the peg
        // alive, so the two are added together.
        item_pool.push_back(peg);
        peg_layout.push_back(PegPlacement{peg->id(), slot});
    }
}

std::shared_ptr<Item> RunState::_roll_starting_peg(eng::Rng& stream,
                                                   const StartingPegRoll& roll_common_peg) const {
    if (!roll_common_peg) {
        eng::Log::warning(LOG_CLASS, "Starting peg pool is empty — manifest may be corrupted");
        return nullptr;
    }
    for (int attempt = 0; attempt < STARTING_PEG_ROLL_ATTEMPTS; ++attempt) {
        std::shared_ptr<Item> peg = roll_common_peg(stream);
        if (!peg) {
            eng::Log::warning(LOG_CLASS, "Starting peg pool is empty — manifest may be corrupted");
            return nullptr;
        }
        if (!is_excluded_starting_peg(peg->catalog_id)) {
            return peg;
        }
    }
    // A pool of nothing but excluded pegs would otherwise loop for ever; a board with them beats
    // an empty one.
    eng::Log::warning(LOG_CLASS, "Starting peg roll exhausted retries, accepting excluded peg");
    // The result of this last roll is passed on unchecked and may be null, which the caller skips.
    return roll_common_peg(stream);
}

// ---- slots -------------------------------------------------------------------------------------

int64_t RunState::balls_per_run() const {
    // Saturating: the bonus is unclamped and comes from rules and saves.
    int64_t sum = 0;
    if (__builtin_add_overflow(base_balls_per_run, ball_slot_bonus, &sum)) {
        // A sum overflows only when both parts have the same sign, so the sign of the bonus tells
        // which end was passed. A base of 4 with the largest int64 bonus saturates at the maximum,
        // and the clamp below then gives 10.
        sum = ball_slot_bonus > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return std::clamp<int64_t>(sum, 0, MAX_BALLS_PER_RUN);
}

void RunState::set_balls_per_run(int64_t slots) {
    base_balls_per_run = std::clamp<int64_t>(slots, 0, MAX_BALLS_PER_RUN);
    ball_slot_bonus = 0;
}

void RunState::add_ball_slot_bonus(int64_t delta) {
    ball_slot_bonus += delta;
    // With 4 slots and 4 equipped balls, a delta of -1 leaves 3 ids; a later +1 brings the slot
    // back but not the ball that was cut.
    trim_equipped_balls_to_slot_limit();
}

void RunState::set_ball_slot_state(int64_t base_slots, int64_t bonus_slots) {
    base_balls_per_run = std::clamp<int64_t>(base_slots, 0, MAX_BALLS_PER_RUN);
    ball_slot_bonus = bonus_slots;
}

void RunState::trim_equipped_balls_to_slot_limit() {
    // balls_per_run is never below 0, so the cast cannot wrap into a huge limit.
    const size_t limit = static_cast<size_t>(balls_per_run());
    if (equipped_ball_ids.size() > limit) {
        equipped_ball_ids.resize(limit);
    }
}

// ---- counters and stores -----------------------------------------------------------------------

void RunState::register_permanent_item_seen(const Item* item) {
    if (item == nullptr) {
        return;
    }
    add_count(seen_permanent_item_counts, item->catalog_id, 1);
}

void RunState::register_once_offer_item_seen(std::string_view catalog_id) {
    add_count(seen_once_offer_item_counts, catalog_id, 1);
}

int64_t RunState::permanent_item_seen_count(std::string_view catalog_id) const {
    return count_in(seen_permanent_item_counts, catalog_id);
}

int64_t RunState::once_offer_item_seen_count(std::string_view catalog_id) const {
    return count_in(seen_once_offer_item_counts, catalog_id);
}

// The reference is to the store held now. restore_runtime puts a new store in its place, so
// callers should ask again after a restore instead of keeping the reference; the same goes for the
// two accessors below.
StatModifierRegistry& RunState::ensure_stat_modifier_registry() {
    if (!stat_modifier_registry) {
        stat_modifier_registry = std::make_shared<StatModifierRegistry>();
    }
    return *stat_modifier_registry;
}

RuleValueStore& RunState::ensure_rule_value_store() {
    if (!rule_value_store) {
        rule_value_store = std::make_shared<RuleValueStore>();
    }
    return *rule_value_store;
}

GameplayStateStore& RunState::ensure_gameplay_state_store() {
    if (!gameplay_state_store) {
        gameplay_state_store = std::make_shared<GameplayStateStore>();
    }
    return *gameplay_state_store;
}

// ---- content streams ---------------------------------------------------------------------------

int64_t RunState::ensure_run_seed() {
    if (run_seed == 0) {
        run_seed = _generate_run_seed();
    }
    return run_seed;
}

eng::Rng RunState::make_content_rng(std::string_view key) {
    // The index counts from 0: the first stream of a key uses 0 and leaves the counter at 1.
    const int64_t use_index = count_in(content_roll_counters, key);
    // Counted before the stream is used, so a caller that draws nothing still moves the key on
    // exactly as the first attempt at this round did.
    content_roll_counters.set(eng::Variant(key), use_index + 1);
    // Other keys take no part in this seed, so making more streams for one key does not shift the
    // streams of another.
    const int64_t seed = ContentRng::derive_seed(ensure_run_seed(), key, use_index);
    return eng::Rng(static_cast<uint64_t>(seed));
}

int64_t RunState::content_roll_count(std::string_view key) const {
    return count_in(content_roll_counters, key);
}

// ---- luck --------------------------------------------------------------------------------------

double RunState::luck_chance_offset(double value_luck) {
    // NaN luck counts as no luck, and tanh(0) makes the offset 0.
    if (std::isnan(value_luck)) {
        value_luck = 0.0;
    }
    // The curve flattens toward its ends: luck 33 gives about 38.1 points and the limit of 50
    // about 45.4, so the full 50 points are not reached.
    return LUCK_CHANCE_POINTS * std::tanh(eng::clamp(value_luck, LUCK_MIN, LUCK_MAX) / LUCK_CHANCE_SCALE);
}

double RunState::adjusted_chance(double base_chance, LuckDirection direction, double value_luck) {
    // Directions other than the two chance ones keep the base as it is. At luck 33 a base of 30
    // becomes about 68.1 for GOOD_CHANCE, and for BAD_CHANCE about -8.1, which the clamp turns
    // into 0.
    double chance = base_chance;
    if (direction == LuckDirection::GOOD_CHANCE) {
        chance += luck_chance_offset(value_luck);
    } else if (direction == LuckDirection::BAD_CHANCE) {
        chance -= luck_chance_offset(value_luck);
    }
    // The luck offset is never NaN, so this catches a NaN base, which then counts as no chance at
    // all.
    if (std::isnan(chance)) {
        return 0.0;
    }
    return eng::clamp(chance, 0.0, 100.0);
}

bool RunState::roll_chance_with_luck(double base_chance, LuckDirection direction, double value_luck) {
    // The comparison is strict, so a chance of 0 fails even on a draw of 0. The draw is taken
    // whatever the chance is, so each call moves the global generator on.
    return eng::Rng::global().randf() * 100.0 < adjusted_chance(base_chance, direction, value_luck);
}

double RunState::bias_unit(double unit, double value_luck) {
    if (std::isnan(value_luck)) {
        return unit;
    }
    const double c = eng::clamp(value_luck, LUCK_MIN, LUCK_MAX);
    // Dividing by LUCK_MAX serves both signs because the limits are symmetric. A unit of 0.5 at
    // luck 25 goes half of the way to 0.75 and gives 0.625; at luck -25 it goes half of the way to
    // 0.25 and gives 0.375. Units of 0 and 1 stay put.
    const double strength = std::fabs(c) / LUCK_MAX;
    if (c > 0.0) {
        const double rest = 1.0 - unit;
        return eng::lerp(unit, 1.0 - rest * rest, strength);
    }
    if (c < 0.0) {
        return eng::lerp(unit, unit * unit, strength);
    }
    return unit;
}

double RunState::roll_unit(LuckDirection direction, double value_luck) {
    const double u = eng::Rng::global().randf();
    if (direction == LuckDirection::HIGH_ROLL_GOOD) {
        return bias_unit(u, value_luck);
    }
    if (direction == LuckDirection::LOW_ROLL_GOOD) {
        // The same curve with the sign of luck turned: luck 25 bends a draw of 0.5 down to 0.375.
        return bias_unit(u, -value_luck);
    }
    // NEUTRAL and the two percent-chance directions get the plain draw.
    return u;
}

int64_t RunState::index_from_unit(double unit, int64_t count) {
    if (count <= 0) {
        return 0;
    }
    const double scaled = std::floor(unit * static_cast<double>(count));
    // Compared as reals: a unit of exactly 1 (reachable after the bias) must give the last index,
    // and a real at or past the count must not be converted to an integer at all.
    if (!(scaled < static_cast<double>(count - 1))) {
        // The negated test also sends a NaN unit here. With a count of 4, units from 0.75 up give
        // 3, while 0.5 goes on to the line below and gives 2.
        return count - 1;
    }
    return scaled > 0.0 ? static_cast<int64_t>(scaled) : 0;
}

int64_t RunState::int_from_unit(double unit, int64_t min_value, int64_t max_value) {
    if (max_value <= min_value) {
        return min_value;
    }
    // The span in unsigned arithmetic: max - min + 1 overflows int64 for the widest ranges.
    const uint64_t span = static_cast<uint64_t>(max_value) - static_cast<uint64_t>(min_value);
    // The 1 is added as a real, since a span covering all of int64 would wrap to 0 in unsigned
    // arithmetic.
    const double scaled = std::floor(unit * (static_cast<double>(span) + 1.0));
    // Starts at the largest offset, so a unit of 1 or NaN ends at max_value. For 3 to 6 the span
    // is 3, and a unit of 0.5 gives floor(2.0), offset 2 and result 5.
    uint64_t offset = span;
    if (scaled < static_cast<double>(span)) {
        offset = scaled > 0.0 ? static_cast<uint64_t>(scaled) : 0;
    }
    // With a negative minimum the unsigned sum wraps round, and the cast back gives the right
    // signed value: -3 with offset 5 becomes 2.
    return static_cast<int64_t>(static_cast<uint64_t>(min_value) + offset);
}

int64_t RunState::roll_int_with_luck(int64_t min_value, int64_t max_value, LuckDirection direction,
                                     double value_luck) {
    // Only an empty range skips the draw. With both ends equal the answer is fixed, yet the
    // generator still moves on by one draw.
    if (max_value < min_value) {
        return min_value;
    }
    return int_from_unit(roll_unit(direction, value_luck), min_value, max_value);
}

int64_t RunState::roll_index_with_luck(int64_t count, LuckDirection direction, double value_luck) {
    if (count <= 0) {
        return 0;
    }
    return index_from_unit(roll_unit(direction, value_luck), count);
}

// ---- snapshot ----------------------------------------------------------------------------------

std::unique_ptr<RunState> RunState::clone_runtime() {
    // This write to the live record is why the method is not const. The other two stores may stay
    // null here, while the copy gets empty ones.
    ensure_stat_modifier_registry();
    auto copy = std::make_unique<RunState>();
    // No trim in this direction, so the snapshot keeps the equipped ids just as the live record
    // has them.
    copy->_copy_from(*this, false);
    return copy;
}

void RunState::restore_runtime(const RunState& snapshot) {
    // Copying a record onto itself would only swap its live items and stores for clones.
    if (&snapshot == this) {
        return;
    }
    _copy_from(snapshot, true);
}

void RunState::_copy_from(const RunState& source, bool trim_to_slots) {
    std::vector<std::shared_ptr<Item>> items;
    items.reserve(source.item_pool.size());
    for (const std::shared_ptr<Item>& item : source.item_pool) {
        // Null entries, and items whose clone comes back null, are left out, so the copied pool
        // can be shorter than the source's.
        if (!item) {
            continue;
        }
        std::shared_ptr<Item> copy = item->clone_runtime_item();
        if (!copy) {
            continue;
        }
        // A relic left pointing at the source would work on the wrong record, and could outlive it
        // when a snapshot is dropped.
        if (auto* relic = dynamic_cast<RelicItem*>(copy.get())) {
            relic->run_state = this;
        }
        items.push_back(std::move(copy));
    }
    item_pool = std::move(items);
    // These lists name items by instance id and hold no pointers, so plain copies do not lead back
    // to the source's items.
    equipped_ball_ids = source.equipped_ball_ids;
    equipped_relic_ids = source.equipped_relic_ids;
    peg_layout = source.peg_layout;

    // The slot numbers must be in place before the trim, which reads them through balls_per_run.
    set_ball_slot_state(source.base_balls_per_run, source.ball_slot_bonus);
    if (trim_to_slots) {
        trim_equipped_balls_to_slot_limit();
    }

    relic_slots = source.relic_slots;
    total_peg_slots = source.total_peg_slots;
    current_level = source.current_level;
    level_round = source.level_round;
    score = source.score;
    wallet_cash = source.wallet_cash;
    luck = source.luck;
    // Deep copies keep later counts in one record from showing up in the other.
    seen_permanent_item_counts = source.seen_permanent_item_counts.deep_copy();
    seen_once_offer_item_counts = source.seen_once_offer_item_counts.deep_copy();
    // The seed and the stream counters belong together: with both restored, a retried round gets
    // the same content streams as the first attempt.
    run_seed = source.run_seed;
    content_roll_counters = source.content_roll_counters.deep_copy();
    // A store the source lacks becomes an empty one, so after the copy none of the three stores is
    // null in this record.
    stat_modifier_registry = source.stat_modifier_registry
                                 ? source.stat_modifier_registry->duplicate_with_modifiers()
                                 : std::make_shared<StatModifierRegistry>();
    rule_value_store = source.rule_value_store ? source.rule_value_store->duplicate_runtime()
                                               : std::make_shared<RuleValueStore>();
    gameplay_state_store = source.gameplay_state_store ? source.gameplay_state_store->duplicate_runtime()
                                                       : std::make_shared<GameplayStateStore>();
    round_cash_earned = source.round_cash_earned;
    cash_cap_bonus = source.cash_cap_bonus;
    bumps_this_round = source.bumps_this_round;
    bumps_highest_this_run = source.bumps_highest_this_run;
    gem_level_gain_total = source.gem_level_gain_total;
    skip_default_pegs = source.skip_default_pegs;
    // A copy, never the live deck: a retried round must not see the failed attempt's draws.
    bucket_deck =
        source.bucket_deck ? source.bucket_deck->duplicate_runtime() : std::make_shared<BucketDeck>();
}

}  // namespace game
