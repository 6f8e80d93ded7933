/*
 * Checks a bucket's label text, its grade, the landing rules of a row, the card materials and the
 * text layout. Row tests place the ball by hand and call the landing methods directly, so no
 * physics step decides a result; landings are read back from the ball_landed signal and from the
 * recording board. Card tests assign scored items, then read the grade back from shader uniforms,
 * textures and label colours. The y axis grows downward, so with the row centred at y 1120 a
 * smaller y is higher.
 */
#include "game/board/actors/bucket.h"

#include <gtest/gtest.h>

#include <variant>

#include "engine/core/paths.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/board_textures.h"
#include "game/board/actors/bucket_card_materials.h"
#include "game/board/actors/bucket_card_panel.h"
#include "game/board/actors/bucket_divider.h"
#include "game/board/actors/bucket_grade.h"
#include "game/board/actors/bucket_label.h"
#include "game/board/actors/flat_sprite.h"
#include "game/board/layout/bucket_auto_layout.h"
#include "tests/support/board_actors_fixture.h"
#include "tests/support/fixed_advance_metrics.h"
#include "tests/support/item_builders.h"

namespace {

using test::BoardActorsStage;

TEST(BucketLabel, ShowsTheWholeScoreAndSignedCash) {
    struct Case {
        double score, cash;
        const char* text;
    };
    // Values lose their fraction toward zero, not downward: -1.5 gives "x-1" and cash of -2.5
    // gives "$-2". An amount as tiny as 0.000001 counts as zero, so as cash it drops the second
    // line and as a score it gives a bare "0". A score of 0.4 is not zero, so it keeps its prefix
    // and reads "x0".
    for (const Case& c :
         {Case{0.0, 0.0, "0"}, Case{0.4, 0.0, "x0"}, Case{-1.5, 0.0, "x-1"}, Case{2.0, 3.0, "x2\n$+3"},
          Case{2.0, -2.5, "x2\n$-2"}, Case{2.0, 0.000001, "x2"}, Case{0.000001, 1.0, "0\n$+1"}}) {
        EXPECT_EQ(game::Bucket::label_for(c.score, c.cash), c.text) << c.score << " " << c.cash;
    }
}

TEST(BucketGrade, BoundariesBelongToTheStrongerGrade) {
    using Kind = game::BucketGrade::Kind;
    struct Case {
        double score;
        Kind kind;
    };
    // The values sit on or just beside each limit. -2.0 is already deep negative while -1.99 is
    // not, 0.0 is already positive, and 8.0 is already a jackpot while 7.99 is not. Moving a
    // comparison from inclusive to exclusive breaks one of these rows.
    for (const Case& c :
         {Case{-2.0, Kind::DEEP_NEGATIVE}, Case{-1.99, Kind::NEGATIVE}, Case{-0.01, Kind::NEGATIVE},
          Case{0.0, Kind::POSITIVE}, Case{7.99, Kind::POSITIVE}, Case{8.0, Kind::JACKPOT}}) {
        EXPECT_EQ(game::BucketGrade::for_score(c.score).kind, c.kind) << c.score;
    }
}

// A row of buckets and one dropped ball, with two records of a landing: landed_in fills from the
// buckets' signals, and links keeps what the ball's board was told.
struct BucketRow : ::testing::Test {
    BoardActorsStage board{false};
    test::BoardActorsRecordingBoard links;
    game::BucketAutoLayout* row = nullptr;
    game::Ball* ball = nullptr;
    std::vector<game::Bucket*> landed_in;

    void SetUp() override {
        board.host->set_auto_step(false);
        row = board.host->make_child<game::BucketAutoLayout>();
        for (int i = 0; i < row->get_child_count(); ++i) {
            // The row already has its buckets once make_child returns, so each can be connected
            // here. One shared list catches a landing whichever bucket reports it, which also
            // shows when the wrong bucket did.
            bucket(i)->ball_landed.connect([this](game::Ball*, game::Bucket* b) { landed_in.push_back(b); });
        }
        ball = board.host->make_child<game::Ball>();
        BoardActorsStage::drop(*ball, {360.0, 1100.0}, BoardActorsStage::ball_item(), &links);
    }
    // Gives null when the child at this index is not a Bucket. The tests index the row directly,
    // so they rely on buckets being its children in left-to-right order.
    game::Bucket* bucket(int i) { return dynamic_cast<game::Bucket*>(row->get_child(i)); }
    void place(double x, double y) { ball->set_global_pos({x, y}); }
};

TEST_F(BucketRow, LandsInTheBucketUnderTheCentreWhicheverAreaReported) {
    place(190.0, 1110.0);  // over bucket 2 (150..220)
    // Bucket 0 is asked although the ball is over bucket 2, because the search covers the whole
    // row and goes by the ball's centre. Bucket 2 is centred at 45 + 2 * 70 = 185 and reaches 35
    // to each side, so x 190 is inside it.
    game::Bucket* landing = bucket(0)->find_landing_bucket(*ball);
    ASSERT_EQ(landing, bucket(2));
    EXPECT_TRUE(landing->process_landing(*ball));
    ASSERT_EQ(landed_in.size(), 1u);
    EXPECT_EQ(landed_in[0], bucket(2));
    ASSERT_EQ(links.runtime.landings.size(), 1u);
    EXPECT_EQ(links.runtime.landings[0].second, static_cast<game::BucketActor*>(bucket(2)));
    EXPECT_FALSE(bucket(2)->process_landing(*ball)) << "one landing per drop";
}

TEST_F(BucketRow, SharedEdgeGoesToTheEarlierBucketAndOutsideToTheNearest) {
    struct Case {
        double x;
        int expected;
    };
    // Bucket 0 covers 10..80 and bucket 1 covers 80..150, so x 80 and x 150 each touch two buckets
    // and the lower index wins. -40 and 900 lie beyond the row's ends at 10 and 710 and fall to
    // the first and last bucket.
    for (const Case& c : {Case{80.0, 0}, Case{150.0, 1}, Case{-40.0, 0}, Case{900.0, 9}}) {
        place(c.x, 1110.0);
        EXPECT_EQ(bucket(5)->find_landing_bucket(*ball), bucket(c.expected)) << c.x;
    }
}

TEST_F(BucketRow, HeightCutOffIsInclusiveAndAnEmptyBucketUsesUpTheLanding) {
    // A ball may be at most 96 above the bucket's centre. At 96.5 it is refused and its flag stays
    // clear, so the same ball is accepted once it is placed at exactly 96.
    place(45.0, 1120.0 - 96.5);
    EXPECT_FALSE(bucket(0)->process_landing(*ball));
    EXPECT_FALSE(ball->bucket_landing_processed) << "it can still land later";
    place(45.0, 1120.0 - 96.0);
    EXPECT_TRUE(bucket(0)->process_landing(*ball));

    // Dropping again clears the processed flag set by the landing above; without it the next calls
    // would be refused for that reason and would show nothing about empty buckets.
    ball->on_ball_dropped();
    bucket(1)->clear_bucket_item();
    place(115.0, 1120.0 - 200.0);  // far above: the empty test comes first
    EXPECT_FALSE(bucket(1)->process_landing(*ball));
    // The refused landing still marks the ball, unlike the one that was merely too high. That is
    // why bucket 2 turns the ball away next, though it holds a card and the ball is within its
    // height.
    EXPECT_TRUE(ball->bucket_landing_processed);
    place(185.0, 1110.0);
    EXPECT_FALSE(bucket(2)->process_landing(*ball));
    // The one entry is the landing in bucket 0. Neither the empty bucket nor the refusal after it
    // sent the signal.
    EXPECT_EQ(landed_in.size(), 1u);
}

TEST_F(BucketRow, RowGeometryAndDividers) {
    ASSERT_EQ(row->get_child_count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(bucket(i)->get_position().x, 45.0 + 70.0 * i);
        EXPECT_EQ(bucket(i)->bucket_size(), eng::Vector2(70.0, 60.0));
        ASSERT_NE(bucket(i)->left_divider(), nullptr);
        // Neighbours share a divider: each bucket brings the one on its left, and the last bucket
        // alone adds one on its right. Ten buckets thus stand between eleven dividers, with none
        // doubled.
        EXPECT_EQ(bucket(i)->right_divider() != nullptr, i == 9) << i;
    }
    game::BucketDivider* d = bucket(0)->left_divider();
    EXPECT_DOUBLE_EQ(d->bar_height, 100.0);
    EXPECT_DOUBLE_EQ(d->get_position().y - 50.0, -68.0) << "top 68 above the centre";
    EXPECT_DOUBLE_EQ(d->get_position().y + 50.0, 32.0) << "bottom 32 below it";

    // Gaps come out of the row's fixed width of 700: nine gaps of 20 leave 520, so each of ten
    // buckets is 52 wide. The step from centre to centre is then 52 + 20 = 72.
    row->bucket_gap = 20.0;
    row->arrange_children();
    EXPECT_DOUBLE_EQ(row->bucket_width(), 52.0);
    EXPECT_DOUBLE_EQ(bucket(1)->get_position().x - bucket(0)->get_position().x, 72.0);
}

TEST_F(BucketRow, EmptyCardsHideAndNeverPulse) {
    auto empty = std::make_shared<game::BucketItem>();
    empty->catalog_id = "bucket.empty";
    empty->empty_bucket = true;
    // The item is assigned with true here, where the card tests pass false. The scale must still
    // be exactly 1, so an empty card starts no pulse even then.
    bucket(3)->assign_bucket_item(empty, true);
    EXPECT_FALSE(bucket(3)->has_reward_item());
    EXPECT_FALSE(bucket(3)->card_visible());
    EXPECT_EQ(bucket(3)->label_text(), "");
    EXPECT_EQ(bucket(3)->get_scale(), eng::Vector2(1.0, 1.0));
    EXPECT_EQ(bucket(4)->label_text(), "0") << "an undealt bucket has a reward of 0";
}

TEST_F(BucketRow, FeedbackPointsSitAboveTheTopEdge) {
    // The bucket is 60 high, so its top edge is at 1120 - 30 = 1090. The score point is 20 above
    // that at 1070, and the money point is 26 lower at 1096, which keeps the two texts apart.
    EXPECT_EQ(bucket(0)->get_score_feedback_position(), eng::Vector2(45.0, 1120.0 - 30.0 - 20.0));
    EXPECT_EQ(bucket(0)->get_money_feedback_position(), eng::Vector2(45.0, 1120.0 - 30.0 - 20.0 + 26.0));
}

}  // namespace

namespace {

TEST(BucketRowBuilder, OneBucketSpansTheRowWithBothDividers) {
    test::BoardActorsStage board(false);
    auto row = std::make_unique<game::BucketAutoLayout>();
    // The count is set while the row is still outside the tree, because the bucket is already
    // built when add returns. A single bucket is both first and last, so it gets the full 700 and
    // a divider on each side.
    row->bucket_count = 1;
    auto* added = board.host->add(std::move(row));
    auto* only = dynamic_cast<game::Bucket*>(added->get_child(0));
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->bucket_size(), eng::Vector2(700.0, 60.0));
    EXPECT_NE(only->left_divider(), nullptr);
    EXPECT_NE(only->right_divider(), nullptr);
}

}  // namespace

namespace {

// Builds a card whose score and cash come from one test rule. A new item and rule are made per
// call, so two cards of equal score share no state through their items.
std::shared_ptr<game::BucketItem> scored_card(double score, double cash = 0.0) {
    auto item = std::make_shared<game::BucketItem>();
    item->catalog_id = "bucket.test";
    auto rule = std::make_shared<test::BucketValueTestRule>();
    rule->score = score;
    rule->cash = cash;
    item->rules.push_back(rule);
    return item;
}

float uniform_float(const eng::MaterialRef& m, const char* name) {
    const eng::Material::Uniform* u = m->get_uniform(name);
    // A missing uniform or one of another type yields -1, which no check here expects. It
    // therefore shows up as a failed comparison instead of a bad variant access.
    return u != nullptr && std::holds_alternative<float>(*u) ? std::get<float>(*u) : -1.0f;
}

eng::Color uniform_color(const eng::MaterialRef& m, const char* name) {
    const eng::Material::Uniform* u = m->get_uniform(name);
    // Transparent black marks a missing or differently typed uniform; the colours expected in the
    // tests all have alpha 1, so it cannot match them.
    return u != nullptr && std::holds_alternative<eng::Color>(*u) ? std::get<eng::Color>(*u)
                                                                  : eng::Color(0, 0, 0, 0);
}

struct BucketCard : ::testing::Test {
    BoardActorsStage board{false};
    game::Bucket* bucket = nullptr;
    void SetUp() override {
        // The content directory must be set before the bucket is added. A bucket gets its
        // materials on entering the screen, and the shader they need is read from there.
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        auto made = std::make_unique<game::Bucket>();
        made->set_bucket_size({70.0, 60.0});
        bucket = board.host->add(std::move(made));
    }
    // The paths are global, so they are put back for tests that run later in the same process.
    void TearDown() override { eng::Paths::reset(); }
};

TEST_F(BucketCard, EachBucketGradesItsFaceAndTriangleMaterials) {
    ASSERT_NE(bucket->face_material(), nullptr) << "the card shader ships in the content";
    // Bound as references, not copies: a regrade can hand the bucket other materials, and a copied
    // handle could keep naming the earlier look.
    const eng::MaterialRef& face = bucket->face_material();
    const eng::MaterialRef& tri = bucket->triangle_material();
    EXPECT_NE(face, tri);
    EXPECT_EQ(bucket->card_face()->material, face);
    EXPECT_EQ(bucket->triangle()->material, tri);
    EXPECT_FLOAT_EQ(uniform_float(face, "outline_px"), 0.0f);
    EXPECT_FLOAT_EQ(uniform_float(tri, "outline_px"), 2.0f);
    EXPECT_EQ(uniform_color(tri, "outline_color"), eng::Color(0.05f, 0.05f, 0.07f, 1.0f));

    struct Case {
        double score;
        eng::Color tint;
        float saturation, brightness, strength;
        bool purple;
    };
    // One score per grade. The first two use the purple art with white text, the others the second
    // art with dark text. Only the outer grades, at -2 and 8, have a tint strength above 0; for
    // the middle two the tint is stored but has no weight.
    for (const Case& c : {Case{-2.0, {0.28f, 0.1f, 0.56f, 1.0f}, 1.22f, 0.88f, 0.3f, true},
                          Case{-1.0, {0.46f, 0.24f, 0.78f, 1.0f}, 1.0f, 1.0f, 0.0f, true},
                          Case{0.0, {1.0f, 0.76f, 0.18f, 1.0f}, 1.0f, 1.0f, 0.0f, false},
                          Case{8.0, {0.86f, 0.18f, 0.1f, 1.0f}, 1.28f, 0.92f, 0.56f, false}}) {
        bucket->assign_bucket_item(scored_card(c.score), false);
        for (const eng::MaterialRef& m : {face, tri}) {
            EXPECT_EQ(uniform_color(m, "tint"), c.tint) << c.score;
            EXPECT_FLOAT_EQ(uniform_float(m, "saturation"), c.saturation) << c.score;
            EXPECT_FLOAT_EQ(uniform_float(m, "brightness"), c.brightness) << c.score;
            EXPECT_FLOAT_EQ(uniform_float(m, "tint_strength"), c.strength) << c.score;
        }
        EXPECT_EQ(bucket->card_face()->texture, game::BoardTextures::card_face(c.purple)) << c.score;
        EXPECT_EQ(bucket->triangle()->texture, game::BoardTextures::slot_triangle(c.purple)) << c.score;
        const eng::Color text =
            c.purple ? eng::Color(1.0f, 1.0f, 1.0f, 1.0f) : eng::Color(0.05f, 0.05f, 0.07f, 1.0f);
        EXPECT_EQ(bucket->label()->font_color, text) << c.score;
        EXPECT_EQ(bucket->label()->outline_color, text) << c.score;
        EXPECT_EQ(bucket->card_face()->color, eng::Color(1.0f, 1.0f, 1.0f, 1.0f))
            << "the shader grades, not the colour";
    }

    // The bucket still wears the jackpot look from the last case. Setting a tint by hand replaces
    // the whole grade, so saturation 1.28, brightness 0.92 and strength 0.56 go back to 1, 1 and 0
    // and do not linger under the new tint.
    bucket->set_tint_color(eng::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(uniform_color(face, "tint"), eng::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(uniform_float(face, "saturation"), 1.0f);
    EXPECT_FLOAT_EQ(uniform_float(face, "brightness"), 1.0f);
    EXPECT_FLOAT_EQ(uniform_float(face, "tint_strength"), 0.0f);
}

TEST_F(BucketCard, BucketsOfOneLookShareTheirMaterialsAndARegradeLeavesTheOthers) {
    // Shared looks let a row of cards batch into one call; a regrade must not repaint the rest.
    auto made = std::make_unique<game::Bucket>();
    made->set_bucket_size({70.0, 60.0});
    game::Bucket* other = board.host->add(std::move(made));
    bucket->assign_bucket_item(scored_card(0.0), false);
    other->assign_bucket_item(scored_card(0.0), false);
    ASSERT_NE(bucket->face_material(), nullptr);
    EXPECT_EQ(bucket->face_material(), other->face_material());
    EXPECT_EQ(bucket->triangle_material(), other->triangle_material());
    EXPECT_NE(bucket->face_material(), bucket->triangle_material());

    // Both buckets held the same material objects until now. The regrade has to give this one
    // different objects; writing the new values into the shared ones would turn the first bucket
    // red as well.
    other->assign_bucket_item(scored_card(8.0), false);
    EXPECT_NE(bucket->face_material(), other->face_material());
    EXPECT_EQ(uniform_color(bucket->face_material(), "tint"), eng::Color(1.0f, 0.76f, 0.18f, 1.0f));
    EXPECT_FLOAT_EQ(uniform_float(bucket->face_material(), "tint_strength"), 0.0f);
    EXPECT_FLOAT_EQ(uniform_float(other->face_material(), "tint_strength"), 0.56f);
    EXPECT_EQ(other->card_face()->material, other->face_material());

    // A look no bucket shows any more is let go.
    const size_t live = game::BucketCardMaterials::live_count();
    other->assign_bucket_item(scored_card(0.0), false);
    EXPECT_EQ(game::BucketCardMaterials::live_count(), live - 2);
}

TEST(BucketCardWithoutShader, TheGradeIsMixedIntoTheColourInstead) {
    // A bucket that has not entered a screen has no materials yet, as when no shader is read.
    game::Bucket bucket;
    ASSERT_EQ(bucket.face_material(), nullptr);
    bucket.assign_bucket_item(scored_card(8.0), false);
    const eng::Color c = bucket.card_face()->color;
    // Each channel moves from white toward the tint by the strength and is then multiplied by the
    // brightness. Red gives (1 - 0.14 * 0.56) * 0.92, about 0.848, and green (1 - 0.82 * 0.56) *
    // 0.92, about 0.498. The grade's saturation plays no part in this fallback.
    EXPECT_NEAR(c.r, (1.0 + (0.86 - 1.0) * 0.56) * 0.92, 1e-5);
    EXPECT_NEAR(c.g, (1.0 + (0.18 - 1.0) * 0.56) * 0.92, 1e-5);
    EXPECT_EQ(bucket.triangle()->get_self_tint(), c);
    bucket.assign_bucket_item(scored_card(1.0), false);
    EXPECT_EQ(bucket.card_face()->color, eng::Color(1.0f, 1.0f, 1.0f, 1.0f))
        << "strength 0 keeps the card's colours";
}

TEST_F(BucketCard, GeometryLabelAndEmptyCard) {
    // The card is 1.18 times as tall as its bucket, so 70 by 70.8. The face is 8 smaller both
    // ways, which leaves a rim of 4 on each side when it is centred.
    EXPECT_EQ(bucket->card_outline()->size, eng::Vector2(70.0, 60.0 * 1.18));
    EXPECT_EQ(bucket->card_face()->size, eng::Vector2(62.0, 60.0 * 1.18 - 8.0));
    EXPECT_DOUBLE_EQ(bucket->card_face()->patch_margin, 14.0);
    EXPECT_EQ(bucket->label()->box, eng::Rect(-35.0, -30.0, 70.0, 60.0));
    EXPECT_EQ(bucket->label()->font_size, 28);
    EXPECT_EQ(bucket->label()->outline_size, 2);
    EXPECT_EQ(bucket->triangle()->get_position(), eng::Vector2(0.0, -30.0 - 52.0));

    bucket->assign_bucket_item(scored_card(2.0, 3.0), false);
    EXPECT_EQ(bucket->label()->text, "x2\n$+3");
    auto empty = std::make_shared<game::BucketItem>();
    empty->catalog_id = "bucket.empty";
    empty->empty_bucket = true;
    bucket->assign_bucket_item(empty, false);
    EXPECT_FALSE(bucket->card_outline()->is_visible());
    EXPECT_FALSE(bucket->card_face()->is_visible());
    EXPECT_EQ(bucket->label()->text, "");
    // A scored card after an empty one must show its face again, so hiding is undone by the next
    // assignment and is not a lasting state.
    bucket->assign_bucket_item(scored_card(1.0), false);
    EXPECT_TRUE(bucket->card_face()->is_visible());
}

TEST(BucketLabelLayout, LinesAreCentredAcrossAndTheBlockInTheBox) {
    test::FixedAdvanceMetrics metrics;
    game::BucketLabel label;
    label.metrics = &metrics;
    label.box = eng::Rect(-35.0, -30.0, 70.0, 60.0);
    label.text = "x2\n$+3";
    const auto lines = label.layout();
    ASSERT_EQ(lines.size(), 2u);
    // Bold glyphs advance 14 + 2 at size 28.
    EXPECT_DOUBLE_EQ(lines[0].width, 32.0);
    EXPECT_DOUBLE_EQ(lines[0].baseline_origin.x, -16.0);
    EXPECT_DOUBLE_EQ(lines[1].baseline_origin.x, -24.0);
    const double cap = 28.0 * game::BucketLabel::CAP_HEIGHT;
    EXPECT_NEAR(lines[1].baseline_origin.y - lines[0].baseline_origin.y,
                28.0 * game::BucketLabel::LINE_SPACING, 1e-9)
        << "closer than the font's own 35";
    // The block runs from the top of the first line's capitals to the last baseline. Centring that
    // span, not the font's full line height, puts the visible text in the middle.
    EXPECT_NEAR((lines[0].baseline_origin.y - cap + lines[1].baseline_origin.y) / 2.0, 0.0, 1e-9)
        << "the block's middle is the box's";

    label.text = "0";
    const auto one = label.layout();
    ASSERT_EQ(one.size(), 1u);
    // With one line the same rule places the baseline half a capital height below the centre.
    EXPECT_NEAR(one[0].baseline_origin.y, cap / 2.0, 1e-9);
    label.text.clear();
    EXPECT_TRUE(label.layout().empty());
}

}  // namespace
