// Every shipped peg whose card promises a rule, placed on the board the game builds and shown
// doing what its card says, with the numbers of its own definition.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/actions/commands/spawn_ball_command.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "game/items/peg_item.h"
#include "game/run/items_database.h"
#include "tests/support/shipped_board.h"
#include "tests/support/shipped_peg_relic_rows.h"

namespace {

using test::BoardStep;
using test::lane_sum;
using test::ShippedBoard;
using test::ShippedItemRow;
using test::stat;
using test::tunable;
using test::tunable_int;
using test::tunable_real;

// Rows about one peg place it here, so its side neighbours are slots 12 and 14, written as SLOT -
// 1 and SLOT + 1. Slot 0 serves the rows that need a peg that is not a neighbour.
constexpr int64_t SLOT = 13;

/// A peg the row places besides its own.
struct OtherPeg {
    // Giving slot 12 or 14 here replaces the default stone at that side. A peg in another slot
    // would stand on the board in addition to both stones.
    int64_t slot;
    const char* catalog_id;
};

/// The row's peg in slot 13 between stone pegs (or the other pegs asked for), a shipped standard
/// ball launched over them.
struct PegOnBoard {
    // Rows unpack this struct with structured bindings such as `auto [peg, ball, node]`, which go
    // by position, so reordering the members would change what each name in the rows means.
    std::shared_ptr<game::PegItem> peg;
    std::shared_ptr<game::BallItem> ball;
    // A plain pointer that this struct does not own. Rows that launch the same ball again and then
    // hit or land it use the pointer returned by the new launch instead of this one.
    game::Ball* node = nullptr;
};
// Builds the whole layout first, then adds the ball, starts the round and launches. Rules that act
// at round start or at launch have therefore already run once when the row gets control. Rows that
// must inspect the round start itself place their pegs by hand instead.
PegOnBoard peg_between_stones(ShippedBoard& board, const char* catalog_id,
                              const std::vector<OtherPeg>& others = {}) {
    PegOnBoard placed;
    placed.peg = board.place_peg(catalog_id, SLOT);
    for (const int64_t slot : {SLOT - 1, SLOT + 1}) {
        // A side slot gets its stone unless the caller claimed it. With others = {{12,
        // "peg.glass_shard"}}, slot 12 is taken and left for the loop below, while slot 14 still
        // receives a stone.
        const bool taken = std::any_of(others.begin(), others.end(),
                                       [slot](const OtherPeg& other) { return other.slot == slot; });
        if (!taken) {
            board.place_peg("peg.stone", slot);
        }
    }
    for (const OtherPeg& other : others) {
        board.place_peg(other.catalog_id, other.slot);
    }
    placed.ball = board.add_ball("ball.standard");
    board.start_round();
    placed.node = board.launch(placed.ball);
    // This has to be an EXPECT: GoogleTest's ASSERT macros return without a value and cannot be
    // used in a function that returns one. A failed launch is reported here, but the row still
    // carries on with a null node.
    EXPECT_NE(placed.node, nullptr);
    return placed;
}

// Each entry holds a catalog id, the promise in words and a script that plays it on a board.
// Scripts mostly read amounts from the peg's definition through the tunable helpers, so a changed
// number moves the expectation with it. Where a script does fix a literal, its steps depend on
// that number. Ids must be unique, which the table test at the end checks.
const std::vector<ShippedItemRow> ROWS = {
    {"peg.brick", "takes two hits to break",
     [](ShippedBoard& board) {
         auto [brick, ball, node] = peg_between_stones(board, "peg.brick");
         // The script below is written for exactly two hits, so another health value stops the row
         // here instead of producing misleading failures further on.
         ASSERT_DOUBLE_EQ(brick->health, 2.0);
         board.hit(node, SLOT);
         EXPECT_EQ(board.peg(SLOT)->peg_item(), brick) << "one hit";
         // The second hit is played inside the expectation: its recorded step must hold the one
         // destroy payout, and only afterwards is the slot checked for a different occupant.
         EXPECT_EQ(board.hit(node, SLOT).of("destroy_payout").size(), 1u);
         EXPECT_NE(board.peg(SLOT)->peg_item(), brick) << "broken by the second";
     }},
    {"peg.booster", "a hit raises the ball's multiplier by the bonus for the launch",
     [](ShippedBoard& board) {
         auto [peg, ball, node] = peg_between_stones(board, "peg.booster");
         const double bonus = tunable_real(peg, "multiplier_bonus");
         // Read after the launch and before the first hit, so it is the baseline for both checks.
         // The bonus adds up linearly: the first hit gives before + bonus, the second before + 2 *
         // bonus.
         const double before = stat(board, ball, "multiplier");
         for (int hit = 1; hit <= 2; ++hit) {
             board.hit(node, SLOT);
             EXPECT_DOUBLE_EQ(stat(board, ball, "multiplier"), before + hit * bonus) << hit;
         }
         // Launching the same ball item again is what ends the bonus. The peg is not hit after
         // this launch, so the stat must be back at its baseline.
         board.launch(ball);
         EXPECT_DOUBLE_EQ(stat(board, ball, "multiplier"), before) << "the bonus lasts one launch";
     }},
    {"peg.coil", "a neighbour's hit adds hit score from the ball and plays the lightning",
     [](ShippedBoard& board) {
         auto [coil, ball, node] = peg_between_stones(board, "peg.coil");
         // The stone in slot 14 is hit, not the coil. Passing the coil as the source narrows the
         // sum to what the coil contributed, because the standard ball's own rule adds to the same
         // lane on a hit.
         const BoardStep step = board.hit(node, SLOT + 1);
         EXPECT_NEAR(lane_sum(step, "peg_hit", "hit_base_score_add", coil.get()),
                     tunable_int(coil, "hit_score_layers") * per_layer(board, ball), 1e-9);
         EXPECT_EQ(board.count_vfx("peg.coil_counter_lightning"), 1);
         const BoardStep own = board.hit(node, SLOT);
         EXPECT_DOUBLE_EQ(lane_sum(own, "peg_hit", "hit_base_score_add", coil.get()), 0.0)
             << "its own hit is no neighbour's";
     }},
    {"peg.mirror", "a hit adds hit score from the ball's score",
     [](ShippedBoard& board) {
         auto [mirror, ball, node] = peg_between_stones(board, "peg.mirror");
         const BoardStep step = board.hit(node, SLOT);
         EXPECT_NEAR(lane_sum(step, "peg_hit", "hit_base_score_add", mirror.get()),
                     tunable_int(mirror, "hit_score_layers") * per_layer(board, ball), 1e-9);
     }},
    {"peg.glass_shard", "breaks on every hit; each break adds its layers to later hits",
     [](ShippedBoard& board) {
         auto [glass, ball, node] = peg_between_stones(board, "peg.glass_shard");
         // The expected amount uses the breaks that happened before the current hit, so a hit does
         // not profit from the break it causes. The three rounds of the loop expect 0, 1 and 2
         // times the layers per destroy.
         for (int breaks = 0; breaks < 3; ++breaks) {
             const BoardStep step = board.hit(node, SLOT);
             EXPECT_NEAR(lane_sum(step, "peg_hit", "hit_base_score_add", glass.get()),
                         breaks * tunable_int(glass, "hit_score_layers_per_destroy") * per_layer(board, ball),
                         1e-9)
                 << breaks;
             EXPECT_EQ(step.of("destroy_payout").size(), 1u) << "it breaks for the shot";
             EXPECT_NE(board.peg(SLOT)->peg_item(), glass);
             // Puts the broken glass back in its slot. Without this the next pass would hit
             // whatever stands there in its place, and the count of breaks could not grow.
             board.controller.pegs()->setup_pegs();  // the next shot
         }
     }},
    {"peg.turbo", "a hit gives the ball speed-score layers for the launch",
     [](ShippedBoard& board) {
         auto [turbo, ball, node] = peg_between_stones(board, "peg.turbo");
         const double layers = static_cast<double>(tunable_int(turbo, "speed_score_layers"));
         // Two hits are needed to show that the layers stack: one hit could not tell adding from
         // setting. The launch that follows must clear them to zero.
         board.hit(node, SLOT);
         board.hit(node, SLOT);
         EXPECT_DOUBLE_EQ(stat(board, ball, "speed_score_layers"), 2 * layers);
         board.launch(ball);
         EXPECT_DOUBLE_EQ(stat(board, ball, "speed_score_layers"), 0.0);
     }},

    // ---- destroys and growth ------------------------------------------------------------------
    {"peg.scavenger", "any destroy gives the ball that caused it score for the run",
     [](ShippedBoard& board) {
         // The shard replaces the left stone because it breaks on a single hit, which gives the
         // row a destroy caused by the ball without touching the scavenger.
         auto [scavenger, ball, node] =
             peg_between_stones(board, "peg.scavenger", {{SLOT - 1, "peg.glass_shard"}});
         const double before = stat(board, ball, "score");
         board.hit(node, SLOT - 1);  // the glass shard breaks under the ball
         EXPECT_DOUBLE_EQ(stat(board, ball, "score"), before + tunable_real(scavenger, "score_bonus"));
         // A second launch separates a run-long gain from a launch-long one. The same step clears
         // the booster's bonus, while here the raised score has to remain.
         board.launch(ball);
         EXPECT_DOUBLE_EQ(stat(board, ball, "score"), before + tunable_real(scavenger, "score_bonus"))
             << "it lasts the run";
     }},
    {"peg.ember", "a destroy charges the next hit with hit score; the hit after it has none",
     [](ShippedBoard& board) {
         // Three hits in order: the shard in slot 12 breaks and charges the ember, the stone in
         // slot 14 spends the charge, and a second hit on that stone must find nothing left. The
         // ember itself is not hit.
         auto [ember, ball, node] = peg_between_stones(board, "peg.ember", {{SLOT - 1, "peg.glass_shard"}});
         board.hit(node, SLOT - 1);
         const double charged =
             lane_sum(board.hit(node, SLOT + 1), "peg_hit", "hit_base_score_add", ember.get());
         EXPECT_NEAR(charged, tunable_real(ember, "hit_score_per_layer") * per_layer(board, ball), 1e-9);
         EXPECT_DOUBLE_EQ(lane_sum(board.hit(node, SLOT + 1), "peg_hit", "hit_base_score_add", ember.get()),
                          0.0);
     }},
    {"peg.vulture", "any destroy raises the peg's own multiplier for the run",
     [](ShippedBoard& board) {
         auto [vulture, ball, node] =
             peg_between_stones(board, "peg.vulture", {{SLOT - 1, "peg.glass_shard"}});
         const double before = stat(board, vulture, "multiplier");
         // The shard is restored after each destroy so that it can break again. After two passes
         // the vulture's multiplier must have risen by twice its step, although the ball never
         // touched the vulture. The comparison allows for rounding in the repeated addition.
         for (int destroys = 1; destroys <= 2; ++destroys) {
             board.hit(node, SLOT - 1);
             board.controller.pegs()->setup_pegs();
             EXPECT_NEAR(stat(board, vulture, "multiplier"),
                         before + destroys * tunable_real(vulture, "multiplier_per_destroy"), 1e-9);
         }
     }},
    {"peg.blue_cheese", "destroys itself for good at round start",
     [](ShippedBoard& board) {
         // The board is set up by hand because the effect happens in start_round, and its recorded
         // step is needed. The shared helper starts the round itself and drops that step.
         auto cheese = board.place_peg("peg.blue_cheese", SLOT);
         board.add_ball("ball.standard");
         const BoardStep step = board.start_round();
         EXPECT_EQ(step.of("destroy_payout").size(), 1u);
         EXPECT_NE(board.peg(SLOT)->peg_item(), cheese);
         // An empty slot on the board would also fit a peg that is gone for one round. Looking
         // through the run's own layout for the item's id shows that it was removed permanently.
         for (const auto& placed : board.run.peg_layout) {
             EXPECT_NE(placed.item_id, cheese->id()) << "it left the run";
         }
     }},
    {"peg.loyal", "a standard ball's hit scores its amount; another ball's nothing",
     [](ShippedBoard& board) {
         auto [loyal, ball, node] = peg_between_stones(board, "peg.loyal");
         // The amount is compared directly, without the per-layer factor other rows use, so this
         // peg's score does not depend on the ball's score.
         EXPECT_DOUBLE_EQ(lane_sum(board.hit(node, SLOT), "peg_hit", "hit_base_score_add", loyal.get()),
                          tunable_real(loyal, "amount"));
         // A second ball of another kind hits the same peg in the same round, so the ball is the
         // only thing that differs between the two expectations.
         game::Ball* pebble = board.launch(board.add_ball("ball.pebble"));
         EXPECT_DOUBLE_EQ(lane_sum(board.hit(pebble, SLOT), "peg_hit", "hit_base_score_add", loyal.get()),
                          0.0);
     }},
    {"peg.substitute", "each launch gives it charges; it takes another peg's destroy and spends one",
     [](ShippedBoard& board) {
         auto [substitute, ball, node] = peg_between_stones(board, "peg.substitute");
         // The helper's launch has already granted one batch of charges. The launch below adds a
         // second, so with 3 charges per launch the count goes 3, then 6, and the redirected
         // destroy leaves 5.
         const int64_t charges = tunable_int(substitute, "launch_charges");
         EXPECT_EQ(substitute->imperishable_charges, charges);
         board.launch(ball);
         EXPECT_EQ(substitute->imperishable_charges, 2 * charges) << "the charges add up";
         auto stone = board.peg(SLOT - 1)->peg_item();
         // The destroy is requested straight from the controller, with no ball or hit behind it,
         // so the redirect is shown to work on a destroy as such. Wrapping it in record captures
         // what follows from it.
         board.record([&] {
             board.controller.destroy()->destroy_peg_for_round_node(board.peg(SLOT - 1),
                                                                    game::PegDestroyEvent::Source::UNKNOWN,
                                                                    nullptr, nullptr, nullptr, true);
         });
         EXPECT_EQ(board.peg(SLOT - 1)->peg_item(), stone) << "the stone is spared";
         EXPECT_EQ(board.peg(SLOT)->peg_item(), substitute);
         EXPECT_EQ(substitute->imperishable_charges, 2 * charges - 1);
         EXPECT_EQ(board.count_vfx("peg.substitute_redirect_pulse"), 1);
     }},
    {"peg.portal", "a hit sends the ball back to the top, once a ball a round",
     [](ShippedBoard& board) {
         auto [portal, ball, node] = peg_between_stones(board, "peg.portal");
         EXPECT_EQ(test::distinct_commands(board.hit(node, SLOT), "teleport_ball").size(), 1u);
         // The expectation follows the definition: with a limit of 1, the same ball's second hit
         // must not teleport, while with another limit it is expected to teleport again.
         EXPECT_EQ(test::distinct_commands(board.hit(node, SLOT), "teleport_ball").size(),
                   tunable_int(portal, "per_ball_limit") == 1 ? 0u : 1u);
         // This ball has the same catalog id as the first, so a teleport here shows that the
         // allowance is counted per ball and not per kind of ball or per peg.
         game::Ball* other = board.launch(board.add_ball("ball.standard"));
         EXPECT_EQ(test::distinct_commands(board.hit(other, SLOT), "teleport_ball").size(), 1u)
             << "another ball's own allowance";
         // Starting the round is what renews the allowance. The ball that had used up its teleport
         // is launched again, and node is updated to that launch before the hit.
         board.start_round();
         node = board.launch(ball);
         EXPECT_EQ(test::distinct_commands(board.hit(node, SLOT), "teleport_ball").size(), 1u)
             << "a new round";
     }},
    {"peg.relay", "a hit is relayed to another peg, which takes a chain hit by the same ball",
     [](ShippedBoard& board) {
         auto [relay, ball, node] = peg_between_stones(board, "peg.relay");
         const BoardStep step = board.hit(node, SLOT);
         const auto relays = test::distinct_commands(step, "queue_relay_chain");
         ASSERT_EQ(relays.size(), 1u);
         // The hit only queues the relay, so the chain hit is not in the first step. It arrives
         // while frames pass: 30 frames of 0.05 seconds give it 1.5 seconds, and this recording
         // collects it.
         const BoardStep chain = board.record([&] {
             for (int frame = 0; frame < 30; ++frame) {
                 board.stage.process_frame(0.05);
             }
         });
         const auto hits = chain.of("peg_hit");
         // The count is asserted before hits[0] is read, so a relay that hits too few pegs ends
         // the row here.
         ASSERT_EQ(hits.size(), static_cast<size_t>(tunable_int(relay, "target_count")));
         auto relayed = hits[0]->action->get_payload("hit_event").object<game::HitEvent>();
         ASSERT_NE(relayed, nullptr);
         EXPECT_TRUE(relayed->is_chain_hit);
         EXPECT_NE(relayed->peg_item, relay) << "relayed to another peg";
         EXPECT_EQ(relayed->ball_item, ball);
     }},

    // ---- echo and imperishable ----------------------------------------------------------------
    {"peg.orange", "each hit gives the ball echo; eaten for the round after its slices",
     [](ShippedBoard& board) {
         auto [orange, ball, node] = peg_between_stones(board, "peg.orange");
         const int64_t slices = tunable_int(orange, "total_slices");
         const int64_t per_hit = tunable_int(orange, "regeneration_per_hit");
         // Echo adds up on the ball while the peg loses a slice per hit. With 4 slices and 1 echo
         // per hit, the pending count runs 1, 2, 3, 4, and the payout comes at hit 4 only. The hit
         // that finishes the peg still gives its echo.
         for (int64_t hit = 1; hit <= slices; ++hit) {
             const BoardStep step = board.hit(node, SLOT);
             EXPECT_EQ(ball->pending_regeneration_refires, hit * per_hit) << hit;
             EXPECT_EQ(step.of("destroy_payout").size(), hit == slices ? 1u : 0u) << hit;
         }
         EXPECT_NE(board.peg(SLOT)->peg_item(), orange) << "eaten for the round";
         EXPECT_TRUE(test::shown(board, "Echo +" + std::to_string(per_hit)));
         // The same item object must return to the slot, so being eaten removes the peg from the
         // board for the round but leaves it in the run.
         board.start_round();
         EXPECT_EQ(board.peg(SLOT)->peg_item(), orange) << "back next round";
     }},
    {"peg.rebound", "a hit gives the ball one echo, once a ball a round",
     [](ShippedBoard& board) {
         auto [rebound, ball, node] = peg_between_stones(board, "peg.rebound");
         // Three hits test the cap, not the gain: with a cap of 1 the ball must still hold 1 echo
         // after the second and third hit.
         for (int hit = 0; hit < 3; ++hit) {
             board.hit(node, SLOT);
         }
         EXPECT_EQ(ball->pending_regeneration_refires, tunable_int(rebound, "max_echo_layers_per_ball"));
     }},
    {"peg.aegis", "a landing spends any peg's imperishable charge to fire the ball again",
     [](ShippedBoard& board) {
         auto [aegis, ball, node] = peg_between_stones(board, "peg.aegis");
         board.set_bucket(0, "bucket.x2_1");
         auto stone = board.peg(SLOT - 1)->peg_item();
         // The charge is put on the neighbouring stone and not on the aegis, so the refire has to
         // find and spend a charge that belongs to another peg.
         stone->imperishable_charges = 1;
         const BoardStep refired = test::land_in_bucket(board, node, 0);
         EXPECT_EQ(test::distinct_commands(refired, "refire_ball").size(), 1u);
         EXPECT_EQ(stone->imperishable_charges, 0);
         EXPECT_TRUE(test::shown(board, tunable(aegis, "feedback_text").as_string()));
         // The first landing has emptied the stone, so the same ball, launched and landed again,
         // must produce no refire command.
         EXPECT_TRUE(
             test::distinct_commands(test::land_in_bucket(board, board.launch(ball), 0), "refire_ball")
                 .empty())
             << "no charge left";
     }},

    // ---- landings and the bucket field --------------------------------------------------------
    {"peg.critical_eye", "landings roll its chance to score its multiplier",
     [](ShippedBoard& board) {
         auto [eye, ball, node] = peg_between_stones(board, "peg.critical_eye");
         board.set_bucket(0, "bucket.x2_1");
         int crits = 0;
         const int landings = 200;
         // The rule is random, so the row checks a frequency with wide bounds. A chance of 25
         // would give 50 expected crits in 200 landings, and any count from 26 to 99 would pass.
         // Fewer landings would make a chance failure more likely.
         for (int landing = 0; landing < landings; ++landing) {
             // The list holds only factors that came from this peg. It is empty when the roll
             // misses, so the inner loop body doubles as the counter of successful rolls.
             for (const double factor : test::lane_values(board.land(node, 0), "bucket_land",
                                                          "bucket_extra_multiplier", eye.get())) {
                 EXPECT_DOUBLE_EQ(factor, tunable_real(eye, "multiplier"));
                 ++crits;
             }
         }
         const double expected = landings * tunable_real(eye, "chance") / 100.0;
         EXPECT_GT(crits, expected / 2);
         EXPECT_LT(crits, expected * 2);
     }},
    {"peg.coffee", "every so many landings it breaks for the round and landings score more",
     [](ShippedBoard& board) {
         auto [coffee, ball, node] = peg_between_stones(board, "peg.coffee");
         board.set_bucket(0, "bucket.x2_1");
         const int64_t lands = tunable_int(coffee, "lands_per_trigger");
         const double multiplier = tunable_real(coffee, "multiplier");
         // Runs one landing short of the trigger. With 5 landings per trigger, landings 1 to 4
         // must break nothing, and the landing after the loop is the fifth.
         for (int64_t landing = 1; landing < lands; ++landing) {
             EXPECT_TRUE(board.land(node, 0).of("destroy_payout").empty()) << landing;
         }
         EXPECT_EQ(board.land(node, 0).of("destroy_payout").size(), 1u);
         EXPECT_NE(board.peg(SLOT)->peg_item(), coffee) << "gone for the round";
         // The peg has left the board by now, so the lane is read without naming a source and
         // searched for the multiplier's value among the factors of the next landing.
         const auto factors =
             test::lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier");
         EXPECT_NE(std::find(factors.begin(), factors.end(), multiplier), factors.end());
         // The negative check needs a landing in a new round: the multiplier must be missing from
         // it, which shows that the bonus ended along with the round.
         board.start_round();
         node = board.launch(ball);
         const auto next_round =
             test::lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier");
         EXPECT_EQ(std::find(next_round.begin(), next_round.end(), multiplier), next_round.end());
     }},
    {"peg.tally", "counts landings; a hit gives the ball multiplier per count",
     [](ShippedBoard& board) {
         auto [tally, ball, node] = peg_between_stones(board, "peg.tally");
         board.set_bucket(0, "bucket.x2_1");
         const double before = stat(board, ball, "multiplier");
         // Hitting before the first landing pins the zero case: with a count of 0 the hit must
         // leave the multiplier as it was.
         board.hit(node, SLOT);
         EXPECT_DOUBLE_EQ(stat(board, ball, "multiplier"), before) << "nothing counted yet";
         const int landings = 4;
         for (int landing = 0; landing < landings; ++landing) {
             board.land(node, 0);
         }
         node = board.launch(ball);
         board.hit(node, SLOT);
         // The count is turned into multiplier in one step by a single hit. With 1 layer per
         // landing and 0.1 per layer, the 4 landings would add 0.4.
         EXPECT_NEAR(stat(board, ball, "multiplier"),
                     before + landings * tunable_int(tally, "layers_per_land") *
                                  tunable_real(tally, "multiplier_per_land"),
                     1e-9);
     }},
    {"peg.void", "at round start the lowest paying buckets become empty",
     [](ShippedBoard& board) {
         auto peg = board.place_peg("peg.void", SLOT);
         board.add_ball("ball.standard");
         // Among the paying buckets the two lowest are x1 in position 4 and x2 in position 1, and
         // those must turn empty. The penalty bucket in position 2 has to stay, so it is not
         // counted as the lowest payer. The buckets are dealt before start_round because the rule
         // acts there.
         const char* deal[] = {"bucket.x5_3", "bucket.x2_1", "bucket.penalty_x1", "bucket.x3_2",
                               "bucket.x1_0"};
         for (int64_t i = 0; i < 5; ++i) {
             board.set_bucket(i, deal[i]);
         }
         board.start_round();
         // The expected row below has exactly two emptied positions, so it is valid only while the
         // definition says 2. Changing that number means rewriting the array too.
         ASSERT_EQ(tunable_int(peg, "bucket_count"), 2);
         const char* after[] = {"bucket.x5_3", "bucket.empty", "bucket.penalty_x1", "bucket.x3_2",
                                "bucket.empty"};
         for (int64_t i = 0; i < 5; ++i) {
             EXPECT_EQ(board.bucket(i)->bucket_item()->catalog_id, after[i]) << i;
         }
     }},
    {"peg.escape_pod",
     "a landing in a negative bucket scores nothing, uses the bucket up, and the pod "
     "leaves for the round",
     [](ShippedBoard& board) {
         auto [pod, ball, node] = peg_between_stones(board, "peg.escape_pod");
         test::deal_buckets(board, {"bucket.penalty_x1", "bucket.x2_1"});
         // The landing is still settled as a bucket_land, with a score of zero. That differs from
         // a landing in an empty bucket, which produces no such settlement.
         const BoardStep caught = board.land(node, 0);
         ASSERT_EQ(caught.of("bucket_land").size(), 1u);
         EXPECT_DOUBLE_EQ(caught.of("bucket_land")[0]->result->score, 0.0);
         EXPECT_EQ(test::distinct_commands(caught, "consume_escape_pod_bucket").size(), 1u);
         EXPECT_NE(board.peg(SLOT)->peg_item(), pod);
         EXPECT_EQ(board.bucket(0)->bucket_item()->catalog_id, "bucket.empty");
         EXPECT_EQ(board.run.bucket_deck->field_pile[0], "") << "the card left the deck";
     }},
    {"peg.beacon", "a hit also lands the ball in a random paying bucket",
     [](ShippedBoard& board) {
         auto [beacon, ball, node] = peg_between_stones(board, "peg.beacon");
         // An empty bucket is put in position 0 so that a wrong pick would show. The step comes
         // from a peg hit alone, without a call to land, so the one landing in it must be the
         // beacon's, and its score above zero means a paying bucket took it.
         board.set_bucket(0, "bucket.empty");
         board.set_bucket(1, "bucket.x3_2");
         const BoardStep step = board.hit(node, SLOT);
         const auto landings = step.of("bucket_land");
         ASSERT_EQ(landings.size(), 1u);
         EXPECT_GT(landings[0]->result->score, 0.0) << "it paid as the x3 bucket";
         EXPECT_TRUE(test::shown(board, "Bucket"));
     }},

    // ---- gems and minerals ------------------------------------------------------------------
    {"peg.amethyst", "at round start every gem on the board takes the average gem level, rounded up",
     [](ShippedBoard& board) {
         auto amethyst = board.place_peg("peg.amethyst", SLOT);
         auto ruby = board.place_peg("peg.ruby", SLOT - 1);
         auto sapphire = board.place_peg("peg.sapphire", SLOT + 1);
         // This stone guards the average as well as its own level. Counted as a gem it would make
         // (1 + 1 + 5 + 9) / 4 = 4, and the gems would end at 4 instead of 3.
         auto stone = board.place_peg("peg.stone", 0);
         sapphire->level = 5;  // levels 1, 1 and 5: the average 7 / 3 rounds up to 3
         stone->level = 9;     // no gem
         board.add_ball("ball.standard");
         board.start_round();
         for (const auto& gem : {amethyst, ruby, sapphire}) {
             EXPECT_EQ(gem->level, 3) << gem->catalog_id;
         }
         EXPECT_EQ(stone->level, 9);
     }},
    {"peg.gold", "every so many hits on other mine pegs earns cash",
     [](ShippedBoard& board) {
         auto [gold, ball, node] = peg_between_stones(board, "peg.gold", {{SLOT - 1, "peg.ruby"}});
         const int64_t every = tunable_int(gold, "cash_every_hits");
         // Ruby hits and stone hits alternate, so a rule that also counted stones would pay too
         // early. With a trigger of 4, the cash is due on the fourth ruby hit, which is the
         // seventh hit overall.
         for (int64_t hit = 1; hit <= every; ++hit) {
             EXPECT_DOUBLE_EQ(test::cash_commanded(board.hit(node, SLOT - 1)),
                              hit == every ? tunable_real(gold, "cash_per_trigger") : 0.0)
                 << hit;
             EXPECT_DOUBLE_EQ(test::cash_commanded(board.hit(node, SLOT + 1)), 0.0)
                 << "a stone is no mine peg";
         }
     }},
    {"peg.obsidian", "at round start each neighbouring peg gains its charges",
     [](ShippedBoard& board) {
         // Two neighbours of different kinds show that position decides who is charged. The stone
         // in slot 0 and the obsidian itself must both stay at zero.
         auto obsidian = board.place_peg("peg.obsidian", SLOT);
         auto left = board.place_peg("peg.stone", SLOT - 1);
         auto right = board.place_peg("peg.wood", SLOT + 1);
         auto far = board.place_peg("peg.stone", 0);
         board.add_ball("ball.standard");
         board.start_round();
         const int64_t charges = tunable_int(obsidian, "charges");
         EXPECT_EQ(left->imperishable_charges, charges);
         EXPECT_EQ(right->imperishable_charges, charges);
         EXPECT_EQ(far->imperishable_charges, 0);
         EXPECT_EQ(obsidian->imperishable_charges, 0);
     }},
    {"peg.ocean_star", "acts as every other equipped gem: the ruby's aura scores for it too",
     [](ShippedBoard& board) {
         auto star = board.place_peg("peg.ocean_star", SLOT);
         // The ruby stands away from the star, so the star's copy of its effect does not rest on
         // the two being neighbours. The mine in slot 12 is the mine peg whose hit sets off the
         // aura.
         auto ruby = board.place_peg("peg.ruby", 0);
         board.place_peg("peg.mine", SLOT - 1);
         auto ball = board.add_ball("ball.standard");
         board.start_round();
         game::Ball* node = board.launch(ball);
         const BoardStep step = board.hit(node, SLOT - 1);
         const double ruby_score = lane_sum(step, "peg_hit", "hit_base_score_add", ruby.get());
         EXPECT_GT(ruby_score, 0.0);
         // Equality holds because neither peg's level is changed in this row. The two amounts are
         // read by source, so the star's share is a second score on top of the ruby's.
         EXPECT_DOUBLE_EQ(lane_sum(step, "peg_hit", "hit_base_score_add", star.get()), ruby_score)
             << "the ocean star scores as a ruby of its level";
     }},
    {"peg.ruby", "a hit on another mine peg adds hit score: a layer per ruby level",
     [](ShippedBoard& board) {
         auto [ruby, ball, node] = peg_between_stones(board, "peg.ruby", {{SLOT - 1, "peg.mine"}});
         // Set after the round began and before the hit, so the rule must read the level at the
         // time of the hit. With 1 layer per level, level 2 gives 2 layers of the ball's score.
         ruby->level = 2;
         EXPECT_NEAR(lane_sum(board.hit(node, SLOT - 1), "peg_hit", "hit_base_score_add", ruby.get()),
                     2 * tunable_int(ruby, "hit_score_layers_per_level") * per_layer(board, ball), 1e-9);
         EXPECT_DOUBLE_EQ(lane_sum(board.hit(node, SLOT + 1), "peg_hit", "hit_base_score_add", ruby.get()),
                          0.0)
             << "a stone is no mine peg";
     }},
    {"peg.sapphire", "scoring from a ball's base counts more per sapphire level",
     [](ShippedBoard& board) {
         auto [sapphire, ball, node] = peg_between_stones(board, "peg.sapphire");
         sapphire->level = 2;
         // The standard ball's own rule scores 10 layers (its whole base) on every hit.
         const double factor =
             tunable_int(ball, "hit_score_layers") * game::ItemRule::HIT_SCORE_LAYER_BALL_SCORE_FACTOR;
         // The stone is hit, not the sapphire, so the bonus must come from the ball's scoring. It
         // grows with the share of the base that is scored: 10 layers make a factor of 1, which
         // leaves level 2 times the score per level.
         EXPECT_NEAR(lane_sum(board.hit(node, SLOT + 1), "peg_hit", "hit_base_score_add", sapphire.get()),
                     2 * tunable_real(sapphire, "score_per_level") * factor, 1e-9);
     }},
    {"peg.crystal", "every so many hits on other gems, random gems gain a level",
     [](ShippedBoard& board) {
         auto [crystal, ball, node] =
             peg_between_stones(board, "peg.crystal", {{SLOT - 1, "peg.ruby"}, {SLOT + 1, "peg.sapphire"}});
         auto ruby = board.peg(SLOT - 1)->peg_item();
         auto sapphire = board.peg(SLOT + 1)->peg_item();
         // Sums the levels anew on each call, so the same lambda gives the state before and after.
         // The crystal is included because the gems that gain a level are picked at random, and
         // only the total can be predicted.
         const auto levels = [&] { return crystal->level + ruby->level + sapphire->level; };
         const int64_t before = levels();
         // Stops one counted hit before the trigger, taking the ruby on odd passes and the
         // sapphire on even ones. Hits on the crystal are mixed in, so the unchanged total also
         // shows that they do not bring the trigger closer.
         for (int64_t hit = 1; hit < tunable_int(crystal, "hits_per_level"); ++hit) {
             board.hit(node, hit % 2 ? SLOT - 1 : SLOT + 1);
             board.hit(node, SLOT);  // its own hits do not count
         }
         EXPECT_EQ(levels(), before);
         board.hit(node, SLOT - 1);
         EXPECT_EQ(levels(), before + tunable_int(crystal, "random_gems_per_trigger"));
     }},
    {"peg.mine", "after so many hits it turns into a mineral of its level",
     [](ShippedBoard& board) {
         auto [mine, ball, node] = peg_between_stones(board, "peg.mine");
         // A level above the usual 1 is needed to see that the mineral inherits it. With the
         // default, a fresh mineral would look the same as one that took over the mine's level.
         mine->level = 2;
         for (int64_t hit = 1; hit < tunable_int(mine, "hits_to_transform"); ++hit) {
             board.hit(node, SLOT);
         }
         EXPECT_EQ(board.peg(SLOT)->peg_item(), mine);
         board.hit(node, SLOT);
         // The slot is read again because the transformation puts a different item there, while
         // mine still refers to the old one.
         auto mineral = board.peg(SLOT)->peg_item();
         ASSERT_NE(mineral, mine);
         EXPECT_EQ(mineral->catalog_id, "peg.ruby") << "the first mineral the run discovers";
         EXPECT_EQ(mineral->level, 2);
         EXPECT_EQ(board.database.get_template_by_catalog_id("peg.mine") != nullptr, true);
         for (const auto& placed : board.run.peg_layout) {
             EXPECT_NE(placed.item_id, mine->id()) << "the mine left the run";
         }
     }},
    {"peg.gold_ore", "every few hits earns cash; after its hits it turns into gold",
     [](ShippedBoard& board) {
         auto [ore, ball, node] = peg_between_stones(board, "peg.gold_ore");
         const int64_t every = tunable_int(ore, "cash_every_hits");
         const int64_t transform = tunable_int(ore, "hits_to_transform");
         double cash = 0.0;
         for (int64_t hit = 1; hit <= transform; ++hit) {
             test::next_frame(board);
             cash += test::cash_commanded(board.hit(node, SLOT));
             // The last hit is excluded because it is the one that transforms the ore, so the slot
             // no longer holds this item afterwards.
             if (hit < transform) {
                 ASSERT_EQ(board.peg(SLOT)->peg_item(), ore) << hit;
             }
         }
         // The division is between integers and drops the remainder, as an unfinished group of
         // hits earns nothing. With cash every 4 hits and a transformation at 10, there are 2
         // payouts. The total includes the hit that transforms the peg.
         EXPECT_DOUBLE_EQ(cash,
                          static_cast<double>(transform / every) * tunable_real(ore, "cash_per_trigger"));
         EXPECT_EQ(board.peg(SLOT)->peg_item()->catalog_id, tunable(ore, "target_template").as_string());
     }},

    // ---- special, space and spawning pegs ---------------------------------------------------
    {"peg.spike", "a hit scores its multiple of the ball's score, then the ball breaks",
     [](ShippedBoard& board) {
         auto [spike, ball, node] = peg_between_stones(board, "peg.spike");
         // Worked out before the hit, while the ball is still whole, since the hit breaks it.
         const double expected = tunable_int(spike, "hit_score_layers") * per_layer(board, ball);
         const BoardStep step = board.hit(node, SLOT);
         EXPECT_NEAR(lane_sum(step, "peg_hit", "hit_base_score_override", spike.get()), expected, 1e-9);
         // The score goes through the override lane, not the additive one. The standard ball adds
         // hit score of its own, so a result equal to the spike's amount alone shows that the
         // addition was replaced.
         EXPECT_NEAR(step.of("peg_hit")[0]->result->score, expected, 1e-9) << "it replaces the hit's score";
         EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 0);
         EXPECT_TRUE(test::shown(board, "Gone"));
     }},
    {"peg.echo_shield", "a hit spends a neighbour's imperishable charge to give the ball echo",
     [](ShippedBoard& board) {
         auto [shield, ball, node] = peg_between_stones(board, "peg.echo_shield");
         auto stone = board.peg(SLOT - 1)->peg_item();
         // Exactly one charge is supplied, on one neighbour. The first hit must turn it into echo,
         // and the second hit, with no charge around, must leave the ball's echo unchanged.
         stone->imperishable_charges = 1;
         board.hit(node, SLOT);
         EXPECT_EQ(stone->imperishable_charges, 0);
         EXPECT_EQ(ball->pending_regeneration_refires, tunable_int(shield, "layers_per_charge"));
         board.hit(node, SLOT);
         EXPECT_EQ(ball->pending_regeneration_refires, tunable_int(shield, "layers_per_charge"))
             << "no charge left around it";
     }},
    {"peg.asteroid_belt",
     "a hit shatters it for the shot and its payout scores a multiple of the ball's score",
     [](ShippedBoard& board) {
         auto [asteroid, ball, node] = peg_between_stones(board, "peg.asteroid_belt");
         const BoardStep step = board.hit(node, SLOT);
         // The score is looked up under the destroy payout and not under the hit, because it is
         // the shattering that pays.
         EXPECT_NEAR(lane_sum(step, "destroy_payout", "hit_base_score_add", asteroid.get()),
                     tunable_int(asteroid, "hit_score_layers") * per_layer(board, ball), 1e-9);
         EXPECT_NE(board.peg(SLOT)->peg_item(), asteroid);
         // Preparing the next shot must bring back the same item. This tells a peg that is gone
         // for the shot from one that is gone for the round, like the mitosis peg, which the same
         // call must not restore.
         board.controller.pegs()->setup_pegs();
         EXPECT_EQ(board.peg(SLOT)->peg_item(), asteroid) << "back at the next shot";
     }},
    {"peg.black_hole",
     "swallows the ball, keeps a share of its score and its multiplier, and bursts on "
     "every other peg with all it has absorbed",
     [](ShippedBoard& board) {
         auto [hole, ball, node] = peg_between_stones(board, "peg.black_hole", {{SLOT + 1, "peg.mirror"}});
         // The share has a floor. A score of 10 with a factor of 0.5 and a minimum of 1 keeps 5,
         // while a score of 1 would be lifted from 0.5 to 1. Both values are taken before the hit,
         // which swallows the ball.
         const double kept = std::max(stat(board, ball, "score") * tunable_real(hole, "score_factor"),
                                      tunable_real(hole, "min_absorb_score"));
         const double multiplier = 1.0 + stat(board, ball, "multiplier");
         const BoardStep step = board.hit(node, SLOT);
         EXPECT_DOUBLE_EQ(hole->ensure_state_slot(0).get("absorbed_score").as_float(), kept);
         EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 0) << "swallowed";
         std::set<std::string> burst_on;
         // The step holds the original hit on the hole and the hits of the burst. Only the burst's
         // are marked as chain hits, so the filter skips the ball's own hit.
         for (const auto& frame : step.of("peg_hit")) {
             auto hit = frame->action->get_payload("hit_event").object<game::HitEvent>();
             if (!hit || !hit->is_chain_hit) {
                 continue;
             }
             burst_on.insert(hit->peg_item->catalog_id);
             // The burst is carried by a ball item of its own, with the absorbed score and
             // multiplier as its values. That is how other pegs' rules, such as the mirror's, come
             // to score from what was absorbed.
             ASSERT_NE(hit->ball_item, ball) << "the burst ball hits";
             EXPECT_DOUBLE_EQ(hit->ball_item->score_value, kept);
             EXPECT_DOUBLE_EQ(hit->ball_item->multiplier_value, multiplier);
             if (hit->peg_item->catalog_id == "peg.mirror") {
                 EXPECT_GT(frame->result->score, 0.0) << "the mirror scores the burst's absorbed score";
             }
         }
         EXPECT_EQ(burst_on.count("peg.stone"), 1u);
         EXPECT_EQ(burst_on.count("peg.mirror"), 1u);
         // The hole must not strike itself, so its id may not appear among the chain hits even
         // though it was hit directly in the same step.
         EXPECT_EQ(burst_on.count("peg.black_hole"), 0u);
     }},
    {"peg.neutron_star", "another peg's hit sweeps a laser that hits the star and what it crosses",
     [](ShippedBoard& board) {
         auto [star, ball, node] = peg_between_stones(board, "peg.neutron_star");
         const BoardStep step = board.hit(node, SLOT - 1);
         EXPECT_EQ(test::distinct_commands(step, "queue_neutron_star_pulse").size(), 1u);
         // The hit only queues the pulse, and the sweep plays out over time. Forty frames of 0.05
         // seconds give it 2 seconds, and the chain hits land in this recording, not in the step
         // above.
         const BoardStep sweep = board.record([&] {
             for (int frame = 0; frame < 40; ++frame) {
                 board.stage.process_frame(0.05);
             }
         });
         EXPECT_EQ(board.count_vfx("peg.neutron_star_laser_sweep"), 1);
         bool star_hit = false;
         for (const auto& frame : sweep.of("peg_hit")) {
             auto hit = frame->action->get_payload("hit_event").object<game::HitEvent>();
             // The flag stays true once it is set, so hits on other pegs before or after the star
             // do not matter.
             star_hit = star_hit || (hit && hit->is_chain_hit && hit->peg_item == star);
         }
         EXPECT_TRUE(star_hit) << "every sweep chain-hits the star itself";
     }},
    {"peg.supernova",
     "a hit chain-hits random pegs; after its hits it decays into a neutron star or a "
     "black hole",
     [](ShippedBoard& board) {
         auto [nova, ball, node] = peg_between_stones(board, "peg.supernova");
         const BoardStep first = board.hit(node, SLOT);
         size_t chained = 0;
         for (const auto& frame : first.of("peg_hit")) {
             auto hit = frame->action->get_payload("hit_event").object<game::HitEvent>();
             // The direct hit on the supernova is in the same step but is no chain hit, so it adds
             // 0 and the sum covers the chained targets alone.
             chained += hit && hit->is_chain_hit ? 1 : 0;
         }
         EXPECT_EQ(chained, static_cast<size_t>(tunable_int(nova, "max_chain_peg_targets")));
         // Starts at 2 because the hit above was the first. If the burst takes 5 hits, this loop
         // plays hits 2 to 5.
         for (int64_t hit = 2; hit <= tunable_int(nova, "hits_to_burst"); ++hit) {
             test::next_frame(board);
             board.hit(node, SLOT);
         }
         const std::string decayed = board.peg(SLOT)->peg_item()->catalog_id;
         // Both outcomes are accepted, since the row cannot know in advance which one it will get.
         EXPECT_TRUE(decayed == "peg.neutron_star" || decayed == "peg.black_hole") << decayed;
     }},
    {"peg.wishing_star", "every few hits the ball's next landing scores its multiplier",
     [](ShippedBoard& board) {
         auto [star, ball, node] = peg_between_stones(board, "peg.wishing_star");
         board.set_bucket(0, "bucket.x2_1");
         for (int64_t hit = 0; hit < tunable_int(star, "hits_per_charge"); ++hit) {
             board.hit(node, SLOT);
         }
         // Comparing whole lists demands exactly one factor from the star, so a charge applied
         // twice in one landing would fail as well as a wrong value.
         EXPECT_EQ(
             test::lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", star.get()),
             std::vector<double>{tunable_real(star, "bucket_multiplier")});
         EXPECT_TRUE(
             test::lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", star.get())
                 .empty())
             << "one landing spends the charge";
     }},
    {"peg.star", "every few hits the ball's next landing scores its multiplier",
     [](ShippedBoard& board) {
         auto [star, ball, node] = peg_between_stones(board, "peg.star");
         board.set_bucket(0, "bucket.x2_1");
         // Stops one hit short, so the landing below must pay no bonus. That landing also must not
         // reset the progress, because the single hit after it is expected to complete the charge.
         for (int64_t hit = 1; hit < tunable_int(star, "hits_per_charge"); ++hit) {
             board.hit(node, SLOT);
         }
         EXPECT_TRUE(
             test::lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", star.get())
                 .empty())
             << "one hit short of a charge";
         board.hit(node, SLOT);
         EXPECT_EQ(
             test::lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", star.get()),
             std::vector<double>{tunable_real(star, "bucket_multiplier")});
     }},
    {"peg.emerald", "even rounds charge the gem pegs, odd rounds give every ball Echo",
     [](ShippedBoard& board) {
         auto emerald = board.place_peg("peg.emerald", SLOT);
         auto ruby = board.place_peg("peg.ruby", SLOT - 1);
         auto stone = board.place_peg("peg.stone", SLOT + 1);
         auto ball = board.add_ball("ball.standard");
         // The round number is set by hand before start_round, since the rule picks its effect
         // from it at that moment. 2 takes the even branch, and 3 further down takes the odd one.
         board.run.level_round = 2;
         board.start_round();
         const int64_t charges = tunable_int(emerald, "peg_imperishable_charges", 1);
         EXPECT_EQ(ruby->imperishable_charges, charges);
         EXPECT_EQ(emerald->imperishable_charges, charges) << "the emerald is a gem too";
         EXPECT_EQ(stone->imperishable_charges, 0) << "a stone is no gem";
         EXPECT_EQ(ball->pending_regeneration_refires, 0);

         board.run.level_round = 3;
         board.start_round();
         // The count was 0 after the even round, so the whole amount must come from this round
         // start.
         EXPECT_EQ(ball->pending_regeneration_refires, tunable_int(emerald, "ball_regeneration_layers", 1));

         const int64_t level = ruby->level;
         // The end of the round is announced directly to the controller, without playing the round
         // out. The ruby's level is read just before, so nothing earlier can be counted into the
         // difference.
         board.record([&] { board.controller.actions()->notify_round_over(); });
         EXPECT_EQ(ruby->level, level + tunable_int(emerald, "levels_per_round")) << "minerals level up";
     }},
    {"peg.sun", "every few hits it fires a solar flare ball from a wall with its beam",
     [](ShippedBoard& board) {
         auto [sun, ball, node] = peg_between_stones(board, "peg.sun");
         const int64_t hits = tunable_int(sun, "hits_per_trigger");
         std::vector<game::GameplayCommandRef> flares;
         for (int64_t hit = 1; hit <= hits; ++hit) {
             // Overwritten on each hit, so after the loop it holds the commands of the last hit,
             // which is the one that fires. The expectation inside also makes sure that no earlier
             // hit spawned a ball.
             flares = test::distinct_commands(board.hit(node, SLOT), "spawn_ball");
             EXPECT_EQ(flares.size(), hit == hits ? 1u : 0u) << hit;
         }
         ASSERT_EQ(flares.size(), 1u);
         // The cast is unchecked and relies on the list having been filtered to spawn_ball
         // commands. The size was asserted first, so index 0 exists.
         const auto flare = std::static_pointer_cast<game::SpawnBallCommand>(flares[0]);
         EXPECT_EQ(flare->ball_item->catalog_id, tunable(sun, "solar_flare_template").as_string());
         EXPECT_EQ(board.count_vfx(tunable(sun, "beam_vfx_id").as_string()), 1) << "the beam plays first";
         // Two active balls are the launched one, which survives its hits on the sun, and the
         // flare.
         EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 2) << "the flare is in play";
     }},
    {"peg.chicken", "a hit breaks it for the shot and it lays its eggs",
     [](ShippedBoard& board) {
         auto [chicken, ball, node] = peg_between_stones(board, "peg.chicken");
         const auto eggs = test::distinct_commands(board.hit(node, SLOT), "spawn_ball");
         ASSERT_EQ(eggs.size(), static_cast<size_t>(tunable_int(chicken, "count")));
         for (const auto& egg : eggs) {
             EXPECT_EQ(std::static_pointer_cast<game::SpawnBallCommand>(egg)->ball_item->catalog_id,
                       tunable(chicken, "ball_template").as_string());
         }
         EXPECT_NE(board.peg(SLOT)->peg_item(), chicken);
     }},
    {"peg.mitosis", "a hit removes it for the round and copies the ball",
     [](ShippedBoard& board) {
         auto [mitosis, ball, node] = peg_between_stones(board, "peg.mitosis");
         const auto copies = test::distinct_commands(board.hit(node, SLOT), "spawn_ball");
         ASSERT_EQ(copies.size(), static_cast<size_t>(tunable_int(mitosis, "copy_layers")));
         const auto copy = std::static_pointer_cast<game::SpawnBallCommand>(copies[0])->ball_item;
         EXPECT_EQ(copy->catalog_id, ball->catalog_id);
         // The copy is marked as not copyable, although the ball it came from was copied. The flag
         // is therefore a property of the copy and cannot be expected on the original.
         EXPECT_FALSE(copy->can_be_copied);
         EXPECT_TRUE(test::shown(board, "Copy"));
         // This call restores pegs that break for a single shot, so the slot still holding
         // something else shows that the removal lasts longer than that.
         board.controller.pegs()->setup_pegs();
         EXPECT_NE(board.peg(SLOT)->peg_item(), mitosis) << "gone for the round";
     }},
};

// Adds nothing to the base fixture, but gives this table a suite name of its own, so the tests and
// rows registered here are not tied to another table that uses the same base.
class ShippedPegItems : public test::ShippedItemTable {};

TEST_P(ShippedPegItems, ItsRuleActsOnTheBoard) {
    play_row();
}

// Makes one separate test per row, so a failing peg is reported by itself. GoogleTest requires the
// names from shipped_row_name to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Table, ShippedPegItems, ::testing::ValuesIn(ROWS), test::shipped_row_name);

// A shipped peg with a rule and no row here would say nothing of what it does.
TEST(ShippedPegTable, EveryPegWithARuleHasARow) {
    std::set<std::string> rows;
    for (const ShippedItemRow& row : ROWS) {
        // insert reports false in .second when the id was already in the set, so a duplicate row
        // is named here while the set goes on filling for the check below.
        EXPECT_TRUE(rows.insert(row.catalog_id).second) << "two rows for " << row.catalog_id;
    }
    ShippedBoard board;
    for (const auto& entry : game::ItemsDatabase::get_peg_entries()) {
        const game::ItemRef peg = game::ItemsDatabase::load_entry(entry);
        ASSERT_NE(peg, nullptr);
        // Pegs without rules are exempt from having a row. The check reads the shipped
        // definitions, so giving such a peg its first rule makes this test fail until a row is
        // added to ROWS.
        if (!peg->rules.empty()) {
            EXPECT_EQ(rows.count(peg->catalog_id), 1u) << peg->catalog_id << " has no row";
        }
    }
}

}  // namespace
