#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/items/bucket_item.h"
#include "game/rules/landing/bucket_cash_value.h"
#include "game/rules/landing/bucket_score_value.h"
#include "game/rules/landing/demon_bucket_score_value.h"
#include "game/rules/landing/owned_money_item_bucket_multiplier.h"
#include "game/run/item_manifest_entry.h"
#include "game/run/items_database.h"
#include "tests/support/shipped_ball_rows.h"

namespace {

using test::BallPlay;
using test::BoardStep;

/// What a bucket's definition says a landing pays, read from its rules' own numbers.
struct Pays {
    double multiplier = 1.0;
    double cash = 0.0;
};

Pays pays(const game::ItemRef& bucket) {
    Pays paid{0.0, 0.0};
    for (const auto& rule : bucket ? bucket->rules : std::vector<game::ItemRuleRef>{}) {
        if (const auto* demon = dynamic_cast<const game::DemonBucketScoreValue*>(rule.get())) {
            paid.multiplier += demon->base_value + demon->value_per_demon_item;  // one demon item at most
        } else if (const auto* score = dynamic_cast<const game::BucketScoreValue*>(rule.get())) {
            paid.multiplier += score->value;
        } else if (const auto* cash = dynamic_cast<const game::BucketCashValue*>(rule.get())) {
            paid.cash += cash->value;
        }
    }
    return paid;
}

/// A row: a shipped bucket in the first field position, a standard ball landing in it, and what
/// the landing must settle; the card must name what the rules pay.
struct BucketRow {
    std::string id;
    /// Relics and run values, before the round starts.
    std::function<void(BallPlay&)> arrange;
    std::function<void(BallPlay&, const game::ItemRef& bucket, const BoardStep& landing)> see;
};

void PrintTo(const BucketRow& row, std::ostream* out) {
    *out << row.id;
}

/// The landing scores the ball's score times the bucket's value and earns its cash.
void pays_its_values(BallPlay& p, const game::ItemRef& bucket, const BoardStep& step) {
    const Pays paid = pays(bucket);
    // "bucket.x10_5" is the "x10 $5 Bucket": its id and its name promise what its rules pay.
    int score = 0;
    int cash = 0;
    if (std::sscanf(bucket->catalog_id.c_str(), "bucket.x%d_%d", &score, &cash) == 2) {
        EXPECT_DOUBLE_EQ(paid.multiplier, score);
        EXPECT_DOUBLE_EQ(paid.cash, cash);
        EXPECT_EQ(bucket->display_name.find("x" + std::to_string(score) + " "), 0u) << bucket->display_name;
        EXPECT_EQ(bucket->display_name.find("$" + std::to_string(cash)) != std::string::npos, cash > 0)
            << bucket->display_name;
    }
    const auto landing = test::only(step, "bucket_land");
    ASSERT_NE(landing, nullptr);
    EXPECT_DOUBLE_EQ(landing->settlement->trace->resolved_score, p.ball->score_value * paid.multiplier);
    EXPECT_DOUBLE_EQ(test::lane_sum(landing, "capped_cash_gain"), paid.cash);
    if (paid.multiplier == 1.0) {
        EXPECT_DOUBLE_EQ(test::lane_product(landing, "bucket_extra_multiplier"), 1.0);
    }
}

std::vector<BucketRow> rows() {
    std::vector<BucketRow> table;
    for (const char* id :
         {"bucket.x1_0", "bucket.x1_1", "bucket.x2_1", "bucket.x2_2", "bucket.x3_2", "bucket.x4_2",
          "bucket.x5_3", "bucket.x8_4", "bucket.x10_5", "bucket.x12_6", "bucket.x15_7", "bucket.x20_8",
          "bucket.x100_jackpot", "bucket.penalty_x1", "bucket.demon_boon_small", "bucket.demon_boon_great",
          "bucket.demon_debt_small", "bucket.demon_debt_great", "bucket.demon_greed"}) {
        table.push_back({id, nullptr, pays_its_values});
    }

    // The empty bucket takes the ball's landing and settles nothing at all.
    table.push_back({"bucket.empty", nullptr, [](BallPlay& p, const game::ItemRef&, const BoardStep& step) {
                         EXPECT_TRUE(step.of("bucket_land").empty());
                         EXPECT_TRUE(step.commands("add_score").empty());
                         EXPECT_TRUE(p.node->has_landed_in_bucket()) << "the landing is used up";
                     }});

    // Two money items of the run: the vault pays its multiplier twice over.
    table.push_back({"bucket.money_vault",
                     [](BallPlay& p) {
                         p.board.add_relic("relic.piggy_bank");
                         p.board.add_relic("relic.bostco_card");
                     },
                     [](BallPlay& p, const game::ItemRef& bucket, const BoardStep& step) {
                         const auto& rule = p.rule<game::OwnedMoneyItemBucketMultiplier>(bucket);
                         const auto landing = test::only(step, "bucket_land");
                         ASSERT_NE(landing, nullptr);
                         EXPECT_DOUBLE_EQ(test::lane_product(landing, "bucket_extra_multiplier"),
                                          2.0 * rule.multiplier_per_money_item);
                         EXPECT_DOUBLE_EQ(landing->settlement->trace->resolved_score,
                                          p.ball->score_value * 2.0 * rule.multiplier_per_money_item);
                     }});
    return table;
}

/// What the English card of a bucket must say.
std::vector<std::string> card_of(const game::ItemRef& bucket) {
    if (const auto* vault = dynamic_cast<const game::OwnedMoneyItemBucketMultiplier*>(
            bucket && !bucket->rules.empty() ? bucket->rules[0].get() : nullptr)) {
        return {"x" + test::card_number(vault->multiplier_per_money_item) + " per owned money item"};
    }
    const Pays paid = pays(bucket);
    std::vector<std::string> words = {"scores x" + test::card_number(paid.multiplier)};
    if (paid.cash != 0.0) {
        words.push_back("earns $" + test::card_number(paid.cash));
    }
    return words;
}

/// The board plays in English, as a new player's game does, and the cards are read in it.
class ShippedBucketItems : public ::testing::TestWithParam<BucketRow> {
protected:
    static void SetUpTestSuite() { _texts = std::make_unique<test::ShippedEnglishTexts>(); }
    static void TearDownTestSuite() { _texts.reset(); }

private:
    static inline std::unique_ptr<test::ShippedEnglishTexts> _texts;
};

TEST_P(ShippedBucketItems, ItsLandingPaysWhatItsRulesSay) {
    const BucketRow& row = GetParam();
    BallPlay play("ball.standard");
    ASSERT_NE(play.ball, nullptr);
    const game::ItemRef bucket = play.board.set_bucket(0, row.id);
    ASSERT_NE(bucket, nullptr);
    if (row.arrange) {
        row.arrange(play);
    }
    play.board.start_round();
    play.launch();
    ASSERT_NE(play.node, nullptr);
    row.see(play, bucket, play.land(0));

    const std::string card = test::card_words(play.board.database.get_template_by_catalog_id(row.id));
    for (const std::string& words : card_of(bucket)) {
        EXPECT_NE(card.find(words), std::string::npos) << "the card \"" << card << "\" lacks " << words;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedBucketItems, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<BucketRow>& test_case) {
                             return test_case.param.id.substr(test_case.param.id.find('.') + 1);
                         });

// A shipped bucket with no row here would say nothing of what it does.
TEST(ShippedBucketTable, EveryBucketHasARow) {
    std::set<std::string> ids;
    for (const BucketRow& row : rows()) {
        ids.insert(row.id);
    }
    for (const game::ItemManifestEntry& entry : game::ItemsDatabase::get_bucket_entries()) {
        EXPECT_EQ(ids.count(entry.catalog_id), 1u) << entry.catalog_id << " has no row";
    }
}

}  // namespace
