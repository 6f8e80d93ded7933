// Every shipped relic whose card promises a rule, equipped on the board the game builds (or bought
// into the run, for the relics that act when acquired) and shown doing what its card says, with
// the numbers of its own definition.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "game/actions/commands/level_random_gem_command.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/run/items_database.h"
#include "game/run/shop_price_resolver.h"
#include "tests/support/shipped_board.h"
#include "tests/support/shipped_peg_relic_rows.h"

namespace {

using test::BoardStep;
using test::lane_sum;
using test::lane_values;
using test::ShippedBoard;
using test::ShippedItemRow;
using test::stat;
using test::tunable;
using test::tunable_int;
using test::tunable_real;

// The middle of the three peg slots. `relic_over_pegs` fills the slots from `SLOT - 1` upwards, so
// `pegs[0]`, `pegs[1]` and `pegs[2]` of a layout are hit as `SLOT - 1`, `SLOT` and `SLOT + 1`.
constexpr int64_t SLOT = 13;

/// The row's relic equipped with a shipped standard ball, launched over stone pegs in slots 12 to
/// 14 (or the pegs asked for), with the buckets asked for dealt as the run's field.
struct RelicOnBoard {
    std::shared_ptr<game::RelicItem> relic;
    std::shared_ptr<game::BallItem> ball;
    // The actor of the launched ball, as a plain pointer that owns nothing. A row that launches
    // the same ball again and goes on hitting or landing with it has to take the new pointer from
    // `launch`.
    game::Ball* node = nullptr;
};
// An aggregate with defaults, so a row names just the field it changes (`{.pegs = ...}` or
// `{.buckets = ...}`) and keeps the other: three stones, or a single x2 bucket.
struct BoardOf {
    std::vector<const char*> pegs = {"peg.stone", "peg.stone", "peg.stone"};
    std::vector<std::string> buckets = {"bucket.x2_1"};
};
// Rows unpack the result as `[relic, ball, node]`, so the field order of `RelicOnBoard` matters.
// The null check on the node is an EXPECT because an ASSERT needs a function returning void; a
// failed launch is reported, but the function still returns.
RelicOnBoard relic_over_pegs(ShippedBoard& board, const char* catalog_id, const BoardOf& layout = {}) {
    for (size_t i = 0; i < layout.pegs.size(); ++i) {
        board.place_peg(layout.pegs[i], SLOT - 1 + static_cast<int64_t>(i));
    }
    // The place in the list is the index used later: the first id is the bucket that `land(node,
    // 0)` lands in.
    test::deal_buckets(board, layout.buckets);
    RelicOnBoard placed;
    placed.ball = board.add_ball("ball.standard");
    placed.relic = board.add_relic(catalog_id);
    // Ball and relic both join the run before the round starts, and the launch comes last. A row
    // that adds a second relic afterwards starts the round and launches once more, so that the new
    // relic takes part as well.
    board.start_round();
    placed.node = board.launch(placed.ball);
    EXPECT_NE(placed.node, nullptr);
    return placed;
}

/// The board resolving that the player's next ball of the round is ready, with `pending_after`
/// balls of the round still to come after it.
BoardStep launch_ready(ShippedBoard& board, const std::shared_ptr<game::BallItem>& ball,
                       int64_t pending_after) {
    // This reports the launch without creating an actor: a row may keep hitting with the node it
    // already has. `pending_after` of 0 means this is the last ball of the round.
    return board.record([&] { board.controller.actions()->notify_player_launch_ready(ball, pending_after); });
}

// Searches by the item's own `id()`, not by its `catalog_id`, so the question is about this very
// item.
bool owned(ShippedBoard& board, const game::ItemRef& item) {
    return board.database.get_item_by_id(item->id()) != nullptr;
}

// One row per relic: catalogue id, the promise in words, and a function that proves it on a fresh
// board. Expected numbers are read from the relic's tunables, so rebalancing a value need not
// touch the row. Where the layout itself depends on a value, the row first asserts that value, and
// a change there calls for a new layout.
const std::vector<ShippedItemRow> ROWS = {
    // ---- landings -----------------------------------------------------------------------------
    {"relic.brass_lens", "every landing scores its multiplier",
     [](ShippedBoard& board) {
         auto [lens, ball, node] = relic_over_pegs(board, "relic.brass_lens");
         // The last argument names the source whose entries are wanted, here the relic itself.
         // Comparing with a one-element vector checks two things at once: the value, and that the
         // relic contributed exactly once to this landing.
         EXPECT_EQ(lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", lens.get()),
                   std::vector<double>{tunable_real(lens, "multiplier")});
     }},
    {"relic.triad_charm", "a landing in a bucket whose score is a multiple of its divisor scores more",
     [](ShippedBoard& board) {
         auto [charm, ball, node] =
             relic_over_pegs(board, "relic.triad_charm", {.buckets = {"bucket.x3_2", "bucket.x2_1"}});
         // The buckets are chosen for a divisor of 3: a score of 3 is a multiple of it and 2 is
         // not. With another divisor the two landings below would no longer show a hit and a miss.
         ASSERT_EQ(tunable_int(charm, "divisor"), 3);
         EXPECT_EQ(lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", charm.get()),
                   std::vector<double>{tunable_real(charm, "multiplier")});
         EXPECT_TRUE(
             lane_values(board.land(node, 1), "bucket_land", "bucket_extra_multiplier", charm.get()).empty());
     }},
    {"relic.hermit_lantern",
     "isolated, with fewer positive buckets than its limit, landings score its multiplier",
     [](ShippedBoard& board) {
         auto [lantern, ball, node] = relic_over_pegs(
             board, "relic.hermit_lantern", {.buckets = {"bucket.x2_1", "bucket.x3_2", "bucket.empty"}});
         // The layout fits a limit of 3: x2 and x3 are two positive buckets and the empty one does
         // not count, so 2 < 3 holds. Turning the empty bucket into x5 makes three, and 3 < 3
         // fails.
         ASSERT_EQ(tunable_int(lantern, "bucket_limit"), 3);
         EXPECT_EQ(lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", lantern.get()),
                   std::vector<double>{tunable_real(lantern, "multiplier")});
         board.set_bucket(2, "bucket.x5_3");
         EXPECT_TRUE(lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", lantern.get())
                         .empty())
             << "three positive buckets";
         // Puts the bucket count back under the limit, so that the second ball launched next is
         // the one reason left for the multiplier to be absent.
         board.set_bucket(2, "bucket.empty");
         game::Ball* second = board.launch(board.add_ball("ball.standard"));
         EXPECT_TRUE(
             lane_values(board.land(second, 0), "bucket_land", "bucket_extra_multiplier", lantern.get())
                 .empty())
             << "two balls: not isolated";
     }},
    {"relic.empty_quiver", "landings score its multiplier for each ball slot below its base",
     [](ShippedBoard& board) {
         auto [quiver, ball, node] = relic_over_pegs(board, "relic.empty_quiver");
         EXPECT_TRUE(
             lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", quiver.get()).empty())
             << "no slot missing";
         // Two slots are missing, so the factor applies twice within one entry: a factor of 1.5
         // per slot would give 1.5 * 1.5 = 2.25. Two slots rather than one tell compounding apart
         // from a flat bonus.
         board.run.set_balls_per_run(tunable_int(quiver, "base_slots") - 2);
         const auto factors =
             lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", quiver.get());
         ASSERT_EQ(factors.size(), 1u);
         EXPECT_NEAR(factors[0], std::pow(tunable_real(quiver, "multiplier_per_missing_slot"), 2), 1e-9);
     }},
    {"relic.kings_share", "a landing in the single highest bucket adds the other positive buckets' scores",
     [](ShippedBoard& board) {
         auto [share, ball, node] =
             relic_over_pegs(board, "relic.kings_share",
                             {.buckets = {"bucket.x5_3", "bucket.x2_1", "bucket.x3_2", "bucket.empty"}});
         // The added scores are expressed as a multiplier on the landed bucket's own score: (5 + 2
         // + 3) / 5 = 2, and 5 * 2 = 10 is the sum of the positive buckets. The empty bucket adds
         // nothing.
         EXPECT_EQ(lane_values(board.land(node, 0), "bucket_land", "bucket_extra_multiplier", share.get()),
                   std::vector<double>{(5.0 + 2.0 + 3.0) / 5.0});
         EXPECT_TRUE(
             lane_values(board.land(node, 2), "bucket_land", "bucket_extra_multiplier", share.get()).empty())
             << "not the highest bucket";
     }},
    {"relic.lucky_coin", "the round's last ball drops onto empty buckets with one jackpot bucket",
     [](ShippedBoard& board) {
         auto [coin, ball, node] =
             relic_over_pegs(board, "relic.lucky_coin",
                             {.buckets = {"bucket.x5_3", "bucket.x2_1", "bucket.x3_2", "bucket.x1_0"}});
         // With one ball still to come the field must stay as dealt; the same call with 0 is what
         // sets the relic off.
         launch_ready(board, ball, 1);
         EXPECT_EQ(board.bucket(0)->bucket_item()->catalog_id, "bucket.x5_3") << "not the last ball yet";
         launch_ready(board, ball, 0);
         int jackpots = 0;
         int empties = 0;
         // Walks the field until `bucket` returns null. One jackpot and nine empties make ten
         // buckets, so the four dealt ones must all have been replaced.
         for (int64_t i = 0; board.bucket(i) != nullptr; ++i) {
             const std::string id = board.bucket(i)->bucket_item()->catalog_id;
             jackpots += id == "bucket.x100_jackpot" ? 1 : 0;
             empties += id == "bucket.empty" ? 1 : 0;
         }
         EXPECT_EQ(jackpots, 1);
         EXPECT_EQ(empties, 9);
     }},

    // ---- hits ---------------------------------------------------------------------------------
    {"relic.compass", "every hit scores its multiplier",
     [](ShippedBoard& board) {
         auto [compass, ball, node] = relic_over_pegs(board, "relic.compass");
         EXPECT_EQ(lane_values(board.hit(node, SLOT), "peg_hit", "hit_extra_multiplier", compass.get()),
                   std::vector<double>{tunable_real(compass, "hit_score_multiplier")});
     }},
    {"relic.crown", "every x effect of the items counts more: the ball's hit-score layers too",
     [](ShippedBoard& board) {
         auto [crown, ball, node] = relic_over_pegs(board, "relic.crown");
         const double layers = static_cast<double>(tunable_int(ball, "hit_score_layers"));
         // The entry is looked up under the ball, not the crown: the relic adds no entry of its
         // own here but raises the layer count of the ball's effect. With 1 layer and an amount of
         // 0.5, the ball would add 1.5 times the value of a layer.
         EXPECT_NEAR(lane_sum(board.hit(node, SLOT), "peg_hit", "hit_base_score_add", ball.get()),
                     (layers + tunable_real(crown, "amount")) * per_layer(board, ball), 1e-9);
     }},
    {"relic.hourglass", "every so many hits, later hits gain hit score for the run",
     [](ShippedBoard& board) {
         auto [hourglass, ball, node] = relic_over_pegs(board, "relic.hourglass");
         const int64_t every = tunable_int(hourglass, "hits_per_bonus");
         const double bonus = tunable_real(hourglass, "score_bonus_per_trigger");
         for (int64_t hit = 1; hit <= 2 * every; ++hit) {
             // Integer division counts the completed groups, and the hit that completes a group
             // already gains from it. With 10 hits per bonus, hits 1 to 9 expect 0, hits 10 to 19
             // one bonus and hit 20 two. Running to twice the period shows that bonuses add up.
             const double expected = static_cast<double>(hit / every) * bonus;
             EXPECT_DOUBLE_EQ(
                 lane_sum(board.hit(node, SLOT), "peg_hit", "hit_base_score_add", hourglass.get()), expected)
                 << hit;
         }
     }},
    {"relic.piggy_bank", "hits gain hit score for every so much cash in the wallet",
     [](ShippedBoard& board) {
         auto [piggy, ball, node] = relic_over_pegs(board, "relic.piggy_bank");
         board.run.wallet_cash = 25.0;
         // The quotient is not rounded down, so part of a layer counts too: at 10 cash per layer,
         // a wallet of 25 would add 2.5 hit score.
         EXPECT_DOUBLE_EQ(lane_sum(board.hit(node, SLOT), "peg_hit", "hit_base_score_add", piggy.get()),
                          25.0 / tunable_real(piggy, "cash_per_layer"));
         board.run.wallet_cash = 0.0;
         EXPECT_DOUBLE_EQ(lane_sum(board.hit(node, SLOT), "peg_hit", "hit_base_score_add", piggy.get()), 0.0);
     }},
    {"relic.rally_drum", "every so many hits in one shot, hits score more; each launch starts again",
     [](ShippedBoard& board) {
         auto [drum, ball, node] = relic_over_pegs(board, "relic.rally_drum");
         const int64_t every = tunable_int(drum, "hits_per_layer");
         // The hits before the threshold must add no entry at all. The next one, which reaches
         // `hits_per_layer`, is itself the first to score more, with 1 plus one layer's bonus.
         for (int64_t hit = 1; hit < every; ++hit) {
             EXPECT_TRUE(
                 lane_values(board.hit(node, SLOT), "peg_hit", "hit_extra_multiplier", drum.get()).empty());
         }
         const auto factors =
             lane_values(board.hit(node, SLOT), "peg_hit", "hit_extra_multiplier", drum.get());
         ASSERT_EQ(factors.size(), 1u);
         EXPECT_NEAR(factors[0], 1.0 + tunable_real(drum, "multiplier_per_layer"), 1e-9);
         // Restarts the count through the launch notice alone; the ball on the board and its node
         // stay in use. The hit after it is the first of a new shot and so is below the threshold
         // again.
         launch_ready(board, ball, 0);
         EXPECT_TRUE(
             lane_values(board.hit(node, SLOT), "peg_hit", "hit_extra_multiplier", drum.get()).empty())
             << "a new launch starts from none";
     }},
    {"relic.telescope", "hits on space pegs gain hit-score layers",
     [](ShippedBoard& board) {
         auto [telescope, ball, node] =
             relic_over_pegs(board, "relic.telescope", {.pegs = {"peg.stone", "peg.void", "peg.stone"}});
         // The void peg is in the middle slot and stones are on both sides, so the same ball shows
         // the gain on one peg and none on its neighbour. A layer is worth what it is worth for
         // this ball, hence `per_layer(board, ball)`.
         EXPECT_NEAR(lane_sum(board.hit(node, SLOT), "peg_hit", "hit_base_score_add", telescope.get()),
                     tunable_int(telescope, "hit_score_layers") * per_layer(board, ball), 1e-9);
         EXPECT_DOUBLE_EQ(
             lane_sum(board.hit(node, SLOT - 1), "peg_hit", "hit_base_score_add", telescope.get()), 0.0)
             << "a stone is no space peg";
     }},
    {"relic.philosophers_stone",
     "hits on gems gain a tenth of the ball's score for each gem level on the board",
     [](ShippedBoard& board) {
         auto [stone, ball, node] = relic_over_pegs(board, "relic.philosophers_stone",
                                                    {.pegs = {"peg.ruby", "peg.stone", "peg.sapphire"}});
         // The level is raised on the placed peg's item. The bonus counts the levels of both gems,
         // including the one being hit: 1 + 3 = 4, so a ball with score 10 would gain 10 * 0.1 * 4
         // = 4.
         board.peg(SLOT + 1)->peg_item()->level = 3;  // levels 1 and 3 on the board
         EXPECT_NEAR(lane_sum(board.hit(node, SLOT - 1), "peg_hit", "hit_base_score_add", stone.get()),
                     stat(board, ball, "score") * 0.1 * 4, 1e-9);
         EXPECT_DOUBLE_EQ(lane_sum(board.hit(node, SLOT), "peg_hit", "hit_base_score_add", stone.get()), 0.0)
             << "a hit on a stone";
     }},
    {"relic.splitting_wedge", "after a launch's first hit, splits split more layers",
     [](ShippedBoard& board) {
         auto [wedge, ball, node] = relic_over_pegs(board, "relic.splitting_wedge");
         // Asks the runtime directly how many layers a split of 1 would become, so no splitting
         // item is needed on the board. Two hits must still give 1 plus the amount, not 1 plus
         // twice the amount, and the next launch takes it back to 1.
         game::BoardActionRuntime& actions = *board.controller.actions();
         EXPECT_EQ(actions.resolve_split_layers(1), 1) << "before the first hit";
         board.hit(node, SLOT);
         board.hit(node, SLOT);
         EXPECT_EQ(actions.resolve_split_layers(1), 1 + tunable_int(wedge, "amount"))
             << "once, however many hits";
         board.launch(ball);
         EXPECT_EQ(actions.resolve_split_layers(1), 1) << "a new launch";
     }},

    // ---- destroys -----------------------------------------------------------------------------
    {"relic.horseshoe", "every destroy pays out once more",
     [](ShippedBoard& board) {
         auto [horseshoe, ball, node] = relic_over_pegs(
             board, "relic.horseshoe", {.pegs = {"peg.stone", "peg.glass_shard", "peg.stone"}});
         // One payout belongs to the destroyed shard itself and the rest come from the relic: with
         // 1 extra trigger the hit records two.
         EXPECT_EQ(board.hit(node, SLOT).of("destroy_payout").size(),
                   1u + static_cast<size_t>(tunable_int(horseshoe, "extra_triggers")));
     }},
    {"relic.demolition_ledger", "every so many destroys, every ball gains score for the run",
     [](ShippedBoard& board) {
         auto [ledger, ball, node] = relic_over_pegs(board, "relic.demolition_ledger",
                                                     {.pegs = {"peg.stone", "peg.glass_shard", "peg.stone"}});
         const double before = stat(board, ball, "score");
         const int64_t every = tunable_int(ledger, "events_per_trigger");
         for (int64_t destroy = 1; destroy <= every; ++destroy) {
             board.hit(node, SLOT);
             // Puts the broken shard back, so that the next pass has a peg to destroy. The score
             // is read after every destroy and may rise at the last one alone, which pins the
             // trigger to exactly `events_per_trigger`.
             board.controller.pegs()->setup_pegs();
             EXPECT_DOUBLE_EQ(stat(board, ball, "score"),
                              before + (destroy == every ? tunable_real(ledger, "score_bonus") : 0.0))
                 << destroy;
         }
     }},
    {"relic.picnic_basket", "every so many food items destroyed, every ball gains score for the run",
     [](ShippedBoard& board) {
         auto [basket, ball, node] = relic_over_pegs(
             board, "relic.picnic_basket", {.pegs = {"peg.glass_shard", "peg.chicken", "peg.stone"}});
         const double before = stat(board, ball, "score");
         // If this destroy counted as food, the mark would be reached one chicken early, and the
         // check at the top of the loop would fail on its last pass.
         board.hit(node, SLOT - 1);  // glass is no food
         board.controller.pegs()->setup_pegs();
         const int64_t every = tunable_int(basket, "food_items_per_mark");
         for (int64_t destroy = 1; destroy <= every; ++destroy) {
             // Checked before the hit, so it covers the destroys so far; the effect of the last
             // chicken is read after the loop.
             EXPECT_DOUBLE_EQ(stat(board, ball, "score"), before) << destroy;
             board.hit(node, SLOT);  // the chicken breaks for the shot
             board.controller.pegs()->setup_pegs();
         }
         EXPECT_DOUBLE_EQ(stat(board, ball, "score"), before + tunable_real(basket, "score_per_layer"));
     }},
    {"relic.phantom_urn", "a landing pays out as a destroy of the ball for now; the ball stays",
     [](ShippedBoard& board) {
         auto [urn, ball, node] = relic_over_pegs(board, "relic.phantom_urn");
         // Exactly one destroy payout is recorded although the ball is still active afterwards:
         // the landing pays as a destroy without removing anything.
         const BoardStep step = board.land(node, 0);
         ASSERT_EQ(step.of("destroy_payout").size(), 1u);
         EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 1);
         EXPECT_TRUE(test::shown(board, tunable(urn, "feedback_text").as_string()));
     }},

    // ---- imperishable charges and echo ----------------------------------------------------------
    {"relic.tortoise_shell", "every few contacts of a fire give the ball imperishable charges",
     [](ShippedBoard& board) {
         auto [shell, ball, node] = relic_over_pegs(board, "relic.tortoise_shell");
         const int64_t every = tunable_int(shell, "hits_per_charge");
         const int64_t charges = tunable_int(shell, "charges");
         for (int64_t contact = 1; contact <= 2 * every + 1; ++contact) {
             board.hit(node, SLOT);
             // Evaluated from the left, so the division drops the remainder before the
             // multiplication. With 3 hits per charge and 1 charge, contacts 1 and 2 expect 0, 3
             // to 5 expect 1, and 6 and 7 expect 2. The loop goes one contact past the second
             // grant to show that it gives nothing extra.
             EXPECT_EQ(ball->imperishable_charges, contact / every * charges) << contact;
         }
     }},
    {"relic.phoenix_feather",
     "after its hits the next hit gives the ball a charge and destroys it for now; "
     "the charge blocks the removal",
     [](ShippedBoard& board) {
         auto [feather, ball, node] = relic_over_pegs(board, "relic.phoenix_feather");
         // The priming hits must not destroy the ball. The hit after them does everything at once:
         // it grants the charge, destroys the ball with one payout and spends the charge on
         // keeping it, which leaves one active ball and zero charges.
         for (int64_t hit = 0; hit < tunable_int(feather, "hits_to_prime"); ++hit) {
             EXPECT_TRUE(board.hit(node, SLOT).of("ball_destroy").empty()) << hit;
         }
         const BoardStep spend = board.hit(node, SLOT);
         EXPECT_EQ(spend.of("ball_destroy").size(), 1u);
         EXPECT_EQ(spend.of("destroy_payout").size(), 1u);
         EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 1) << "the charge saved it";
         EXPECT_EQ(ball->imperishable_charges, 0) << "and was spent";
     }},
    {"relic.lone_star", "a single ball gains charges, echo and a hit-score multiplier once a round",
     [](ShippedBoard& board) {
         auto [star, ball, node] = relic_over_pegs(board, "relic.lone_star");
         const double multiplier = stat(board, ball, "hit_score_multiplier");
         launch_ready(board, ball, 0);
         // The second notice in the same round must change nothing. If the relic acted twice, the
         // charges and refires would double and the multiplier would be applied twice.
         launch_ready(board, ball, 0);
         EXPECT_EQ(ball->imperishable_charges, tunable_int(star, "imperishable_charges"));
         EXPECT_EQ(ball->pending_regeneration_refires, tunable_int(star, "regeneration_layers"));
         EXPECT_DOUBLE_EQ(stat(board, ball, "hit_score_multiplier"),
                          multiplier * tunable_real(star, "hit_score_multiplier"));
         // A new round, so the once-a-round limit no longer explains a missing grant; the second
         // ball does. The first ball keeps the charges of the earlier round and gains no more.
         auto second = board.add_ball("ball.standard");
         board.start_round();
         launch_ready(board, ball, 1);
         EXPECT_EQ(second->imperishable_charges, 0) << "two balls: none is alone";
         EXPECT_EQ(ball->imperishable_charges, tunable_int(star, "imperishable_charges"));
     }},
    {"relic.forge_heart", "imperishable given to a ball becomes score for the run",
     [](ShippedBoard& board) {
         auto [heart, ball, node] = relic_over_pegs(board, "relic.forge_heart");
         // The tortoise shell is the source of the imperishable charge. It joins after the helper
         // has already started a round, hence the new round and the new launch before any hit.
         board.add_relic("relic.tortoise_shell");
         board.start_round();
         node = board.launch(ball);
         const double before = stat(board, ball, "score");
         // Three contacts are meant to yield exactly one charge, as the single `score_per_charge`
         // below shows. The count is fixed here, so a change to the tortoise shell's
         // `hits_per_charge` or `charges` can upset this row.
         for (int contact = 0; contact < 3; ++contact) {
             board.hit(node, SLOT);
         }
         EXPECT_EQ(ball->imperishable_charges, 0);
         EXPECT_DOUBLE_EQ(stat(board, ball, "score"), before + tunable_real(heart, "score_per_charge"));
     }},
    {"relic.echo_shell", "imperishable given to a ball becomes as much echo",
     [](ShippedBoard& board) {
         auto [shell, ball, node] = relic_over_pegs(board, "relic.echo_shell");
         board.add_relic("relic.tortoise_shell");
         board.start_round();
         node = board.launch(ball);
         for (int contact = 0; contact < 3; ++contact) {
             board.hit(node, SLOT);
         }
         // The charge is converted, not copied: none is left on the ball and one refire is pending
         // in its place. As in the forge heart row, this relies on three contacts giving one
         // charge.
         EXPECT_EQ(ball->imperishable_charges, 0);
         EXPECT_EQ(ball->pending_regeneration_refires, 1);
     }},
    {"relic.metronome", "every so many landings the ball gains echo and fires again",
     [](ShippedBoard& board) {
         auto [metronome, ball, node] = relic_over_pegs(board, "relic.metronome");
         const int64_t every = tunable_int(metronome, "lands_per_refire");
         for (int64_t landing = 1; landing <= every; ++landing) {
             const BoardStep step = test::land_in_bucket(board, node, 0);
             // Landings before the last must issue no refire command, and the last exactly one.
             EXPECT_EQ(test::distinct_commands(step, "refire_ball").size(), landing == every ? 1u : 0u)
                 << landing;
             // The landed ball is launched again for the next pass, and its new node replaces the
             // old one.
             node = board.launch(ball);
         }
     }},

    // ---- gems ---------------------------------------------------------------------------------
    {"relic.alchemy_flask", "every item counts as a gem: hits on stones charge the crystal",
     [](ShippedBoard& board) {
         auto [flask, ball, node] = relic_over_pegs(board, "relic.alchemy_flask",
                                                    {.pegs = {"peg.stone", "peg.crystal", "peg.stone"}});
         auto crystal = board.peg(SLOT)->peg_item();
         const int64_t hits = tunable_int(crystal, "hits_per_level");
         // All but one of the hits strike the left stone and the last strikes the right one, so
         // the crystal's count must be shared between pegs. Neither stone would charge it without
         // the relic.
         for (int64_t hit = 1; hit < hits; ++hit) {
             EXPECT_TRUE(test::distinct_commands(board.hit(node, SLOT - 1), "level_random_gem").empty())
                 << hit;
         }
         const auto levels = test::distinct_commands(board.hit(node, SLOT + 1), "level_random_gem");
         ASSERT_EQ(levels.size(), 1u);
         // The cast is unchecked. It relies on the list holding only `level_random_gem` commands,
         // and the size assertion above guards the access to `levels[0]`.
         EXPECT_EQ(std::static_pointer_cast<game::LevelRandomGemCommand>(levels[0])->trigger_count,
                   tunable_int(crystal, "random_gems_per_trigger"));
     }},
    {"relic.pickaxe", "every gem level gain is one level higher",
     [](ShippedBoard& board) {
         auto [pickaxe, ball, node] =
             relic_over_pegs(board, "relic.pickaxe", {.pegs = {"peg.ruby", "peg.crystal", "peg.sapphire"}});
         auto crystal = board.peg(SLOT)->peg_item();
         // Which gem gains the level is random, so the row compares the sum over all three pegs,
         // the crystal included, instead of guessing the one chosen.
         const auto levels = [&] {
             return board.peg(SLOT - 1)->peg_item()->level + crystal->level +
                    board.peg(SLOT + 1)->peg_item()->level;
         };
         const int64_t before = levels();
         for (int64_t hit = 0; hit < tunable_int(crystal, "hits_per_level"); ++hit) {
             board.hit(node, SLOT - 1);
         }
         // Each gem picked gains its usual level and one more from the pickaxe, hence the factor
         // 2: one gem per trigger raises the sum by 2.
         EXPECT_EQ(levels(), before + 2 * tunable_int(crystal, "random_gems_per_trigger"));
     }},

    // ---- the run ------------------------------------------------------------------------------
    {"relic.ball_pouch", "ball slots rise while it is equipped",
     [](ShippedBoard& board) {
         const int64_t slots = board.run.balls_per_run();
         auto pouch = board.add_relic("relic.ball_pouch");
         EXPECT_EQ(board.run.balls_per_run(), slots + tunable_int(pouch, "amount"));
         // Slot 0 holds the pouch because it is the only relic added. The slot count must fall
         // back to its old value, so the gain lasts only while the relic is equipped.
         board.loadout.unequip_relic_from_slot(0);
         EXPECT_EQ(board.run.balls_per_run(), slots);
     }},
    {"relic.bostco_card", "shop purchases cost less",
     [](ShippedBoard& board) {
         // Taken with `own` and not `add_relic`, because only its price matters here; adding it as
         // a relic would set off its rule on acquisition and use it up.
         auto offer = board.own("relic.bucket_doubler");
         const double full = game::ShopPriceResolver::get_rounded_purchase_cost(offer.get(), &board.run);
         auto card = board.add_relic("relic.bostco_card");
         // The discount is applied to the already rounded full price and then rounded up: a price
         // of 10 at a rate of 0.25 gives 7.5 and so costs 8.
         EXPECT_DOUBLE_EQ(game::ShopPriceResolver::get_rounded_purchase_cost(offer.get(), &board.run),
                          std::ceil(full * (1.0 - tunable_real(card, "rate"))));
     }},
    {"relic.bucket_doubler", "when acquired every bucket scores more for the run; used up at once",
     [](ShippedBoard& board) {
         // The buckets have to be on the field before the relic is added, since it acts at that
         // moment. Their scores are then read through the run's modifier registry, where plain
         // scores of 2 and 5 appear multiplied.
         test::deal_buckets(board, {"bucket.x2_1", "bucket.x5_3"});
         auto doubler = board.add_relic("relic.bucket_doubler");
         EXPECT_FALSE(owned(board, doubler)) << "used up at once";
         auto* registry = &board.run.ensure_stat_modifier_registry();
         EXPECT_DOUBLE_EQ(board.bucket(0)->bucket_item()->get_preview_score_value(registry),
                          2.0 * tunable_real(doubler, "multiplier"));
         EXPECT_DOUBLE_EQ(board.bucket(1)->bucket_item()->get_preview_score_value(registry),
                          5.0 * tunable_real(doubler, "multiplier"));
     }},
    {"relic.sacrifice", "when acquired half the other relics and every empty bucket leave the run",
     [](ShippedBoard& board) {
         std::vector<game::ItemRef> others;
         for (const char* id : {"relic.brass_lens", "relic.compass", "relic.horseshoe", "relic.hourglass"}) {
             others.push_back(board.add_relic(id));
         }
         test::deal_buckets(board, {"bucket.empty", "bucket.x2_1"});
         // Relics, field and draw pile are all set up before the sacrifice joins, because it acts
         // as soon as it is acquired. Both piles mix empty and scoring buckets, to show that only
         // the empty ones go.
         board.run.bucket_deck->draw_pile = {"bucket.empty", "bucket.x3_2", "bucket.empty"};
         auto sacrifice = board.add_relic("relic.sacrifice");
         ASSERT_EQ(tunable(sacrifice, "bucket_catalog_id").as_string(), "bucket.empty");
         EXPECT_FALSE(owned(board, sacrifice)) << "used up at once";
         int kept = 0;
         for (const auto& other : others) {
             kept += owned(board, other) ? 1 : 0;
         }
         // Half of four relics stay. Only the number is checked, not which ones.
         EXPECT_EQ(kept, 2);
         EXPECT_EQ(board.run.bucket_deck->draw_pile, std::vector<std::string>{"bucket.x3_2"});
         // The two piles lose a bucket differently: the draw pile gets shorter, while the field
         // keeps a blank entry in its place, so x2 stays at index 1.
         EXPECT_EQ(board.run.bucket_deck->field_pile, (std::vector<std::string>{"", "bucket.x2_1"}));
     }},
    {"relic.federal_reserve",
     "cash gained on the board raises every peg's hit-score multiplier and every "
     "ball's multiplier",
     [](ShippedBoard& board) {
         auto [reserve, ball, node] = relic_over_pegs(board, "relic.federal_reserve");
         auto peg = board.peg(SLOT)->peg_item();
         const double peg_before = stat(board, peg, "hit_score_multiplier");
         const double ball_before = stat(board, ball, "multiplier");
         const double per_layer_cash = tunable_real(reserve, "cash_per_layer");
         board.record([&] { board.controller.actions()->notify_cash_gained(per_layer_cash - 1.0); });
         EXPECT_DOUBLE_EQ(stat(board, ball, "multiplier"), ball_before) << "not a layer yet";
         // The rest of the first gain must carry over. At 10 cash per layer the gains are 9 and
         // 11: no layer at first, then 20 in all and two layers. Without the carry, 11 alone would
         // make just one.
         board.record([&] { board.controller.actions()->notify_cash_gained(per_layer_cash + 1.0); });
         const double bonus = 2 * tunable_real(reserve, "multiplier_bonus");
         EXPECT_DOUBLE_EQ(stat(board, peg, "hit_score_multiplier"), peg_before + bonus);
         EXPECT_DOUBLE_EQ(stat(board, ball, "multiplier"), ball_before + bonus);
     }},
    {"relic.demon_contract", "at each round start half the bucket deck is replaced by demon buckets",
     [](ShippedBoard& board) {
         board.run.bucket_deck = std::make_shared<game::BucketDeck>();
         // A fixed seed makes the deck the same on every run.
         eng::Rng rng(39);
         board.run.bucket_deck->init_deck(&rng);
         const size_t cards = board.run.bucket_deck->draw_pile.size();
         auto contract = board.add_relic("relic.demon_contract");
         board.add_ball("ball.standard");
         board.start_round();
         const eng::Dictionary counts = tunable(contract, "replacement_catalog_counts").as_dictionary();
         int64_t demons = 0;
         int64_t others = 0;
         for (const std::string& card : board.run.bucket_deck->draw_pile) {
             (counts.has(card) ? demons : others) += 1;
         }
         int64_t added = 0;
         for (const auto& [id, count] : counts) {
             added += count.as_int();
         }
         EXPECT_EQ(demons, added);
         // Half the deck, rounded up, but at least the relic's minimum and at most the whole deck.
         // For 9 cards and a minimum of 2 that is max(5, 2) = 5 removed and 4 left; for 3 cards
         // and a minimum of 4 it is capped at 3.
         const int64_t removed = std::min<int64_t>(
             static_cast<int64_t>(cards), std::max<int64_t>((static_cast<int64_t>(cards) + 1) / 2,
                                                            tunable_int(contract, "minimum_removed")));
         EXPECT_EQ(others, static_cast<int64_t>(cards) - removed);
     }},
};

// Adds nothing to the shared fixture; it gives this table a suite name of its own, which the two
// macros below must both use.
class ShippedRelicItems : public test::ShippedItemTable {};

TEST_P(ShippedRelicItems, ItsRuleActsOnTheBoard) {
    play_row();
}

// Makes one separate test per row, so a failing relic does not stop the others from being tested.
// GoogleTest requires the names given by `shipped_row_name` to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Table, ShippedRelicItems, ::testing::ValuesIn(ROWS), test::shipped_row_name);

// A shipped relic with no row here would say nothing of what it does.
TEST(ShippedRelicTable, EveryRelicHasARow) {
    std::set<std::string> rows;
    for (const ShippedItemRow& row : ROWS) {
        // `insert` returns false in `second` when the id is already in the set, which is how a
        // relic listed twice is caught while the set is built.
        EXPECT_TRUE(rows.insert(row.catalog_id).second) << "two rows for " << row.catalog_id;
    }
    ShippedBoard board;
    for (const auto& entry : game::ItemsDatabase::get_relic_entries()) {
        const game::ItemRef relic = game::ItemsDatabase::load_entry(entry);
        ASSERT_NE(relic, nullptr);
        EXPECT_EQ(rows.count(relic->catalog_id), 1u) << relic->catalog_id << " has no row";
    }
}

}  // namespace
