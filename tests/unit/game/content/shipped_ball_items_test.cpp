/*
 * Plays the shipped balls on a test board and checks that their rules do what their own numbers
 * say, then that the English card states those numbers. rows() builds a table of callbacks, and
 * one parameterised test runs a row in a fixed order: arrange, start the round, act, see, card.
 * The callbacks of a row share one BallPlay, so what act leaves there, such as the ball's node or
 * the values saved in before, is what see reads. Two more tests check that the table covers the
 * ball manifest and that trail and splash suit the ball.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/contact_info.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/commands/transform_peg_command.h"
#include "game/actions/score/speed_score_settlement.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/bucket_field_controller.h"
#include "game/board/actors/comet_trail.h"
#include "game/core/short_number_text.h"
#include "game/core/vfx_request.h"
#include "game/items/bucket_deck.h"
#include "game/items/peg_item.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/bucket_field/mark_random_bucket_multiplier_on_roll.h"
#include "game/rules/bucket_field/replace_lowest_buckets_add_multiplier_on_roll.h"
#include "game/rules/destroy/area_destroy_on_first_hit.h"
#include "game/rules/destroy/destroy_hit_peg_add_ball_multiplier.h"
#include "game/rules/destroy/destroy_hit_peg_temp_by_rarity.h"
#include "game/rules/destroy/line_destroy_on_first_hit.h"
#include "game/rules/destroy/random_destroy_on_peg_hit.h"
#include "game/rules/mineral/crystal_mineralize_empty_peg.h"
#include "game/rules/mineral/mineral_ball_hit_score.h"
#include "game/rules/redirect/directed_bounce_projectile.h"
#include "game/rules/score/comet_tail_multiplier_growth.h"
#include "game/rules/score/current_ball_score_hit_score.h"
#include "game/rules/score/growth_score_per_peg_hit.h"
#include "game/rules/score/set_multiplier_on_roll.h"
#include "game/rules/score/speed_score_layers.h"
#include "game/rules/space/solar_flare_space_peg_growth.h"
#include "game/rules/space/space_debris_behavior.h"
#include "game/rules/spawn/slime_split_on_bumps.h"
#include "game/run/item_manifest_entry.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool_service.h"
#include "tests/support/shipped_ball_rows.h"

namespace {

using test::BallPlay;
using test::BoardStep;

/// A row of the table: a shipped ball, the board it needs, the step that sets its rule off and
/// what must be seen then, with the numbers read from the ball's own definition.
struct BallRow {
    // Catalog id. It creates the BallPlay, finds the definition whose card is read and, from after
    // the dot, names the test.
    std::string id;
    /// Tells two rows of one ball apart.
    std::string label;
    /// Pegs, buckets, relics and run values, before the round starts.
    std::function<void(BallPlay&)> arrange;
    /// After the round has started.
    std::function<BoardStep(BallPlay&)> act;
    // Gets what act returned. An ASSERT_ in here leaves this callback alone, so the card is still
    // checked after a failed one.
    std::function<void(BallPlay&, const BoardStep&)> see;
    /// What the English card must say, built from the definition's numbers.
    std::function<std::vector<std::string>(BallPlay&)> card;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BallRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const BallRow& row, std::ostream* out) {
    *out << row.id << (row.label.empty() ? "" : " ") << row.label;
}

// Slot 13 is the one the shared hit helpers aim at, so a row that uses them puts its peg there.
void stone_in_the_middle(BallPlay& p) {
    p.board.place_peg("peg.stone", 13);
}

// Has the signature of BallRow::act, so rows pass it as it stands. The launch's own step is
// dropped: the returned step covers the hit alone, and anything a rule does at launch has to be
// checked through the board or the ball.
BoardStep launch_and_hit_the_middle(BallPlay& p) {
    p.launch();
    return p.hit(13);
}

/// `middle` in slot 13 and `beside` in slot 14, which the ball hits one after the other.
std::function<void(BallPlay&)> two_pegs(std::string middle, std::string beside) {
    // Captured by value, because the table keeps this callback long after two_pegs has returned.
    return [middle, beside](BallPlay& p) {
        p.board.place_peg(middle, 13);
        p.board.place_peg(beside, 14);
    };
}

// The second hit is appended to the first, so slot 13's events come before slot 14's. Rows rely on
// that order when they read hits[0] and hits[1].
BoardStep launch_and_hit_both(BallPlay& p) {
    BoardStep step = launch_and_hit_the_middle(p);
    BallPlay::append(step, p.hit(14));
    return step;
}

/// The hit score the ball adds for `layers` layers of its own score.
double layered_hit_score(BallPlay& p, int64_t layers) {
    // One layer is a tenth of the score: with a score of 50 and 3 layers the hit adds 50 * 3 * 0.1
    // = 15. p.stat gives the ball's current value, growth included, while p.ball->score_value
    // stays the item's own number.
    return p.stat("score") * static_cast<double>(layers) * 0.1;
}

/// Where the laser ball is dropped: straight above the middle column of the board.
eng::Vector2 above_the_middle_column(BallPlay& p) {
    // Peg 2 gives the column. Positions grow downwards, so taking 120 off y lands above that peg.
    return p.board.peg(2)->get_global_position() - eng::Vector2(0.0f, 120.0f);
}

// Measured between the pegs' positions, not their edges; the bomb row compares the result with
// rule.radius as it is.
double distance(game::Peg* a, game::Peg* b) {
    return static_cast<double>((a->get_global_position() - b->get_global_position()).length());
}

// ---- balls whose only promise is their numbers ---------------------------------------------------

/// A hit deals the ball's damage and a landing in a bucket without a rule scores its score.
BallRow plain(const std::string& id, std::function<void(BallPlay&)> compare = nullptr) {
    // The card callback is left out of this row, so the test skips the card for the balls built
    // here.
    return {id, "", [](BallPlay& p) { p.board.place_peg("peg.brick", 13); },
            [](BallPlay& p) {
                BoardStep step = launch_and_hit_the_middle(p);
                BallPlay::append(step, p.land(0));
                return step;
            },
            [compare](BallPlay& p, const BoardStep& step) {
                // The step holds both the hit on the brick and the landing in bucket 0, one event
                // of each kind, which is why each can be fetched by its name.
                const auto damage = test::only(step, "peg_damage");
                ASSERT_NE(damage, nullptr);
                EXPECT_DOUBLE_EQ(damage->action->get_payload("amount").as_float(), p.ball->damage);
                const auto landing = test::only(step, "bucket_land");
                ASSERT_NE(landing, nullptr);
                EXPECT_DOUBLE_EQ(landing->settlement->trace->resolved_score, p.ball->score_value);
                // Runs last and may be null. It is not reached when the damage or the landing is
                // missing, since the ASSERT_ lines above leave the callback first.
                if (compare) {
                    compare(p);
                }
            }};
}

/// The standard ball's definition, which the plain balls' cards measure themselves against.
std::shared_ptr<game::BallItem> standard(BallPlay& p) {
    // The template is looked up, not added to the run as add_ball would do, so comparing with it
    // leaves the loadout as it was.
    return p.board.database.get_ball_template_by_catalog_id("ball.standard");
}

// Called twice: while GoogleTest registers the suite, before SetUpTestSuite has run, and again by
// the coverage test. Building a row must therefore not need a board or the English texts; whatever
// does belongs inside the callbacks.
std::vector<BallRow> rows() {
    std::vector<BallRow> table;

    table.push_back({"ball.standard", "", stone_in_the_middle, launch_and_hit_the_middle,
                     [](BallPlay& p, const BoardStep& step) {
                         const auto hit = test::only(step, "peg_hit");
                         ASSERT_NE(hit, nullptr);
                         const auto& rule = p.rule<game::CurrentBallScoreHitScore>();
                         // The stone puts nothing into this lane, as the second hit of the
                         // prospector row shows, so the whole sum comes from the ball.
                         EXPECT_DOUBLE_EQ(test::lane_sum(hit, "hit_base_score_add"),
                                          layered_hit_score(p, rule.hit_score_layers));
                     },
                     [](BallPlay& p) -> std::vector<std::string> {
                         return {std::to_string(p.rule<game::CurrentBallScoreHitScore>().hit_score_layers) +
                                 " layers"};
                     }});

    table.push_back({"ball.arrow", "", nullptr, [](BallPlay& p) { return p.launch(); },
                     [](BallPlay& p, const BoardStep&) {
                         // The node is the ball in flight. It is checked first because the flight
                         // values below are read through it.
                         ASSERT_NE(p.node, nullptr);
                         const auto& rule = p.rule<game::DirectedBounceProjectile>();
                         EXPECT_TRUE(p.node->projectile_enabled) << "the launch starts the straight flight";
                         EXPECT_DOUBLE_EQ(p.node->projectile_speed, rule.flight_speed);
                         // The ball has been launched but not bounced, so the full number of
                         // bounces must still be left.
                         EXPECT_EQ(p.node->projectile_bounces_left, rule.max_bounces);
                     },
                     [](BallPlay& p) -> std::vector<std::string> {
                         const auto& rule = p.rule<game::DirectedBounceProjectile>();
                         return {"at " + test::card_number(rule.flight_speed) + " speed",
                                 std::to_string(rule.max_bounces) + " times"};
                     }});

    table.push_back({"ball.axe", "",
                     [](BallPlay& p) {
                         // One peg for each of the four rarity factors, so the product checked
                         // below uses every factor exactly once.
                         p.board.place_peg("peg.stone", 11);       // common
                         p.board.place_peg("peg.escape_pod", 12);  // rare
                         p.board.place_peg("peg.aegis", 13);       // epic
                         p.board.place_peg("peg.ocean_star", 14);  // mythic
                     },
                     [](BallPlay& p) {
                         p.launch();
                         BoardStep all;
                         for (const int64_t slot : {11, 12, 13, 14}) {
                             BallPlay::append(all, p.hit(slot));
                         }
                         return all;
                     },
                     [](BallPlay& p, const BoardStep&) {
                         const auto& rule = p.rule<game::DestroyHitPegTempByRarity>();
                         for (const int64_t slot : {11, 12, 13, 14}) {
                             EXPECT_TRUE(p.peg_gone_for_round(slot)) << slot;
                         }
                         // The factors multiply instead of adding up. With factors of 1.1, 1.2,
                         // 1.5 and 2 a ball at 1 would end at 1.1 * 1.2 * 1.5 * 2 = 3.96. The
                         // small tolerance allows for rounding when the rule multiplies in another
                         // order.
                         EXPECT_NEAR(p.stat("multiplier"),
                                     p.ball->multiplier_value * rule.common_multiplier *
                                         rule.rare_multiplier * rule.epic_multiplier * rule.mythic_multiplier,
                                     1e-9);
                         EXPECT_EQ(p.board.count_vfx("peg.axe_absorb"), 4);
                     },
                     [](BallPlay& p) -> std::vector<std::string> {
                         const auto& rule = p.rule<game::DestroyHitPegTempByRarity>();
                         return {"x" + test::card_number(rule.common_multiplier) + " common",
                                 "x" + test::card_number(rule.rare_multiplier) + " rare",
                                 "x" + test::card_number(rule.epic_multiplier) + " epic",
                                 "x" + test::card_number(rule.mythic_multiplier) + " mythic"};
                     }});

    table.push_back({"ball.bomb", "",
                     [](BallPlay& p) {
                         // Stones at several distances from slot 13. Which of them the blast
                         // reaches is not written down here; see works it out from the positions
                         // and the radius.
                         for (const int64_t slot : {0, 8, 9, 12, 13, 14, 18, 19, 26}) {
                             p.board.place_peg("peg.stone", slot);
                         }
                     },
                     launch_and_hit_the_middle,
                     [](BallPlay& p, const BoardStep&) {
                         const auto& rule = p.rule<game::AreaDestroyOnFirstHit>();
                         int inside = 0;
                         int outside = 0;
                         // Slot 13 is left out of the count: as the centre, at distance 0, it
                         // would be inside whatever the radius is.
                         for (const int64_t slot : {0, 8, 9, 12, 14, 18, 19, 26}) {
                             const bool in_reach =
                                 distance(p.board.peg(slot), p.board.peg(13)) <= rule.radius;
                             (in_reach ? inside : outside) += 1;
                             // Works both ways: a peg in reach must be gone and a peg out of reach
                             // must remain. The distance is taken after the blast, so a peg that
                             // is gone for the round must still report its position.
                             EXPECT_EQ(p.peg_gone_for_round(slot), in_reach) << slot;
                         }
                         // With all the pegs on one side, a blast that took everything or nothing
                         // could pass the loop above. A new radius may call for other slots in
                         // arrange.
                         EXPECT_TRUE(inside > 0 && outside > 0) << "the board tells the radius";
                         EXPECT_TRUE(p.peg_gone_for_round(13)) << "the peg it hit goes too";
                         EXPECT_EQ(p.balls_in_play(), 0) << "then it breaks";
                         ASSERT_EQ(p.board.count_vfx("ball.bomb_explosion"), 1);
                     }});

    table.push_back(
        {"ball.coin_flip", "", nullptr, [](BallPlay& p) { return p.launch(); },
         [](BallPlay& p, const BoardStep&) {
             const auto& rule = p.rule<game::SetMultiplierOnRoll>();
             const double rolled = p.stat("multiplier");
             // The roll is not seeded here, so any outcome in the rule's list is accepted. The
             // exact comparison holds because the multiplier is set to a listed value, not reached
             // by arithmetic.
             EXPECT_NE(std::find(rule.outcomes.begin(), rule.outcomes.end(), rolled), rule.outcomes.end())
                 << rolled;
             // With a start position of 0, rfind can match at the very front and nowhere else, so
             // this asks whether the name begins with the prefix.
             EXPECT_EQ(p.ball->display_name.rfind(rule.label_prefix, 0), 0u) << p.ball->display_name;
             EXPECT_EQ(p.board.count_vfx("coin.flip"), 1);
         },
         [](BallPlay& p) -> std::vector<std::string> {
             std::vector<std::string> shown;
             for (const double outcome : p.rule<game::SetMultiplierOnRoll>().outcomes) {
                 shown.push_back("x" + test::card_number(outcome));
             }
             return shown;
         }});

    table.push_back(
        {"ball.comet", "", stone_in_the_middle,
         [](BallPlay& p) {
             p.launch();
             const auto& rule = p.rule<game::CometTailMultiplierGrowth>();
             // Stops one hit short of the tail: if hits_per_tail were 5, four hits happen here and
             // the fifth is the one returned to see.
             p.hits(13, static_cast<int>(rule.hits_per_tail) - 1);
             EXPECT_DOUBLE_EQ(p.stat("multiplier"), p.ball->multiplier_value) << "no tail yet";
             return p.hit(13);
         },
         [](BallPlay& p, const BoardStep&) {
             const auto& rule = p.rule<game::CometTailMultiplierGrowth>();
             // The gain shows in p.stat alone; multiplier_value keeps the ball's base number, so
             // it can serve as the starting point again after the next launch.
             EXPECT_DOUBLE_EQ(p.stat("multiplier"), p.ball->multiplier_value + rule.multiplier_gain);
             EXPECT_TRUE(p.shown("+" + test::card_number(rule.multiplier_gain) + "x"));
             // A second launch begins another shot. Growth kept on the flying ball's node would be
             // lost here.
             p.launch();
             EXPECT_DOUBLE_EQ(p.stat("multiplier"), p.ball->multiplier_value + rule.multiplier_gain)
                 << "the tail stays for the run";
         },
         [](BallPlay& p) -> std::vector<std::string> {
             const auto& rule = p.rule<game::CometTailMultiplierGrowth>();
             return {"Every " + std::to_string(rule.hits_per_tail) + " hits",
                     "+" + test::card_number(rule.multiplier_gain)};
         }});

    table.push_back(
        {"ball.crystal_seed", "", nullptr,  // slot 13 holds the plain empty peg
         launch_and_hit_the_middle,
         [](BallPlay& p, const BoardStep& step) {
             const auto& rule = p.rule<game::CrystalMineralizeEmptyPeg>();
             const auto hit = test::only(step, "peg_hit");
             ASSERT_NE(hit, nullptr);
             EXPECT_DOUBLE_EQ(test::lane_sum(hit, "hit_base_score_add"),
                              layered_hit_score(p, rule.hit_score_layers));
             // Read after the hit, so this is the mineral that has taken the empty peg's place.
             // Its kind and level are rolled, so they are checked against the rule's list and
             // range and not against fixed values.
             const auto mineral = p.board.peg(13)->peg_item();
             ASSERT_NE(mineral, nullptr);
             EXPECT_NE(
                 std::find(rule.mineral_templates.begin(), rule.mineral_templates.end(), mineral->catalog_id),
                 rule.mineral_templates.end())
                 << mineral->catalog_id;
             EXPECT_GE(mineral->level, rule.min_level);
             EXPECT_LE(mineral->level, rule.max_level);
             // Two lookups, one inside the other: the rule's own text is resolved first and then
             // put, with the rolled level, into the WITH_LEVEL text.
             EXPECT_TRUE(p.shown(game::FeedbackText::text(
                 game::FeedbackText::WITH_LEVEL, {eng::Variant(game::FeedbackText::text(rule.feedback_text)),
                                                  eng::Variant(mineral->level)})));
             EXPECT_EQ(p.balls_in_play(), 0);
             // Looked up by the id of this one ball, not by catalog id. The egg row makes the same
             // lookup and expects the opposite, since a broken egg stays in the run.
             EXPECT_EQ(p.board.database.get_ball_by_id(p.ball->id()), nullptr) << "the seed leaves the run";
         },
         [](BallPlay& p) -> std::vector<std::string> {
             const auto& rule = p.rule<game::CrystalMineralizeEmptyPeg>();
             // Layers are shown as a factor of the ball's score: 15 layers would read as x1.5.
             return {
                 "x" + test::card_number(static_cast<double>(rule.hit_score_layers) * 0.1) + " of the ball",
                 "level " + std::to_string(rule.min_level) + " to " + std::to_string(rule.max_level)};
         }});

    table.push_back(
        {"ball.dealer", "",
         [](BallPlay& p) {
             // The first field of a run, with two batches of higher cards waiting in the deck.
             p.board.controller.buckets()->setup_buckets();
             // The batches are granted after the field is dealt. Granted earlier, their higher
             // cards could already lie on the field, and there might be nothing better to draw.
             // The fixed seed gives the same batches on each run.
             eng::Rng rng(7);
             p.board.run.bucket_deck->grant_next_progression_batch(&rng);
             p.board.run.bucket_deck->grant_next_progression_batch(&rng);
         },
         [](BallPlay& p) {
             // Saved before the launch, because the launch itself replaces the buckets and see
             // runs too late to read the old scores.
             p.before = p.bucket_scores();
             return p.launch();
         },
         [](BallPlay& p, const BoardStep&) {
             const auto& rule = p.rule<game::ReplaceLowestBucketsAddMultiplierOnRoll>();
             const std::vector<double> after = p.bucket_scores();
             ASSERT_EQ(after.size(), p.before.size());
             // Among equal scores any of them counts as the lowest.
             std::vector<double> sorted = p.before;
             std::sort(sorted.begin(), sorted.end());
             // The highest score a replaced bucket may have had. With scores 5, 2, 1, 2 and a
             // bucket_count of 2, the sorted list is 1, 2, 2, 5 and the limit is 2, so either
             // bucket with a 2 may be the second one. bucket_count must lie between 1 and the
             // number of buckets.
             const double highest_low = sorted[static_cast<size_t>(rule.bucket_count) - 1];
             int raised = 0;
             for (size_t i = 0; i < after.size(); ++i) {
                 // A bucket counts as replaced when its score differs. The final count therefore
                 // also demands that each redraw really changed the score, as an equal card would
                 // go unnoticed.
                 if (after[i] != p.before[i]) {
                     raised += 1;
                     EXPECT_GT(after[i], p.before[i])
                         << "bucket " << i << " is redrawn only for a higher one";
                     EXPECT_LE(p.before[i], highest_low) << "bucket " << i << " was not among the lowest";
                 }
             }
             EXPECT_EQ(raised, rule.bucket_count);
         },
         [](BallPlay& p) -> std::vector<std::string> {
             return {"the " +
                     std::to_string(p.rule<game::ReplaceLowestBucketsAddMultiplierOnRoll>().bucket_count) +
                     " lowest"};
         }});

    // Doubled while it is the only equipped ball that is not a bomb; a second ball takes that away.
    for (const bool alone : {true, false}) {
        table.push_back(
            {"ball.demolition", alone ? "isolated" : "with_another_ball",
             [alone](BallPlay& p) {
                 // The second ball joins before the round starts, so the loadout is settled when
                 // the hits come.
                 if (!alone) {
                     p.board.add_ball("ball.standard");
                 }
                 two_pegs("peg.stone", "peg.wood")(p);
             },
             launch_and_hit_both,
             [alone](BallPlay& p, const BoardStep&) {
                 const auto& rule = p.rule<game::DestroyHitPegAddBallMultiplier>();
                 EXPECT_TRUE(p.peg_gone_for_round(13));
                 EXPECT_TRUE(p.peg_gone_for_round(14));
                 const double per_peg =
                     rule.multiplier_per_peg * (alone ? rule.solo_loadout_multiplier_scale : 1.0);
                 // Two pegs are destroyed, so the gain is added twice. With 0.5 per peg and a
                 // scale of 2, the ball ends 2 * 1.0 = 2 above its base when alone and 2 * 0.5 = 1
                 // above it beside another ball.
                 EXPECT_NEAR(p.stat("multiplier"), p.ball->multiplier_value + 2.0 * per_peg, 1e-9);
             },
             [](BallPlay& p) -> std::vector<std::string> {
                 return {"+" + test::card_number(
                                   p.rule<game::DestroyHitPegAddBallMultiplier>().multiplier_per_peg),
                         "doubled"};
             }});
    }

    // Luck lowers the chance: the luckiest run's egg never breaks.
    for (const double luck : {0.0, 50.0}) {
        table.push_back({"ball.egg", luck > 0.0 ? "lucky" : "unlucky",
                         [luck](BallPlay& p) {
                             // Set before the round starts, so all of the hits are rolled with
                             // this luck.
                             p.board.run.luck = luck;
                             stone_in_the_middle(p);
                         },
                         [](BallPlay& p) {
                             p.launch();
                             BoardStep all;
                             // Ends at the break, or after 200 hits so that a lucky egg cannot
                             // loop for good. The cap leaves an unlucky egg little room to survive
                             // by chance: at 5% per hit that would be 0.95 to the power of 200,
                             // about 0.000035. A much lower chance in the definition would need a
                             // higher cap.
                             for (int i = 0; i < 200 && p.balls_in_play() > 0; ++i) {
                                 BallPlay::append(all, p.hit(13));
                             }
                             return all;
                         },
                         [luck](BallPlay& p, const BoardStep& step) {
                             const bool breaks = luck <= 0.0;
                             EXPECT_EQ(p.balls_in_play(), breaks ? 0 : 1);
                             // A single break shows up as two destroy_ball commands in the
                             // collected step but as one shell effect, so the two counts differ on
                             // purpose.
                             EXPECT_EQ(step.commands("destroy_ball").size(), breaks ? 2u : 0u);
                             EXPECT_EQ(p.board.count_vfx("egg.shell.break"), breaks ? 1 : 0);
                             EXPECT_NE(p.board.database.get_ball_by_id(p.ball->id()), nullptr)
                                 << "a broken egg is back for the next shot";
                         },
                         [](BallPlay& p) -> std::vector<std::string> {
                             return {
                                 std::to_string(p.rule<game::RandomDestroyOnPegHit>().chance) + "% chance",
                                 "luck lowers it"};
                         }});
    }

    table.push_back({"ball.laser", "",
                     [](BallPlay& p) {
                         // The peg in slot 2 fixes the column the ball is dropped over. The other
                         // stones lie at various places below, some in the beam's path and some
                         // beside it.
                         for (const int64_t slot : {2, 11, 13, 15, 24}) {
                             p.board.place_peg("peg.stone", slot);
                         }
                     },
                     [](BallPlay& p) { return p.launch(above_the_middle_column(p)); },
                     [](BallPlay& p, const BoardStep&) {
                         const auto& rule = p.rule<game::LineDestroyOnFirstHit>();
                         // Worked out again from peg 2, not saved by act. It equals the drop point
                         // because the peg still reports the same position after the beam has
                         // removed it.
                         const eng::Vector2 origin = above_the_middle_column(p);
                         int in_path = 0;
                         for (const int64_t slot : {2, 11, 13, 15, 24}) {
                             const eng::Vector2 offset = p.board.peg(slot)->get_global_position() - origin;
                             // The beam is a rectangle hanging from the drop point, half its width
                             // to each side and range long. With a width of 40 and a range of 600,
                             // a peg 15 aside and 300 below is hit, while one 25 aside is missed.
                             const bool hit = std::abs(offset.x) <= rule.width / 2.0 && offset.y >= 0.0 &&
                                              offset.y <= rule.range;
                             in_path += hit ? 1 : 0;
                             EXPECT_EQ(p.peg_gone_for_round(slot), hit) << slot;
                         }
                         // Two or more pegs gone show that the beam passes through the first peg
                         // and goes on down the column.
                         EXPECT_GE(in_path, 2);
                         // Act makes no hit of its own: by the end of the launch step the beam has
                         // fired and the ball has left play.
                         EXPECT_EQ(p.balls_in_play(), 0) << "then it breaks";
                         EXPECT_EQ(p.board.count_vfx("ball.laser_beam"), 1);
                     }});

    table.push_back(
        {"ball.marker", "", [](BallPlay& p) { p.board.controller.buckets()->setup_buckets(); },
         [](BallPlay& p) {
             p.launch();
             // The marked bucket is chosen at random, so its index can be asked for only after the
             // launch and before the landing uses the mark up.
             game::BucketFieldController& field = *p.board.controller.buckets();
             game::Bucket* marked = field.marked_bucket();
             // An EXPECT_, because this callback returns a step and ASSERT_ works only in
             // functions that return void. The check in the return line then keeps a null bucket
             // from being used.
             EXPECT_NE(marked, nullptr) << "the launch marks a paying bucket";
             return marked != nullptr ? p.land(marked->get_index()) : BoardStep{};
         },
         [](BallPlay& p, const BoardStep& step) {
             const auto& rule = p.rule<game::MarkRandomBucketMultiplierOnRoll>();
             const auto landing = test::only(step, "bucket_land");
             ASSERT_NE(landing, nullptr);
             bool marked_entry = false;
             // Lane, value and source must all match in the same entry, so an equal multiplier
             // from some other item does not pass for the mark.
             for (const auto& entry : landing->settlement->trace->entries) {
                 marked_entry |= entry->lane == "bucket_extra_multiplier" &&
                                 eng::is_equal_approx(entry->value, rule.multiplier) &&
                                 entry->source_item == p.ball;
             }
             EXPECT_TRUE(marked_entry) << "the landing there scores the mark";
             EXPECT_EQ(p.board.controller.buckets()->marked_bucket(), nullptr) << "used up";
         },
         [](BallPlay& p) -> std::vector<std::string> {
             return {"x" + test::card_number(p.rule<game::MarkRandomBucketMultiplierOnRoll>().multiplier)};
         }});

    table.push_back(
        {"ball.prospector", "", two_pegs("peg.mine", "peg.stone"), launch_and_hit_both,
         [](BallPlay& p, const BoardStep& step) {
             const auto& rule = p.rule<game::MineralBallHitScore>();
             const auto hits = step.of("peg_hit");
             // The size is asserted before the indexing below, which would read past the end if a
             // hit were missing.
             ASSERT_EQ(hits.size(), 2u);
             EXPECT_DOUBLE_EQ(test::lane_sum(hits[0], "hit_base_score_add"),
                              layered_hit_score(p, rule.hit_score_layers));
             EXPECT_DOUBLE_EQ(test::lane_sum(hits[1], "hit_base_score_add"), 0.0) << "not a mine peg";
         },
         [](BallPlay& p) -> std::vector<std::string> {
             return {std::to_string(p.rule<game::MineralBallHitScore>().hit_score_layers) + " layers"};
         }});

    // The layers come with the launch; the landing of the moving ball scores them.
    table.push_back(
        {"ball.rocket", "", nullptr,
         [](BallPlay& p) {
             p.launch();
             // before, which holds bucket scores in the dealer row, here carries the layer count
             // of the launch. It is read now because see runs after the landing, when the value
             // may no longer be the launch's.
             p.before = {p.stat("speed_score_layers")};
             if (p.node != nullptr) {
                 // A fixed speed of 500 straight down makes the expected score computable;
                 // whatever speed the launch gave is overwritten just before the landing.
                 p.node->set_linear_velocity({0.0f, 500.0f});
             }
             return p.land(0);
         },
         [](BallPlay& p, const BoardStep& step) {
             const auto& rule = p.rule<game::SpeedScoreLayers>();
             ASSERT_EQ(p.before.size(), 1u);
             EXPECT_DOUBLE_EQ(p.before[0], static_cast<double>(rule.speed_score_layers));
             const auto landing = test::only(step, "bucket_land");
             ASSERT_NE(landing, nullptr);
             // Score times speed, divided by the settlement's constant, times the layers. With a
             // score of 10, a constant of 1000 and 3 layers this is 10 * 500 / 1000 * 3 = 15. The
             // 500 must match the speed set in act.
             const double speed_score = p.stat("score") * 500.0 /
                                        game::SpeedScoreSettlement::SPEED_SCORE_PER_MULTIPLIER *
                                        static_cast<double>(rule.speed_score_layers);
             bool scored = false;
             // The landing may commit other scores as well, so one command with the right amount
             // is enough. The amounts are compared with a tolerance because the settlement may
             // round differently.
             for (const auto& add : test::committed_by<game::AddScoreCommand>(landing, "add_score")) {
                 scored |= std::abs(add->amount - speed_score) < 1e-6;
             }
             EXPECT_TRUE(scored) << "a speed score of " << speed_score;
         },
         [](BallPlay& p) -> std::vector<std::string> {
             return {std::to_string(p.rule<game::SpeedScoreLayers>().speed_score_layers) + " Speed Score"};
         }});

    table.push_back({"ball.slime", "", stone_in_the_middle,
                     [](BallPlay& p) {
                         p.launch();
                         const auto& rule = p.rule<game::SlimeSplitOnBumps>();
                         // One hit short of a split, so the next hit is the one that divides the
                         // slime and the returned step contains its spawns.
                         p.hits(13, static_cast<int>(rule.hits_per_split) - 1);
                         EXPECT_EQ(p.balls_in_play(), 1) << "no split yet";
                         return p.hit(13);
                     },
                     [](BallPlay& p, const BoardStep& step) {
                         const auto& rule = p.rule<game::SlimeSplitOnBumps>();
                         // The spawns are taken from the hit that caused them. The size is
                         // asserted next, so a missing spawn cannot turn the loop into a check of
                         // nothing.
                         const auto spawns = test::committed_by<game::SpawnBallCommand>(
                             test::only(step, "peg_hit"), "spawn_ball");
                         ASSERT_EQ(spawns.size(), static_cast<size_t>(rule.split_layers));
                         for (const auto& spawn : spawns) {
                             ASSERT_NE(spawn->ball_item, nullptr);
                             EXPECT_EQ(spawn->generation_kind, "split");
                             // The score is shared out, not copied: a slime of 30 that splits into
                             // 3 gives clones of 10. The slime's current score is divided, so
                             // growth would be passed on too.
                             EXPECT_NEAR(spawn->ball_item->score_value,
                                         p.stat("score") / static_cast<double>(rule.split_layers), 1e-9);
                         }
                         // The 1 is the slime itself, which outlives the split. The space debris
                         // row has no such 1, because that ball breaks.
                         EXPECT_EQ(p.balls_in_play(), 1 + static_cast<int>(rule.split_layers))
                             << "the slime flies on beside its clones";
                     },
                     [](BallPlay& p) -> std::vector<std::string> {
                         const auto& rule = p.rule<game::SlimeSplitOnBumps>();
                         return {"Every " + std::to_string(rule.hits_per_split) + " hits",
                                 std::to_string(rule.split_layers) + " smaller"};
                     }});

    table.push_back(
        {"ball.snowball", "", stone_in_the_middle,
         [](BallPlay& p) {
             BoardStep step = launch_and_hit_the_middle(p);
             BallPlay::append(step, p.hit(13));  // twice
             return step;
         },
         [](BallPlay& p, const BoardStep&) {
             const auto& rule = p.rule<game::GrowthScorePerPegHit>();
             // Two hits add the amount twice: a score of 10 with an amount of 4 ends at 10 + 2 * 4
             // = 18, while score_value stays 10.
             EXPECT_DOUBLE_EQ(p.stat("score"), p.ball->score_value + 2.0 * rule.amount);
             // The text shows the growth of a single hit, not the total, and goes through the same
             // short number format as the board's own text.
             EXPECT_TRUE(p.shown(game::FeedbackText::text(
                 rule.feedback_text, {eng::Variant(game::ShortNumberText::format_number(rule.amount))})));
             p.launch();
             EXPECT_DOUBLE_EQ(p.stat("score"), p.ball->score_value + 2.0 * rule.amount)
                 << "the growth stays for the run";
         },
         [](BallPlay& p) -> std::vector<std::string> {
             return {"+" + test::card_number(p.rule<game::GrowthScorePerPegHit>().amount) + " score"};
         }});

    table.push_back(
        {"ball.solar_flare", "", two_pegs("peg.escape_pod", "peg.stone"),  // a space peg and a plain one
         launch_and_hit_both,
         [](BallPlay& p, const BoardStep& step) {
             const auto& rule = p.rule<game::SolarFlareSpacePegGrowth>();
             const auto hits = step.of("peg_hit");
             ASSERT_EQ(hits.size(), 2u);
             // Both hits earn the layered score, whatever the peg. The kind of peg matters only
             // for the multiplier checked afterwards.
             for (const auto& hit : hits) {
                 EXPECT_DOUBLE_EQ(test::lane_sum(hit, "hit_base_score_add"),
                                  layered_hit_score(p, rule.hit_score_layers));
             }
             const auto space = p.board.peg(13)->peg_item();
             const auto stone = p.board.peg(14)->peg_item();
             // Given an item, p.stat reads that item's value instead of the ball's. The stone in
             // the next line is the control: it was hit in the same way but is no space peg, so it
             // must not grow.
             EXPECT_DOUBLE_EQ(p.stat(space, "multiplier"), space->multiplier_value + rule.multiplier_gain);
             EXPECT_DOUBLE_EQ(p.stat(stone, "multiplier"), stone->multiplier_value);
         },
         [](BallPlay& p) -> std::vector<std::string> {
             return {"+" + test::card_number(p.rule<game::SolarFlareSpacePegGrowth>().multiplier_gain) +
                     " multiplier"};
         }});

    // This row has no card callback; the card is read once, by the first_hit row of the same ball.
    table.push_back({"ball.space_debris", "launch", nullptr, [](BallPlay& p) { return p.launch(); },
                     [](BallPlay& p, const BoardStep&) {
                         const auto& rule = p.rule<game::SpaceDebrisBehavior>();
                         ASSERT_NE(p.node, nullptr);
                         EXPECT_DOUBLE_EQ(p.node->get_gravity_scale(), rule.gravity_scale) << "it floats";
                         // The tolerance is wider than for plain sums, since the length is
                         // computed from the two components of the velocity. The direction is left
                         // open.
                         EXPECT_NEAR(p.node->get_linear_velocity().length(), rule.launch_speed, 1e-3);
                     }});
    table.push_back({"ball.space_debris", "first_hit", stone_in_the_middle, launch_and_hit_the_middle,
                     [](BallPlay& p, const BoardStep& step) {
                         const auto& rule = p.rule<game::SpaceDebrisBehavior>();
                         EXPECT_TRUE(p.shown("Split"));
                         EXPECT_EQ(step.commands("destroy_ball").size(), 2u) << "its first hit breaks it";
                         // The pieces come from the payout of the destruction, not from the peg
                         // hit as the slime's clones do, so they are looked for under another
                         // event.
                         const auto spawns = test::committed_by<game::SpawnBallCommand>(
                             test::only(step, "destroy_payout"), "spawn_ball");
                         ASSERT_EQ(spawns.size(), static_cast<size_t>(rule.split_count));
                         for (const auto& spawn : spawns) {
                             ASSERT_NE(spawn->ball_item, nullptr);
                             EXPECT_EQ(spawn->ball_item->catalog_id, rule.mini_debris_catalog_id);
                             // The pieces share the item's own score_value: 12 split into 4 pieces
                             // gives 3 each. The slime row divides the current score from p.stat
                             // instead.
                             EXPECT_NEAR(spawn->ball_item->score_value,
                                         p.ball->score_value / static_cast<double>(rule.split_count), 1e-9);
                         }
                         EXPECT_EQ(p.balls_in_play(), static_cast<int>(rule.split_count))
                             << "only the pieces fly on";
                     },
                     [](BallPlay& p) -> std::vector<std::string> {
                         return {std::to_string(p.rule<game::SpaceDebrisBehavior>().split_count) + " pieces"};
                     }});

    // Measured against the standard ball and not against a number, so both definitions can be
    // rebalanced as long as copper stays ahead.
    table.push_back(plain("ball.copper", [](BallPlay& p) {
        EXPECT_GT(p.ball->damage, standard(p)->damage) << "hits a little harder";
    }));
    table.push_back(plain(
        "ball.iron", [](BallPlay& p) { EXPECT_GT(p.ball->damage, standard(p)->damage) << "hard-hitting"; }));
    table.push_back(plain("ball.marble", [](BallPlay& p) {
        EXPECT_GT(p.ball->score_value, standard(p)->score_value) << "a little extra score";
    }));
    // No comparison for this ball and the next two: the damage and landing checks in plain are all
    // that is asked of them.
    table.push_back(plain("ball.pebble"));
    table.push_back(plain("ball.mini_debris"));
    table.push_back(plain("ball.golden"));
    table.push_back(plain("ball.silver", [](BallPlay& p) {
        EXPECT_GT(p.ball->damage, standard(p)->damage) << "hits harder than a plain ball";
        EXPECT_GT(p.ball->score_value, standard(p)->score_value) << "lands for more score";
    }));

    // A run owns one: the shop stops offering it once it is owned.
    table.push_back({"ball.golden", "unique", nullptr, [](BallPlay&) { return BoardStep{}; },
                     [](BallPlay& p, const BoardStep&) {
                         EXPECT_TRUE(p.ball->unique);
                         // A second run that owns nothing, set against the board's run, which
                         // holds the ball under test. Both pools use the same database, so
                         // ownership is what tells the two answers apart.
                         game::RunState fresh;
                         const auto offered = [&](game::RunState* run) {
                             const game::OfferPoolService pool(run, &p.board.database);
                             // The range runs from the common to the mythic rarity, so the ball
                             // cannot be missing merely because its rarity was not asked for.
                             for (const auto& entry : pool.get_candidate_entries(
                                      game::OfferPool::Type::SHOP, game::Item::Rarity::COMMON,
                                      game::Item::Rarity::MYTHIC)) {
                                 if (entry.catalog_id == "ball.golden") {
                                     return true;
                                 }
                             }
                             return false;
                         };
                         EXPECT_TRUE(offered(&fresh)) << "offered while not owned";
                         EXPECT_FALSE(offered(&p.board.run)) << "never once owned";
                     }});
    return table;
}

/// The board plays in English, as a new player's game does, and the cards are read in it.
class ShippedBallItems : public ::testing::TestWithParam<BallRow> {
protected:
    // One set of texts serves all the rows of this suite. It is created before the first row
    // plays, so the feedback shown on the board and the cards come out in the language the rows
    // expect.
    static void SetUpTestSuite() { _texts = std::make_unique<test::ShippedEnglishTexts>(); }
    static void TearDownTestSuite() { _texts.reset(); }

private:
    // Static because GoogleTest makes a new fixture object for each row, while the texts must last
    // until TearDownTestSuite releases them.
    static inline std::unique_ptr<test::ShippedEnglishTexts> _texts;
};

TEST_P(ShippedBallItems, ItsRuleActsOnTheBoard) {
    const BallRow& row = GetParam();
    // Each row gets its own board and run, so growth, luck or destroyed pegs do not carry over to
    // the next row.
    BallPlay play(row.id);
    ASSERT_NE(play.ball, nullptr);
    // arrange and card may be left empty and are checked before use. act and see are called
    // without a check, so a row has to fill both: calling an empty std::function throws.
    if (row.arrange) {
        row.arrange(play);
    }
    play.board.start_round();
    const BoardStep step = row.act(play);
    row.see(play, step);
    if (row.card) {
        // The card is read from the template and not from the ball just played, whose values or
        // name the row may have changed, as the coin flip does.
        const game::ItemRef definition = play.board.database.get_template_by_catalog_id(row.id);
        const std::string card = test::card_words(definition);
        for (const std::string& words : row.card(play)) {
            // Looks for each phrase anywhere in the card, so their order and the words between
            // them are free to change.
            EXPECT_NE(card.find(words), std::string::npos) << "the card \"" << card << "\" lacks " << words;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedBallItems, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<BallRow>& test_case) {
                             // Keeps what follows the dot: ball.golden becomes golden, and with
                             // the label unique it becomes golden_unique. GoogleTest needs names
                             // that differ and consist of letters, digits and underscores, so a
                             // second row for a ball needs its own label without spaces or dashes.
                             std::string name = test_case.param.id.substr(test_case.param.id.find('.') + 1);
                             if (!test_case.param.label.empty()) {
                                 name += "_" + test_case.param.label;
                             }
                             return name;
                         });

// A shipped ball with no row here would say nothing of what it does.
TEST(ShippedBallTable, EveryBallHasARow) {
    // A set folds the several rows of one ball into one id, so count gives 1 for a covered ball
    // and 0 for a missing one.
    std::set<std::string> ids;
    for (const BallRow& row : rows()) {
        ids.insert(row.id);
    }
    // Goes from the manifest to the table: adding a ball to the manifest without a row makes this
    // fail and names the ball.
    for (const game::ItemManifestEntry& entry : game::ItemsDatabase::get_ball_entries()) {
        EXPECT_EQ(ids.count(entry.catalog_id), 1u) << entry.catalog_id << " has no row";
    }
}

// The look and the contact splash come from the definitions, not from the ball's id.
TEST(ShippedBallLooks, DefinitionsChooseTheTrailAndTheContactSplash) {
    struct Case {
        const char* id;
        bool trail;
        int splashes;
    };
    // Two balls with a trail, one with a splash and one with neither, so both effects are seen
    // present and absent.
    for (const Case& c : {Case{"ball.comet", true, 0}, Case{"ball.mini_debris", true, 0},
                          Case{"ball.slime", false, 1}, Case{"ball.copper", false, 0}}) {
        BallPlay p(c.id);
        p.launch();
        // Inside the test body itself, so a missing node ends the whole test and the balls after
        // it are not tried.
        ASSERT_NE(p.node, nullptr) << c.id;
        EXPECT_EQ(p.node->comet_trail()->is_visible(), c.trail) << c.id;
        eng::ContactInfo contact;
        // Only the point is filled in; the rest of the contact keeps its defaults. Calling the
        // handler directly needs no peg and no physics step.
        contact.point = {360.0f, 260.0f};
        p.node->handle_contact_began(contact);
        // Counts from the start of the play, so a splash at launch would show up as one too many.
        EXPECT_EQ(p.board.count_vfx(game::Ball::SLIME_IMPACT_VFX_ID), c.splashes) << c.id;
    }
}

}  // namespace
