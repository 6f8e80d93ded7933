/*
 * Checks the score formula from entries to final figure. Entries, each on a lane and credited to a
 * source, are compiled with a settlement type and three multipliers into a block; evaluating the
 * block gives the full score, or the score with one source left out. Worked numbers pin the rules,
 * and the leave-one-out figures computed in one pass must equal the single evaluations exactly.
 * Index 0 stands for entries that name no source, so named sources start at 1 in order of first
 * appearance. The last test recompiles one block again and again and compares it with new ones.
 */
#include "game/actions/score/score_formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/actions/score/score_settlement.h"
#include "game/core/score_lane.h"

namespace {

using game::ScoreCalculationBlock;
using game::ScoreFormula;
using game::ScoreLane;
using game::ScoreModifierEntry;
using game::ScoreModifierEntryRef;
using game::ScoreSettlement;

// An entry counting for the source `source` ("" for none), on the lane with its operation.
ScoreModifierEntryRef entry(const char* lane, double value, const std::string& source = "",
                            int64_t priority = 0) {
    // The operation is looked up from the lane, so a test cannot pair a lane with the wrong one.
    auto made = ScoreModifierEntry::make(lane, ScoreLane::operation(lane), value);
    made->source_item_id = source;
    made->priority = priority;
    return made;
}

// An excluded of -1 leaves nothing out and gives the full score. So do 0 and an index past the
// last source, as the last worked case shows.
struct Expectation {
    int32_t excluded;
    double score;
};

struct FormulaCase {
    const char* name;
    const char* settlement_type;
    std::vector<ScoreModifierEntryRef> entries;
    // Passed to compile around a ball hit multiplier that the table test fixes at 1.0.
    double peg_hit_multiplier;
    double temp_multiplier;
    std::vector<Expectation> expected;  // source indexes follow first appearance: A=1, B=2, C=3
};

class ScoreFormulaTable : public testing::TestWithParam<int> {};

// Peg hits multiply the summed base by one plus the peg adds, by the extra factors and by the peg
// hit multiplier. In the first case that is 10 * 1.5 * 2 * 1.2 = 36; without B the 1.5 goes and 24
// is left, without C the 2 goes and 18 is left, and without A there is no base, so 0. An override
// takes the place of the base adds but not of the multipliers: 4 * (1 + 1) * 3 = 24.
std::vector<FormulaCase> make_formula_cases() {
    // Among overrides the higher priority wins, and at equal priority the later entry: 7 beats 5,
    // and leaving out the source of the 7 brings the 5 back. A zero factor must be undone when its
    // source is left out, which a division by the total could not do: with B's two zeros gone, A's
    // 3 remains.
    const char* PEG = ScoreSettlement::SETTLEMENT_PEG_HIT;
    // Landings sum base and money before multiplying: (10 + 5) * 2 * 3 = 90, where the capped cash
    // of 4 adds nothing to the score. Without A it is 5 * 6 = 30, without C 15 * 3 = 45, and a
    // temp multiplier of 0.5 halves 90 to 45. A money override replaces the money adds, so 7
    // stands instead of 5. The peg hit multiplier of 3 leaves a landing at 10.
    const char* BUCKET = ScoreSettlement::SETTLEMENT_BUCKET_LAND;
    // Destroy growth is a bare product that starts from 1: 1.5 * 2 = 3, and 1 with no entries.
    // Entries on lanes that do not belong to the settlement still register their source but change
    // no figure, which is why leaving out A in the bucket-on-peg-hit case keeps the score at 2.
    return {
        {"peg_hit_add_mult_extra",
         PEG,
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 10, "A"), entry(ScoreLane::PEG_MULTIPLIER_ADD, 0.5, "B"),
          entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 2, "C")},
         1.2,
         1.0,
         {{-1, 36}, {2, 24}, {3, 18}, {1, 0}}},
        {"zero_factor_from_other_source",
         PEG,
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1), entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 2, "A"),
          entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 0, "B")},
         1.0,
         1.0,
         {{-1, 0}, {2, 2}, {1, 0}}},
        {"two_zero_factors_one_source",
         PEG,
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1), entry(ScoreLane::HIT_BASE_MULTIPLIER, 3, "A"),
          entry(ScoreLane::HIT_BASE_MULTIPLIER, 0, "B"), entry(ScoreLane::HIT_BASE_MULTIPLIER, 0, "B")},
         1.0,
         1.0,
         {{-1, 0}, {2, 3}}},
        {"hit_override_by_priority_ignores_add",
         PEG,
         {entry(ScoreLane::HIT_SCORE_OVERRIDE, 5, "A", 0), entry(ScoreLane::HIT_SCORE_OVERRIDE, 3, "B", 1),
          entry(ScoreLane::HIT_BASE_SCORE_ADD, 10)},
         1.0,
         1.0,
         {{-1, 3}, {2, 5}, {1, 3}}},
        {"override_keeps_multipliers",
         PEG,
         {entry(ScoreLane::HIT_SCORE_OVERRIDE, 4, "A"), entry(ScoreLane::PEG_MULTIPLIER_ADD, 1, "B"),
          entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 3, "C")},
         1.0,
         1.0,
         {{-1, 24}, {1, 0}}},
        {"same_source_equal_priority_later_wins",
         PEG,
         {entry(ScoreLane::HIT_SCORE_OVERRIDE, 5, "A"), entry(ScoreLane::HIT_SCORE_OVERRIDE, 7, "A")},
         1.0,
         1.0,
         {{-1, 7}}},
        {"sources_equal_priority_later_source_wins",
         PEG,
         {entry(ScoreLane::HIT_SCORE_OVERRIDE, 5, "A"), entry(ScoreLane::HIT_SCORE_OVERRIDE, 7, "B")},
         1.0,
         1.0,
         {{-1, 7}, {2, 5}, {1, 7}}},
        {"bucket_landing",
         BUCKET,
         {entry(ScoreLane::BUCKET_BASE_SCORE_ADD, 10, "A"), entry(ScoreLane::BUCKET_MONEY_VALUE_ADD, 5, "B"),
          entry(ScoreLane::BUCKET_BASE_MULTIPLIER, 2, "C"), entry(ScoreLane::BUCKET_EXTRA_MULTIPLIER, 3),
          entry(ScoreLane::CAPPED_CASH_GAIN, 4)},
         1.0,
         1.0,
         {{-1, 90}, {1, 30}, {2, 60}, {3, 45}}},
        {"bucket_landing_temp_ball",
         BUCKET,
         {entry(ScoreLane::BUCKET_BASE_SCORE_ADD, 10), entry(ScoreLane::BUCKET_MONEY_VALUE_ADD, 5),
          entry(ScoreLane::BUCKET_BASE_MULTIPLIER, 2), entry(ScoreLane::BUCKET_EXTRA_MULTIPLIER, 3)},
         1.0,
         0.5,
         {{-1, 45}}},
        {"bucket_money_override",
         BUCKET,
         {entry(ScoreLane::BUCKET_MONEY_VALUE_ADD, 5), entry(ScoreLane::BUCKET_MONEY_VALUE_OVERRIDE, 7, "A")},
         1.0,
         1.0,
         {{-1, 7}, {1, 5}}},
        {"peg_hit_multiplier_not_on_landing",
         BUCKET,
         {entry(ScoreLane::BUCKET_BASE_SCORE_ADD, 10)},
         3.0,
         1.0,
         {{-1, 10}}},
        {"bucket_entry_ignored_by_peg_hit",
         PEG,
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 2), entry(ScoreLane::BUCKET_BASE_SCORE_ADD, 100, "A"),
          entry(ScoreLane::BUCKET_EXTRA_MULTIPLIER, 9, "A"), entry(ScoreLane::HIT_STAT_MULTIPLY, 5)},
         1.0,
         1.0,
         {{-1, 2}, {1, 2}}},
        {"destroy_growth",
         ScoreSettlement::SETTLEMENT_DESTROY_GROWTH,
         {entry(ScoreLane::DESTROY_GROWTH_MULTIPLIER, 1.5, "A"),
          entry(ScoreLane::DESTROY_GROWTH_MULTIPLIER, 2, "B")},
         1.0,
         1.0,
         {{-1, 3}, {1, 2}, {2, 1.5}}},
        {"destroy_growth_empty", ScoreSettlement::SETTLEMENT_DESTROY_GROWTH, {}, 1.0, 1.0, {{-1, 1}}},
        {"excluding_past_last_source_or_zero_leaves_nothing_out",
         PEG,
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 10, "A"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 5)},
         1.0,
         1.0,
         {{7, 15}, {0, 15}, {1, 5}}},
    };
}

// Built once on the first call and shared by the suite's size, its test names and the test body,
// so an index means the same case in all three.
const std::vector<FormulaCase>& formula_cases() {
    static const std::vector<FormulaCase> cases = make_formula_cases();
    return cases;
}

// The one-pass figures the breakdown reads are the single evaluations, to the last bit.
void expect_each_source_as_evaluated(const ScoreCalculationBlock& block) {
    // Starts with seven stale values, more than the blocks here have sources, so the call must
    // both shrink the vector and overwrite what was in it.
    std::vector<double> scores{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    ScoreFormula::scores_without_each_source(block, scores);
    // An assertion that stops the helper, because the loop below indexes scores by source.
    ASSERT_EQ(scores.size(), static_cast<size_t>(block.source_count()));
    for (int32_t source = 0; source < block.source_count(); ++source) {
        // Compared exactly and not within a tolerance: a different order of additions or factors
        // could already change the last bit.
        EXPECT_EQ(scores[static_cast<size_t>(source)], ScoreFormula::evaluate_block(block, source).score)
            << "without source " << source;
    }
}

TEST_P(ScoreFormulaTable, GivesTheWorkedScores) {
    const FormulaCase& c = formula_cases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    const auto block =
        ScoreFormula::compile(c.entries, c.settlement_type, c.peg_hit_multiplier, 1.0, c.temp_multiplier);
    for (const Expectation& expected : c.expected) {
        // The tolerance is for the worked numbers, since factors such as 1.2 have no exact binary
        // form.
        EXPECT_NEAR(ScoreFormula::evaluate_block(*block, expected.excluded).score, expected.score, 1e-9)
            << "without source " << expected.excluded;
    }
    expect_each_source_as_evaluated(*block);
}

INSTANTIATE_TEST_SUITE_P(Worked, ScoreFormulaTable,
                         testing::Range(0, static_cast<int>(formula_cases().size())),
                         [](const testing::TestParamInfo<int>& test_case) {
                             // The case name becomes part of the test's name, so it must be unique
                             // and use only letters, digits and underscores.
                             return std::string(formula_cases()[static_cast<size_t>(test_case.param)].name);
                         });

TEST(ScoreFormula, BucketCashIsNeitherMultipliedNorScaledByATemporaryBall) {
    const std::vector<ScoreModifierEntryRef> entries{
        entry(ScoreLane::BUCKET_BASE_SCORE_ADD, 10), entry(ScoreLane::BUCKET_EXTRA_MULTIPLIER, 3),
        entry(ScoreLane::CAPPED_CASH_GAIN, 4, "A"), entry(ScoreLane::UNCAPPED_CASH_GAIN, 2.5)};
    // The score is 10 * 3 * 0.5 = 15, while the cash figures stay at the 4 and 2.5 of their
    // entries.
    const auto block = ScoreFormula::compile(entries, ScoreSettlement::SETTLEMENT_BUCKET_LAND, 1.0, 1.0, 0.5);
    const auto full = ScoreFormula::evaluate_block(*block);
    EXPECT_DOUBLE_EQ(full.score, 15.0);
    EXPECT_DOUBLE_EQ(full.cash_capped, 4.0);
    EXPECT_DOUBLE_EQ(full.cash_uncapped, 2.5);
    // Source 1 is A, the only named source, and the capped cash was all its own.
    EXPECT_DOUBLE_EQ(ScoreFormula::evaluate_block(*block, 1).cash_capped, 0.0);

    // The same entries settled as a peg hit give no cash, because the cash lanes count on a
    // landing only.
    const auto hit = ScoreFormula::evaluate(entries, ScoreSettlement::SETTLEMENT_PEG_HIT, 1.0, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(hit.cash_capped, 0.0);
    EXPECT_DOUBLE_EQ(hit.cash_uncapped, 0.0);
}

TEST(ScoreFormula, SourceKeysComeFromItemIdThenCatalogueIdInOrderOfFirstEntry) {
    auto by_catalog = entry(ScoreLane::HIT_BASE_SCORE_ADD, 1);
    by_catalog->source_catalog_id = "ball.standard";
    auto by_id = entry(ScoreLane::HIT_BASE_SCORE_ADD, 1, "ball_7");
    by_id->source_catalog_id = "ball.standard";
    // The null entry is skipped and the entry without any id falls under index 0, whose key is the
    // empty string. An item id wins over a catalogue id, so ball_7 gets a key of its own although
    // it shares ball.standard with the first entry; the catalog: prefix marks a key that came from
    // a catalogue id. The peg_3 entry is listed too, though its lane does not count in a hit's
    // score.
    const auto block =
        ScoreFormula::compile({by_catalog, nullptr, by_id, entry(ScoreLane::HIT_BASE_SCORE_ADD, 1),
                               entry(ScoreLane::HIT_STAT_MULTIPLY, 2, "peg_3")},
                              ScoreSettlement::SETTLEMENT_PEG_HIT, 1.0, 1.0, 1.0);
    EXPECT_EQ(block->source_keys(),
              (std::vector<std::string>{"", "catalog:ball.standard", "ball_7", "peg_3"}));
}

// Leaving out the source that overflowed or underflowed a lane must not divide inf by inf or 0 by
// something: the lane is recomputed from the other sources.
TEST(ScoreFormula, LeaveOneOutStaysFiniteWhenTheLeftOutSourceBrokeTheProduct) {
    // Squared, these leave the range of a double: 1e400 becomes infinity and 1e-400 becomes 0. Two
    // such factors from B therefore wipe out A's factor in the total product, and it cannot be
    // recovered by dividing.
    const double huge = 1e200;
    const double tiny = 1e-200;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<ScoreModifierEntryRef> entries;
        double full;
        double without_b;
    };
    const std::vector<Case> cases{
        {"overflow",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1), entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 2, "A"),
          entry(ScoreLane::HIT_EXTRA_MULTIPLIER, huge, "B"),
          entry(ScoreLane::HIT_EXTRA_MULTIPLIER, huge, "B")},
         1e300,
         2.0},
        {"underflow",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1), entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 4, "A"),
          entry(ScoreLane::HIT_EXTRA_MULTIPLIER, tiny, "B"),
          entry(ScoreLane::HIT_EXTRA_MULTIPLIER, tiny, "B")},
         0.0,
         4.0},
        {"nan_factor",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1), entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 3, "A"),
          entry(ScoreLane::HIT_EXTRA_MULTIPLIER, nan, "B")},
         0.0,
         3.0},
        {"infinite_add",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 6, "A"),
          entry(ScoreLane::HIT_BASE_SCORE_ADD, std::numeric_limits<double>::infinity(), "B")},
         1e300,
         6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block =
            ScoreFormula::compile(c.entries, ScoreSettlement::SETTLEMENT_PEG_HIT, 1.0, 1.0, 1.0);
        // An infinite total is cut to 1e300 and a NaN factor gives 0, so the full score stays
        // finite in each of these cases.
        EXPECT_DOUBLE_EQ(ScoreFormula::evaluate_block(*block).score, c.full);
        // B is source 2 because A's entry comes first in each list. Without B the score is simply
        // the base times A's factor, such as 1 * 2 = 2 in the overflow case.
        EXPECT_DOUBLE_EQ(ScoreFormula::evaluate_block(*block, 2).score, c.without_b);
        // Leaving out A keeps the broken factors or the infinite add of B, and the result must
        // still be finite.
        EXPECT_TRUE(std::isfinite(ScoreFormula::evaluate_block(*block, 1).score));
        expect_each_source_as_evaluated(*block);
    }
}

// A hit whose sources only add to its base reads each source's figure by a shorter road (its
// factors read 1 at once when the totals are those of no multiplier, a base inside the bounds
// taken as it is): every road must give the single evaluation, to the last bit.
TEST(ScoreFormula, ABaseOnlyHitGivesEachSourceAsEvaluated) {
    // Used with both signs in one case, where the total of the base adds is infinity minus
    // infinity, a NaN, and no source's share can be subtracted from it.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<ScoreModifierEntryRef> entries;
        double peg_hit_multiplier;
        double ball_hit_multiplier;
        double temp_multiplier;
    };
    // The cases cover the ways a shortcut could go wrong. Peg adds of 0.5 and -0.5 cancel to a
    // multiplier of 1, yet leaving out D must give 3 * 0.5 = 1.5 and leaving out E 3 * 1.5 = 4.5.
    // With 9e299, -9e299 and 8e299 the base totals 8e299, but without B it reaches 1.7e300 and
    // must be cut to the 1e300 bound. Adds of 0.1 and 0.2 make rounding depend on the order of
    // summing.
    const std::vector<Case> cases{
        {"unit_factors",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 10, "A"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 0.1, "B"),
          entry(ScoreLane::HIT_BASE_SCORE_ADD, 0.2, "C"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 5)},
         1.0,
         1.0,
         1.0},
        {"settlement_multipliers",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 10, "A"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 0.3, "B")},
         1.5,
         1.1,
         0.5},
        {"factors_of_other_sources",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 3, "A"), entry(ScoreLane::PEG_MULTIPLIER_ADD, 0.5, "D"),
          entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 0, "E"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 0.7, "B")},
         1.0,
         1.0,
         1.0},
        {"peg_multipliers_that_cancel",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 3, "A"), entry(ScoreLane::PEG_MULTIPLIER_ADD, 0.5, "D"),
          entry(ScoreLane::PEG_MULTIPLIER_ADD, -0.5, "E")},
         1.0,
         1.0,
         1.0},
        {"past_the_bounds_without_a_source",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 9e299, "A"), entry(ScoreLane::HIT_BASE_SCORE_ADD, -9e299, "B"),
          entry(ScoreLane::HIT_BASE_SCORE_ADD, 8e299, "C")},
         1.0,
         1.0,
         1.0},
        {"past_the_bounds_with_multipliers",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 9e299, "A"), entry(ScoreLane::HIT_BASE_SCORE_ADD, -9e299, "B"),
          entry(ScoreLane::HIT_BASE_SCORE_ADD, 8e299, "C")},
         2.0,
         1.0,
         1.0},
        {"infinite_add",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 6, "A"), entry(ScoreLane::HIT_BASE_SCORE_ADD, inf, "B"),
          entry(ScoreLane::HIT_BASE_SCORE_ADD, -inf, "C")},
         1.0,
         1.0,
         1.0},
        // A source registered by an entry of another settlement's lane counts nothing.
        {"source_that_counted_nothing",
         {entry(ScoreLane::HIT_BASE_SCORE_ADD, 4, "A"), entry(ScoreLane::BUCKET_BASE_SCORE_ADD, 9, "F"),
          entry(ScoreLane::HIT_BASE_SCORE_ADD, 2)},
         3.0,
         1.0,
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block =
            ScoreFormula::compile(c.entries, ScoreSettlement::SETTLEMENT_PEG_HIT, c.peg_hit_multiplier,
                                  c.ball_hit_multiplier, c.temp_multiplier);
        // Checked before BaseOnlyHit is built on the block, and as an assertion, so the shortcut
        // is not tried where it does not apply.
        ASSERT_TRUE(ScoreFormula::BaseOnlyHit::applies_to_base_sources(*block));
        expect_each_source_as_evaluated(*block);
        const ScoreFormula::BaseOnlyHit hit(*block);
        const uint32_t base_only = ScoreCalculationBlock::add_bit(ScoreLane::ADD_HIT_BASE_SCORE);
        for (int32_t source = 1; source < block->source_count(); ++source) {
            // Passes when the source touched nothing but the hit base add, which includes a source
            // that touched nothing at all. Sources with a multiplier, such as D and E above, are
            // skipped here and are covered by the one-pass check.
            if ((block->by_source[static_cast<size_t>(source)].touched & ~base_only) == 0U) {
                EXPECT_EQ(hit.score_without(static_cast<size_t>(source)),
                          ScoreFormula::evaluate_block(*block, source).score)
                    << "without source " << source;
            }
        }
    }
}

// The product is -1 * 1e200 * 1e200, negative infinity, so this pins the lower bound; the overflow
// case above pins the upper one.
TEST(ScoreFormula, ResultsAreClampedToFiniteScores) {
    const double huge = 1e200;
    EXPECT_DOUBLE_EQ(ScoreFormula::evaluate({entry(ScoreLane::HIT_BASE_SCORE_ADD, -1),
                                             entry(ScoreLane::HIT_EXTRA_MULTIPLIER, huge),
                                             entry(ScoreLane::HIT_EXTRA_MULTIPLIER, huge)},
                                            ScoreSettlement::SETTLEMENT_PEG_HIT, 1.0, 1.0, 1.0)
                         .score,
                     -1e300);
}

// Clamping to the 32-bit maximum of 2147483647 keeps A's priority above B's 1, so A's 9 wins over
// the 4.
TEST(ScoreFormula, PrioritiesBeyondThirtyTwoBitsAreClampedNotWrapped) {
    // 2^32 would wrap to 0 and lose to priority 1.
    const auto result =
        ScoreFormula::evaluate({entry(ScoreLane::HIT_SCORE_OVERRIDE, 9, "A", int64_t{1} << 32),
                                entry(ScoreLane::HIT_SCORE_OVERRIDE, 4, "B", 1)},
                               ScoreSettlement::SETTLEMENT_PEG_HIT, 1.0, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(result.score, 9.0);
}

}  // namespace

namespace {

// A block compiled again keeps the storage of its earlier sources: what it gives must be what a
// new block gives, bit for bit, whether the new entries name more sources than before or fewer.
TEST(ScoreFormula, ABlockCompiledAgainGivesWhatANewBlockGives) {
    // Leaves the item id empty, so the source key is made from the catalogue id.
    const auto by_catalog = [](const char* catalog_id, double value) {
        auto made = entry(ScoreLane::HIT_EXTRA_MULTIPLIER, value);
        made->source_catalog_id = catalog_id;
        return made;
    };
    // The order of the rounds matters, since each is compiled over what the one before left. In
    // the second, peg_2 takes index 1, which peg_1 held in the first, and the block shrinks from
    // four named sources to one. The empty round then has to clear even that.
    const std::vector<std::vector<ScoreModifierEntryRef>> rounds = {
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 3, "peg_1"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 2, "peg_2"),
         by_catalog("ball.with_a_long_catalogue_id", 1.5),
         entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 0.0, "peg_3")},
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 5, "peg_2")},
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1.1, "a"), by_catalog("ball.x", 1.7),
         entry(ScoreLane::PEG_MULTIPLIER_ADD, 0.3, "b"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 7, "c"),
         entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 1.3, "a"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 2, "d")},
        {},
        // The same sources in the same order take up their earlier keys; a key written anew at an
        // earlier index ("c" first) must still take in a later entry of the same source, and keys
        // left from before a shorter compilation ("c" after "x") must not count as told apart.
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1, "a"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 2, "b"),
         entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 1.5, "c")},
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1, "a"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 2, "b"),
         entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 1.5, "c")},
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 4, "c"), entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 1.5, "b"),
         entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 2.0, "c")},
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1, "c"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 2, "x")},
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 1, "c"), entry(ScoreLane::HIT_BASE_SCORE_ADD, 2, "x"),
         entry(ScoreLane::PEG_MULTIPLIER_ADD, 0.5, "c"), entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 1.5, "b")},
        // A source's override, factor and add from one compilation must not reach the source that
        // takes its index in the next: "a" would still win the override, "b" keep its factor.
        {entry(ScoreLane::HIT_SCORE_OVERRIDE, 9, "a", 2), entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 0.0, "b"),
         entry(ScoreLane::PEG_MULTIPLIER_ADD, 0.5, "b")},
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 3, "a"), entry(ScoreLane::HIT_SCORE_OVERRIDE, 4, "c", 1),
         entry(ScoreLane::HIT_BASE_SCORE_ADD, 1, "b")},
        // Sources that only add to the base, beside one whose entry counts on no lane of a hit.
        {entry(ScoreLane::HIT_BASE_SCORE_ADD, 0.1, "a"), entry(ScoreLane::BUCKET_BASE_SCORE_ADD, 5, "z"),
         entry(ScoreLane::HIT_BASE_SCORE_ADD, 0.2, "b"), entry(ScoreLane::PEG_MULTIPLIER_ADD, 0.7),
         entry(ScoreLane::HIT_EXTRA_MULTIPLIER, 1.3)},
    };
    // Declared outside the loop so that its storage carries over; inside, each round would start
    // clean and the test would prove nothing about reuse.
    ScoreCalculationBlock reused;
    for (const auto& entries : rounds) {
        // The multipliers 1.25 and 1.5 are not 1, so a settlement multiplier lost on the way would
        // change the scores.
        ScoreFormula::compile_into(reused, entries, ScoreSettlement::SETTLEMENT_PEG_HIT, 1.25, 1.5, 1.0);
        const auto fresh =
            ScoreFormula::compile(entries, ScoreSettlement::SETTLEMENT_PEG_HIT, 1.25, 1.5, 1.0);
        EXPECT_EQ(reused.source_keys(), fresh->source_keys());
        // Index 0 has no item id, so its slot must hold -1 in each round, whatever was compiled
        // before.
        EXPECT_EQ(reused.first_item_entry.front(), -1);
        // Every total as a new block has it, those no entry of this compilation touched too.
        EXPECT_EQ(reused.add_totals, fresh->add_totals);
        EXPECT_EQ(reused.touched_any(), fresh->touched_any());
        for (size_t figure = 0; figure < reused.multiply_totals.size(); ++figure) {
            // Product and zero count are compared apart: a zero count left over from an earlier
            // round would turn the score to 0 even with the right product.
            EXPECT_EQ(reused.multiply_totals[figure].product, fresh->multiply_totals[figure].product)
                << figure;
            EXPECT_EQ(reused.multiply_totals[figure].zero_count, fresh->multiply_totals[figure].zero_count)
                << figure;
        }
        for (size_t figure = 0; figure < reused.override_winners.size(); ++figure) {
            // The runner-up matters as much as the winner, because it takes over when the winner's
            // source is left out.
            EXPECT_EQ(reused.override_winners[figure].first_source,
                      fresh->override_winners[figure].first_source);
            EXPECT_EQ(reused.override_winners[figure].second_source,
                      fresh->override_winners[figure].second_source);
        }
        std::vector<double> reused_scores;
        std::vector<double> fresh_scores;
        ScoreFormula::scores_without_each_source(reused, reused_scores);
        ScoreFormula::scores_without_each_source(*fresh, fresh_scores);
        EXPECT_EQ(reused_scores, fresh_scores);  // exact: the same figures in the same order
        // Comparing with the new block would not catch an error that both share, so the reused
        // block's one-pass figures are also held to its own single evaluations.
        expect_each_source_as_evaluated(reused);
    }
}

}  // namespace
