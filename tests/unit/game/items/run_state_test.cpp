/*
 * Checks the record of a run from its creation to the retry of a round: defaults, ball slots, seen
 * counters, content random streams, starting pegs and snapshots. The run seed and a counter per
 * key together decide each content stream, and the starting pegs and the retried rewards both rest
 * on that. The snapshot tests share three helpers, which build a run with known contents, change
 * it, and check that a run still looks as built. These helpers rely on the same pool order of
 * ball, relic and peg, so a change to one of them has to be carried into the others.
 */
#include "game/items/run_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "game/items/ball_item.h"
#include "game/items/gameplay_state_store.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "tests/support/log_capture.h"

namespace {

using game::RunState;

// Takes the generator by value, so reading the draws does not advance the caller's own. Two
// streams count as equal here when their first `count` draws agree.
std::vector<uint32_t> first_draws(eng::Rng rng, int count = 4) {
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(rng.next_u32());
    }
    return draws;
}

std::shared_ptr<game::PegItem> make_peg(const std::string& catalog_id) {
    auto peg = std::make_shared<game::PegItem>();
    peg->display_name = "Test Peg";
    peg->catalog_id = catalog_id;
    return peg;
}

// Every ball made here has the same catalogue id, so the seen counters would count them as one
// kind; tests that need to tell balls apart use id().
std::shared_ptr<game::BallItem> make_ball(const std::string& name) {
    auto ball = std::make_shared<game::BallItem>();
    ball->display_name = name;
    ball->catalog_id = "ball.test";
    return ball;
}

// ---- fields and slots --------------------------------------------------------------------------

TEST(RunState, NewRunHasASeedAndEveryOtherFieldAtItsDefault) {
    const std::unique_ptr<RunState> run = RunState::generate_new_run();
    // Zero is kept out of the range because a run_seed of 0 stands for a seed that has not been
    // made yet.
    EXPECT_GE(run->run_seed, 1);
    EXPECT_LT(run->run_seed, RunState::CONTENT_SEED_MOD);
    EXPECT_TRUE(run->item_pool.empty());
    EXPECT_TRUE(run->equipped_ball_ids.empty());
    EXPECT_TRUE(run->equipped_relic_ids.empty());
    EXPECT_TRUE(run->peg_layout.empty());
    EXPECT_EQ(run->base_balls_per_run, 4);
    EXPECT_EQ(run->ball_slot_bonus, 0);
    EXPECT_EQ(run->balls_per_run(), 4);
    EXPECT_EQ(run->relic_slots, 6);
    EXPECT_EQ(run->total_peg_slots, 27);
    EXPECT_EQ(run->current_level, 1);
    EXPECT_EQ(run->level_round, 1);
    EXPECT_EQ(run->score, 0.0);
    EXPECT_EQ(run->wallet_cash, 0.0);
    EXPECT_EQ(run->luck, 0.0);
    EXPECT_TRUE(run->seen_permanent_item_counts.empty());
    EXPECT_TRUE(run->seen_once_offer_item_counts.empty());
    EXPECT_TRUE(run->content_roll_counters.empty());
    EXPECT_EQ(run->stat_modifier_registry, nullptr);
    EXPECT_EQ(run->rule_value_store, nullptr);
    EXPECT_EQ(run->gameplay_state_store, nullptr);
    EXPECT_EQ(run->round_cash_earned, 0.0);
    EXPECT_EQ(run->cash_cap_bonus, 0.0);
    EXPECT_EQ(run->bumps_this_round, 0);
    EXPECT_EQ(run->bumps_highest_this_run, 0);
    EXPECT_EQ(run->gem_level_gain_total, 0);
    EXPECT_FALSE(run->skip_default_pegs);
}

TEST(RunState, BallSlotsClampTheSumButNotTheBonus) {
    struct Case {
        int64_t base;
        int64_t bonus;
        int64_t slots;
    };
    // The sum is held to 0..10: 8 + 5 = 13 gives 10, and 4 - 6 = -2 gives 0. With the largest
    // bonus a plain 64-bit addition would overflow, which is undefined for signed integers, so the
    // limit has to be applied without it. The last case shows the order: 50 - 45 = 5, whereas
    // limiting the base to 10 first would end at 0.
    const Case cases[] = {{8, 5, 10},
                          {4, -6, 0},
                          {4, 2, 6},
                          {0, 0, 0},
                          {10, std::numeric_limits<int64_t>::max(), 10},
                          {10, std::numeric_limits<int64_t>::min(), 0},
                          {50, -45, 5}};  // a base set past the limit by hand still sums first
    for (const Case& c : cases) {
        RunState run;
        run.base_balls_per_run = c.base;
        run.ball_slot_bonus = c.bonus;
        EXPECT_EQ(run.balls_per_run(), c.slots) << c.base << " + " << c.bonus;
        EXPECT_EQ(run.ball_slot_bonus, c.bonus);
    }

    RunState run;
    run.ball_slot_bonus = 3;
    // Setting the count directly replaces both parts: the base is limited to 10 and the earlier
    // bonus of 3 is dropped, not added on top.
    run.set_balls_per_run(12);
    EXPECT_EQ(run.base_balls_per_run, 10);
    EXPECT_EQ(run.ball_slot_bonus, 0);
    run.set_balls_per_run(-2);
    EXPECT_EQ(run.base_balls_per_run, 0);

    // Here the bonus is stored as given and only the base is limited, so the slots are 10 - 3 = 7
    // and not 15 - 3 = 12 cut to 10.
    run.set_ball_slot_state(15, -3);
    EXPECT_EQ(run.base_balls_per_run, 10);
    EXPECT_EQ(run.ball_slot_bonus, -3);
    EXPECT_EQ(run.balls_per_run(), 7);
}

TEST(RunState, LosingASlotUnequipsTheLastBallButKeepsItOwned) {
    RunState run;
    for (const char* name : {"A", "B", "C", "D"}) {
        auto ball = make_ball(name);
        run.item_pool.push_back(ball);
        run.equipped_ball_ids.push_back(ball->id());
    }
    // Kept as the reference order, because the checks below need to show that balls leave from the
    // end of the list.
    const std::vector<std::string> all = run.equipped_ball_ids;

    run.set_ball_slot_state(2, 0);  // never trims by itself
    EXPECT_EQ(run.equipped_ball_ids.size(), 4u);
    run.set_ball_slot_state(4, 0);

    // Unlike set_ball_slot_state, this call trims. Four slots become three, so the last id goes
    // from the equipped list while all four balls stay in item_pool.
    run.add_ball_slot_bonus(-1);
    EXPECT_EQ(run.equipped_ball_ids, std::vector<std::string>(all.begin(), all.begin() + 3));
    EXPECT_EQ(run.item_pool.size(), 4u);

    run.add_ball_slot_bonus(+2);  // regaining slots equips nothing back
    EXPECT_EQ(run.equipped_ball_ids.size(), 3u);

    // The bonus is now -1 + 2 - 20 = -19, far below what the base of 4 can cover. The slots stop
    // at 0 and the whole equipped list is emptied.
    run.add_ball_slot_bonus(-20);
    EXPECT_TRUE(run.equipped_ball_ids.empty());
}

TEST(RunState, SeenCountersCountPerCatalogueIdInFirstSeenOrder) {
    RunState run;
    const auto ball = make_ball("A");
    const auto peg = make_peg("peg.test");
    run.register_permanent_item_seen(peg.get());
    run.register_permanent_item_seen(ball.get());
    run.register_permanent_item_seen(peg.get());
    // A null item is ignored: the map still ends with the two entries made by the peg and the
    // ball.
    run.register_permanent_item_seen(nullptr);
    run.register_once_offer_item_seen("relic.once");
    run.register_once_offer_item_seen("relic.once");

    EXPECT_EQ(run.permanent_item_seen_count("peg.test"), 2);
    EXPECT_EQ(run.permanent_item_seen_count("ball.test"), 1);
    EXPECT_EQ(run.permanent_item_seen_count("relic.none"), 0);
    EXPECT_EQ(run.once_offer_item_seen_count("relic.once"), 2);
    ASSERT_EQ(run.seen_permanent_item_counts.size(), 2u);
    // The peg was registered first and again last, yet keeps the first place, so a repeat updates
    // its entry instead of adding it anew.
    EXPECT_EQ(run.seen_permanent_item_counts.entry_at(0).key().str(), "peg.test");
    EXPECT_TRUE(run.seen_permanent_item_counts.entry_at(0).value().is_int());
}

TEST(RunState, StoresAreMadeOnceOnFirstUse) {
    RunState run;
    game::StatModifierRegistry& registry = run.ensure_stat_modifier_registry();
    game::RuleValueStore& values = run.ensure_rule_value_store();
    game::GameplayStateStore& states = run.ensure_gameplay_state_store();
    // The addresses are compared, not the contents: callers may hold on to these references, and a
    // second call that made a new store would leave them dangling.
    EXPECT_EQ(&run.ensure_stat_modifier_registry(), &registry);
    EXPECT_EQ(&run.ensure_rule_value_store(), &values);
    EXPECT_EQ(&run.ensure_gameplay_state_store(), &states);
    EXPECT_EQ(run.stat_modifier_registry.get(), &registry);
}

// ---- content streams ---------------------------------------------------------------------------

TEST(RunStateContentRng, FirstStreamOfAKeyUsesItsDerivedSeed) {
    RunState run;
    run.run_seed = 12345;
    // derive(12345, "start_balls", 0) = 230361003 and the second stream 230361004.
    EXPECT_EQ(first_draws(run.make_content_rng("start_balls")), first_draws(eng::Rng(230361003)));
    // The same key gives a new stream on each call because the call itself moves the counter on:
    // count 0 gives the first seed and count 1 the second.
    EXPECT_EQ(first_draws(run.make_content_rng("start_balls")), first_draws(eng::Rng(230361004)));
    EXPECT_EQ(run.content_roll_count("start_balls"), 2);
    // Asking for the count of an unused key gives 0, the same number its first stream is derived
    // with.
    EXPECT_EQ(run.content_roll_count("never_used"), 0);
    EXPECT_EQ(run.run_seed, 12345);  // a loaded seed is used unchanged
}

TEST(RunStateContentRng, StreamsOfOneKeyDifferAndARestoredRecordRepeatsThem) {
    RunState run;
    run.run_seed = 987654;
    run.make_content_rng("x");  // counted even though nothing is drawn from it
    EXPECT_EQ(run.content_roll_count("x"), 1);

    RunState saved;  // what a save keeps: the seed and the counters
    saved.run_seed = run.run_seed;
    // The counters have to be copied as a value. `run` goes on making streams below, and if the
    // two records shared their counters, `saved` would no longer start at the second "x" stream.
    saved.content_roll_counters = run.content_roll_counters;

    // The calls are kept in separate statements because their order matters: each one moves the
    // counter of its key. The "y" stream in between must not disturb the numbering of "x", as the
    // third "x" is compared as well.
    const auto second_x = first_draws(run.make_content_rng("x"));
    const auto first_y = first_draws(run.make_content_rng("y"));
    const auto third_x = first_draws(run.make_content_rng("x"));
    EXPECT_NE(second_x, third_x);
    EXPECT_NE(second_x, first_y);

    EXPECT_EQ(first_draws(saved.make_content_rng("x")), second_x);
    EXPECT_EQ(first_draws(saved.make_content_rng("y")), first_y);
    EXPECT_EQ(first_draws(saved.make_content_rng("x")), third_x);
}

TEST(RunStateContentRng, AMissingSeedIsMadeAtTheFirstStreamAndKept) {
    RunState run;
    // A default run has no seed. The first stream makes one and stores it; if it were not stored,
    // every later stream would come from a different seed and a saved run could not repeat its
    // content.
    ASSERT_EQ(run.run_seed, 0);
    run.make_content_rng("x");
    const int64_t seed = run.run_seed;
    EXPECT_GE(seed, 1);
    EXPECT_LT(seed, RunState::CONTENT_SEED_MOD);
    run.make_content_rng("x");
    EXPECT_EQ(run.run_seed, seed);
    EXPECT_EQ(run.ensure_run_seed(), seed);
}

// ---- starting pegs -----------------------------------------------------------------------------

/// Hands out pegs of the given catalogue ids in turn and counts its calls.
struct PegSequence {
    std::vector<std::string> ids;
    int calls = 0;
    // The returned function keeps a pointer to this object, so the PegSequence must stay alive and
    // in place while the function is in use. In return the test can read `calls` afterwards.
    RunState::StartingPegRoll roll() {
        return [this](eng::Rng&) -> std::shared_ptr<game::Item> {
            // Returning here also avoids a remainder by zero below. An empty sequence leaves
            // `calls` untouched.
            if (ids.empty()) {
                return nullptr;
            }
            return make_peg(ids[static_cast<size_t>(calls++) % ids.size()]);
        };
    }
};

TEST(RunStateStartingPegs, FivePegsOnTheFixedSlotsSkippingExcludedOnes) {
    RunState run;
    run.run_seed = 5;
    // The rolls run a, ban, b, a, ban, b, a. Both bans are rolled again for the same slot, so the
    // five accepted pegs are a, b, a, b, a after seven calls.
    PegSequence pegs{{"peg.a", "peg.ban", "peg.b"}};
    run.apply_starting_pegs(pegs.roll());

    ASSERT_EQ(run.item_pool.size(), 5u);
    ASSERT_EQ(run.peg_layout.size(), 5u);
    const std::vector<std::string> expected_ids = {"peg.a", "peg.b", "peg.a", "peg.b", "peg.a"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(run.item_pool[i]->catalog_id, expected_ids[i]);
        EXPECT_EQ(run.peg_layout[i].item_id, run.item_pool[i]->id());
        EXPECT_EQ(run.peg_layout[i].position, RunState::STARTING_PEG_SLOTS[i]);
    }
    EXPECT_EQ(pegs.calls, 7);
    EXPECT_EQ(run.permanent_item_seen_count("peg.a"), 3);
    // A rejected peg is not recorded as seen; only the ones placed are, hence three for "peg.a".
    EXPECT_EQ(run.permanent_item_seen_count("peg.ban"), 0);
    EXPECT_EQ(run.content_roll_count("starting_pegs"), 1);  // one stream for all five
}

TEST(RunStateStartingPegs, PegsDependOnTheRunSeedAlone) {
    // Draws from the stream it is handed and from nothing else. A roll function that used the
    // global generator would make the pegs depend on more than the run seed.
    const auto roll_from_stream = [](eng::Rng& stream) -> std::shared_ptr<game::Item> {
        static const char* const IDS[] = {"peg.a", "peg.b", "peg.c", "peg.d", "peg.e", "peg.f"};
        // Both ends of the range are needed: 0 and 5 are the first and last index of the six ids.
        return make_peg(IDS[stream.randi_range(0, 5)]);
    };
    const auto catalogue_ids = [&](int64_t seed) {
        RunState run;
        run.run_seed = seed;
        run.apply_starting_pegs(roll_from_stream);
        std::vector<std::string> ids;
        for (const auto& item : run.item_pool) {
            ids.push_back(item->catalog_id);
        }
        return ids;
    };
    EXPECT_EQ(catalogue_ids(424242), catalogue_ids(424242));
    // Guards the comparison above, which two empty lists would pass as well.
    EXPECT_EQ(catalogue_ids(424242).size(), 5u);
}

TEST(RunStateStartingPegs, OnlyExcludedPegsAreAcceptedAfterTheRetries) {
    test::ScopedLogCapture log;
    RunState run;
    PegSequence pegs{{"peg.ban"}};
    run.apply_starting_pegs(pegs.roll());
    EXPECT_EQ(run.item_pool.size(), 5u);
    // Each slot takes one first roll and then up to STARTING_PEG_ROLL_ATTEMPTS more. Since every
    // one is excluded, all of them are used up before the last peg is accepted, and the slot is
    // filled rather than left empty.
    EXPECT_EQ(pegs.calls, 5 * (RunState::STARTING_PEG_ROLL_ATTEMPTS + 1));
    EXPECT_TRUE(log.contains("RunState: Starting peg roll exhausted retries, accepting excluded peg"));
}

TEST(RunStateStartingPegs, AnEmptyPoolLeavesTheSlotsEmpty) {
    test::ScopedLogCapture log;
    RunState run;
    PegSequence pegs;
    run.apply_starting_pegs(pegs.roll());
    // Covers a missing roll function as well as one that returns null. The first call placed
    // nothing, so the run still counts as new when this one arrives.
    run.apply_starting_pegs(nullptr);
    EXPECT_TRUE(run.item_pool.empty());
    EXPECT_TRUE(run.peg_layout.empty());
    EXPECT_TRUE(log.contains("RunState: Starting peg pool is empty — manifest may be corrupted"));
}

TEST(RunStateStartingPegs, PlacesNothingOnARunThatAlreadyHasContent) {
    // One sequence serves all three runs, so its call count of 0 at the end shows that none of
    // them even rolled a peg.
    PegSequence pegs{{"peg.a"}};
    RunState with_items;
    with_items.item_pool.push_back(make_ball("A"));
    with_items.apply_starting_pegs(pegs.roll());
    EXPECT_EQ(with_items.item_pool.size(), 1u);

    RunState with_layout;
    // The layout entry names no item in the pool, and the pool is empty; a filled layout alone is
    // enough to stop the starting pegs.
    with_layout.peg_layout.push_back({"someone", 3});
    with_layout.apply_starting_pegs(pegs.roll());
    EXPECT_TRUE(with_layout.item_pool.empty());

    RunState restored;
    restored.skip_default_pegs = true;
    restored.apply_starting_pegs(pegs.roll());
    EXPECT_TRUE(restored.item_pool.empty());
    EXPECT_EQ(pegs.calls, 0);
    // The check for existing content comes before the stream is made. Otherwise a skipped call
    // would use up the first "starting_pegs" stream and shift the later ones.
    EXPECT_EQ(restored.content_roll_count("starting_pegs"), 0);
}

// ---- snapshot ----------------------------------------------------------------------------------

/// A run with one of everything the snapshot must copy deeply.
std::unique_ptr<RunState> make_full_run() {
    // The relic below stores the address of this run. Returning the unique_ptr moves only the
    // pointer and not the object, so that address stays valid for the caller.
    auto run = std::make_unique<RunState>();
    auto ball = make_ball("Snapshot Ball");
    ball->add_stat_flat("damage", 2.0, "ball_bonus");
    ball->ensure_state_slot(0).set("hits", 1);
    auto relic = std::make_shared<game::RelicItem>();
    relic->display_name = "Snapshot Relic";
    relic->run_state = run.get();
    auto peg = make_peg("peg.test");
    // The order matters: the helpers and tests below reach the ball, relic and peg by the indices
    // 0, 1 and 2.
    run->item_pool = {ball, relic, peg};
    run->equipped_ball_ids = {ball->id()};
    run->equipped_relic_ids = {relic->id()};
    run->peg_layout = {{peg->id(), 6}};
    run->set_ball_slot_state(4, 1);
    run->current_level = 3;
    run->level_round = 4;
    run->score = 1234.5;
    run->wallet_cash = 17.0;
    run->luck = 12.0;
    run->run_seed = 777;
    // The stream is thrown away; the call is made for its counter, which is now 1, so the next
    // stream for this key is the second one.
    run->make_content_rng("reward:L3:R4");
    run->register_permanent_item_seen(peg.get());
    run->register_once_offer_item_seen("relic.once");
    run->ensure_stat_modifier_registry().increment_global_modifier("global_bonus", "damage", "flat_add", 3.0);
    run->ensure_rule_value_store().add_modifier("value_bonus", nullptr, nullptr, "chance", "flat_add", 5.0);
    run->ensure_gameplay_state_store().ensure_state("counter").set("n", 1);
    run->round_cash_earned = 4.0;
    run->cash_cap_bonus = 2.0;
    run->bumps_this_round = 9;
    run->bumps_highest_this_run = 11;
    run->gem_level_gain_total = 3;
    return run;
}

/// Changes every deep part of `run` so that a shared part would show in the other record.
void scribble_over(RunState& run) {
    // Needs a run shaped like make_full_run's: it uses fixed indices and follows the store and
    // modifier pointers without checking them. Writing through the existing objects, instead of
    // replacing them, is what would expose a pointer shared with the other record.
    run.item_pool[0]->add_stat_flat("damage", 100.0, "ball_bonus");
    run.item_pool[0]->ensure_state_slot(0).set("hits", 99);
    run.item_pool[0]->display_name = "Changed";
    run.equipped_ball_ids.clear();
    run.peg_layout[0].position = 20;
    run.register_permanent_item_seen(run.item_pool[2].get());
    // Moves the counter from 1 to 2, so shared counters would show up too.
    run.make_content_rng("reward:L3:R4");
    run.stat_modifier_registry->get_global_modifier("global_bonus")->set_value(50.0);
    run.rule_value_store->get_modifier("value_bonus")->value = 50.0;
    run.gameplay_state_store->ensure_state("counter").set("n", 50);
    run.score = 1.0;
}

// Checks the values that scribble_over changes, against the numbers set in make_full_run. The
// ASSERT on the pool size protects the indexing in here, but on failure it returns from this
// helper only, and the calling test runs on.
void expect_like_full_run(const RunState& run, const std::string& ball_id) {
    ASSERT_EQ(run.item_pool.size(), 3u);
    EXPECT_EQ(run.item_pool[0]->id(), ball_id);
    EXPECT_EQ(run.item_pool[0]->display_name, "Snapshot Ball");
    EXPECT_EQ(run.item_pool[0]->ensure_state_slot(0).get("hits").as_int(), 1);
    // Compares with a fresh ball plus the flat 2.0, so the test does not depend on what the
    // default damage is.
    EXPECT_DOUBLE_EQ(run.item_pool[0]->get_stat_value("damage"),
                     game::BallItem().get_stat_value("damage") + 2.0);
    EXPECT_EQ(run.equipped_ball_ids, std::vector<std::string>{ball_id});
    EXPECT_EQ(run.peg_layout[0].position, 6);
    EXPECT_EQ(run.permanent_item_seen_count("peg.test"), 1);
    EXPECT_EQ(run.content_roll_count("reward:L3:R4"), 1);
    EXPECT_EQ(run.stat_modifier_registry->get_global_modifier("global_bonus")->value, 3.0);
    EXPECT_EQ(run.rule_value_store->get_modifier("value_bonus")->value, 5.0);
    EXPECT_EQ(run.gameplay_state_store->get_state("counter").get("n").as_int(), 1);
    EXPECT_EQ(run.score, 1234.5);
}

TEST(RunStateSnapshot, CloneCopiesEveryFieldAndSharesNothing) {
    const std::unique_ptr<RunState> live = make_full_run();
    // Item ids survive the copy. They have to, because equipped_ball_ids, equipped_relic_ids and
    // peg_layout refer to items by id and would otherwise point at nothing in the copied pool.
    const std::string ball_id = live->item_pool[0]->id();
    const std::unique_ptr<RunState> snapshot = live->clone_runtime();

    expect_like_full_run(*snapshot, ball_id);
    EXPECT_EQ(snapshot->equipped_relic_ids, live->equipped_relic_ids);
    EXPECT_EQ(snapshot->base_balls_per_run, 4);
    EXPECT_EQ(snapshot->ball_slot_bonus, 1);
    EXPECT_EQ(snapshot->current_level, 3);
    EXPECT_EQ(snapshot->level_round, 4);
    EXPECT_EQ(snapshot->wallet_cash, 17.0);
    EXPECT_EQ(snapshot->luck, 12.0);
    EXPECT_EQ(snapshot->run_seed, 777);
    EXPECT_EQ(snapshot->once_offer_item_seen_count("relic.once"), 1);
    EXPECT_EQ(snapshot->round_cash_earned, 4.0);
    EXPECT_EQ(snapshot->cash_cap_bonus, 2.0);
    EXPECT_EQ(snapshot->bumps_this_round, 9);
    EXPECT_EQ(snapshot->bumps_highest_this_run, 11);
    EXPECT_EQ(snapshot->gem_level_gain_total, 3);

    // The copied relic belongs to the copy; the live one still to the live record.
    auto* copied_relic = dynamic_cast<game::RelicItem*>(snapshot->item_pool[1].get());
    ASSERT_NE(copied_relic, nullptr);
    EXPECT_EQ(copied_relic->run_state, snapshot.get());
    EXPECT_EQ(dynamic_cast<game::RelicItem*>(live->item_pool[1].get())->run_state, live.get());
    EXPECT_NE(snapshot->item_pool[0], live->item_pool[0]);

    // The first check showed that the values were copied; repeating it after this change shows
    // that none of them is shared. The live counter is now 2, so the stream check at the end
    // compares with a newly built run, whose counter is 1 like the snapshot's.
    scribble_over(*live);
    expect_like_full_run(*snapshot, ball_id);

    // The retried round rolls what the first attempt rolled.
    EXPECT_EQ(first_draws(snapshot->make_content_rng("reward:L3:R4")),
              first_draws(make_full_run()->make_content_rng("reward:L3:R4")));
}

TEST(RunStateSnapshot, CloneMakesTheLiveStatRegistryFirst) {
    RunState run;
    // Cloning changes the source too: a run without a stat registry is given one first, and the
    // snapshot then gets a registry of its own.
    const std::unique_ptr<RunState> snapshot = run.clone_runtime();
    EXPECT_NE(run.stat_modifier_registry, nullptr);
    EXPECT_NE(snapshot->stat_modifier_registry, nullptr);
    EXPECT_NE(snapshot->stat_modifier_registry, run.stat_modifier_registry);
}

TEST(RunStateSnapshot, RestoreBringsTheRoundStartBackAndLeavesTheSnapshotAlone) {
    const std::unique_ptr<RunState> live = make_full_run();
    const std::string ball_id = live->item_pool[0]->id();
    const std::unique_ptr<RunState> snapshot = live->clone_runtime();

    scribble_over(*live);
    // Restoring has to copy again instead of taking over the snapshot's objects, as the same
    // snapshot is used for a second restore below. The relics are checked because each must point
    // to the record that holds it.
    live->restore_runtime(*snapshot);
    expect_like_full_run(*live, ball_id);
    EXPECT_EQ(dynamic_cast<game::RelicItem*>(live->item_pool[1].get())->run_state, live.get());
    EXPECT_EQ(dynamic_cast<game::RelicItem*>(snapshot->item_pool[1].get())->run_state, snapshot.get());

    // Both directions stay independent after the restore.
    scribble_over(*live);
    expect_like_full_run(*snapshot, ball_id);
    live->restore_runtime(*snapshot);
    // This time the snapshot is changed and the live run checked, the reverse of the step before.
    scribble_over(*snapshot);
    expect_like_full_run(*live, ball_id);
}

TEST(RunStateSnapshot, RestoreTrimsBallsAndFillsMissingStores) {
    RunState snapshot;
    // Three equipped balls with 4 - 2 = 2 slots. The snapshot can hold this because
    // set_ball_slot_state does not trim; the restore does, and only on the live run.
    snapshot.equipped_ball_ids = {"a", "b", "c"};
    snapshot.set_ball_slot_state(4, -2);

    RunState live;
    live.ensure_rule_value_store().add_modifier("stale", nullptr, nullptr, "chance", "flat_add", 1.0);
    live.restore_runtime(snapshot);

    // The extra parentheses are needed: the preprocessor would take the comma between the braces
    // for the start of another macro argument.
    EXPECT_EQ(live.equipped_ball_ids, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(snapshot.equipped_ball_ids.size(), 3u);
    ASSERT_NE(live.stat_modifier_registry, nullptr);
    ASSERT_NE(live.rule_value_store, nullptr);
    ASSERT_NE(live.gameplay_state_store, nullptr);
    // The snapshot has no rule store, so the live one must be replaced by an empty store. Keeping
    // it would carry "stale" into the restored round.
    EXPECT_EQ(live.rule_value_store->get_modifier("stale"), nullptr);
    EXPECT_EQ(snapshot.rule_value_store, nullptr);
}

}  // namespace
