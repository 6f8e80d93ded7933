#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/flat_sprite.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/peg_ambient_behavior_registry.h"
#include "game/board/actors/physics_host.h"
#include "game/board/actors/rolling_ball_visual.h"
#include "game/board/actors/rough_ball_visual.h"
#include "game/board/actors/sprite_3d_ball_visual.h"
#include "game/board/layout/board_config.h"
#include "game/board/layout/board_rect.h"
#include "game/board/layout/board_scene_builder.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/run/items_database.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"
#include "tests/support/item_builders.h"

namespace {

std::shared_ptr<game::BucketItem> card(double score, double cash = 0.0) {
    auto item = std::make_shared<game::BucketItem>();
    item->catalog_id = "bucket.render_test";
    auto rule = std::make_shared<test::BucketValueTestRule>();
    rule->score = score;
    rule->cash = cash;
    item->rules.push_back(rule);
    return item;
}

std::shared_ptr<game::PegItem> peg(const std::string& catalog_id, const char* ambient = nullptr) {
    auto item = std::make_shared<game::PegItem>();
    item->catalog_id = catalog_id;
    if (ambient != nullptr) {
        eng::Dictionary config;
        config.set("vfx_script", eng::Variant(ambient));
        item->ambient_vfx_config = std::make_shared<const eng::Dictionary>(config);
    }
    return item;
}

std::shared_ptr<game::BallItem> ball_item(const std::string& catalog_id, bool three_d,
                                          game::BallItem::TrailPreset trail) {
    auto item = std::make_shared<game::BallItem>();
    item->catalog_id = catalog_id;
    item->is_3d = three_d;
    item->trail_preset = trail;
    return item;
}

class BoardActorsShot : public test::FrontDoorScreenShotTest {
protected:
    void SetUp() override {
        FrontDoorScreenShotTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        stage().get_root()->make_child<game::BoardRect>("Backdrop", eng::Vector2(720.0, 1280.0),
                                                        eng::Color(0.13f, 0.15f, 0.24f, 1.0f));
        board = stage().get_root()->add(game::BoardSceneBuilder::build(game::BoardConfig{}));
    }

    game::Peg* peg_at(int slot) {
        return dynamic_cast<game::Peg*>(board->get_node("PegsContainer")->get_child(slot));
    }
    game::Bucket* bucket_at(int i) {
        return dynamic_cast<game::Bucket*>(board->get_node("BucketsContainer")->get_child(i));
    }
    game::Ball* drop(const std::shared_ptr<game::BallItem>& item, eng::Vector2 at, eng::Vector2 velocity) {
        auto* pool = dynamic_cast<game::BallPool*>(board->get_node("BallPool"));
        game::Ball* ball = pool->get_first_available(item->catalog_id, "render");
        ball->on_ball_dropped();
        ball->set_item(item);
        ball->set_global_pos(at);
        ball->setup();
        ball->activate_from_pool();
        ball->set_linear_velocity(velocity);
        return ball;
    }
    /// The bucket's label pixel darkness: the darkest channel sum in a small box at its centre.
    int darkest_near(eng::Vector2 at, int half) const {
        int darkest = 255 * 3;
        for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
            for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
                const uint32_t p = pixel(x, y);
                darkest =
                    std::min(darkest, static_cast<int>((p >> 24) + ((p >> 16) & 0xff) + ((p >> 8) & 0xff)));
            }
        }
        return darkest;
    }

    game::PhysicsHost* board = nullptr;
};

// Look at board_actors.png: pegs of three kinds (two with ambient effects), the ten cards with
// their labels and grades (deep negative, negative, empty, zero, positives with cash, jackpot),
// the top-reward triangle, a flat ball and two rolled balls with border and shading, and a
// billiard ball visual beside the placeholder disc.
TEST_F(BoardActorsShot, PegsCardsAndBalls) {
    for (int slot = 0; slot < 27; ++slot) {
        const char* kind = slot % 7 == 3 ? "peg.bell" : (slot % 5 == 1 ? "peg.brick" : "peg.empty");
        peg_at(slot)->set_peg_item(peg(kind));
    }
    peg_at(12)->set_peg_item(peg("peg.coil", game::PegAmbientBehaviorRegistry::GLOW));
    peg_at(20)->set_peg_item(peg("peg.mirror", game::PegAmbientBehaviorRegistry::ORBIT));

    const double scores[10] = {-3.0, -1.0, 0.0, 0.0, 1.0, 2.0, 3.0, 5.0, 10.0, 2.0};
    const double cash[10] = {0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 2.0, 0.0, -2.0};
    for (int i = 0; i < 10; ++i) {
        bucket_at(i)->assign_bucket_item(card(scores[i], cash[i]), false);
        bucket_at(i)->refresh_label();
    }
    auto empty = std::make_shared<game::BucketItem>();
    empty->catalog_id = "bucket.empty";
    empty->empty_bucket = true;
    bucket_at(2)->assign_bucket_item(empty, false);
    bucket_at(8)->set_top_reward_triangle_visible(true);

    drop(ball_item("ball.standard", false, game::BallItem::TrailPreset::STANDARD), {300.0, 420.0},
         {120.0, 60.0});
    drop(ball_item("ball.standard", true, game::BallItem::TrailPreset::STANDARD), {420.0, 380.0},
         {-90.0, 40.0});
    // The two scene components, side by side above the field: a billiard ball rolled a little
    // (its plate turned toward the upper right) and the placeholder disc.
    auto* billiard = board->make_child<game::RollingBallVisual>();
    billiard->set_position({440.0, 300.0});
    billiard->roll_by({6.0, -5.0});
    board->make_child<game::RoughBallVisual>()->set_position({380.0, 300.0});

    game::Ball* still =
        drop(ball_item("ball.comet", true, game::BallItem::TrailPreset::COMET), {200.0, 250.0}, {0.0, 0.0});
    run_frames(12);
    still->set_global_pos({200.0, 250.0});
    run_frames(1);
    capture("board_actors");

    ASSERT_TRUE(bucket_at(0)->face_material() != nullptr) << "the card shader is read from the content";
    // Labels: dark text on the yellow cards, white on the purple ones.
    EXPECT_LT(darkest_near({45.0 + 70.0 * 4, 1120.0}, 8), 150) << "\"x1\" drawn on the yellow card";
    const uint32_t jackpot = pixel(45 + 70 * 8 - 20, 1120 + 20);
    const uint32_t positive = pixel(45 + 70 * 6 - 20, 1120 + 20);
    EXPECT_GT(static_cast<int>(jackpot >> 24) - static_cast<int>((jackpot >> 16) & 0xff),
              static_cast<int>(positive >> 24) - static_cast<int>((positive >> 16) & 0xff) + 40)
        << "the jackpot card is graded redder than a plain positive one";
    EXPECT_LT(darkest_near({200.0 + 22.0, 250.0}, 1), 120) << "the rolled ball's dark rim";

    // board_actors_zoom.png: the cards from x1 to x10 and the triangle at 2.5 times.
    board->set_scale({2.5, 2.5});
    board->set_position({-250.0 * 2.5, -1000.0 * 2.5 + 400.0});
    run_frames(1);
    capture("board_actors_zoom");
    EXPECT_GT(frame().count_near(eng::Rect(0, 0, 720, 1280), eng::Color::from_html("#fcd459")), 800)
        << "the yellow cards drawn large";

    // board_actors_balls.png: the three balls and two ambient pegs at 2 times.
    board->set_scale({2.0, 2.0});
    board->set_position({-120.0 * 2.0, -200.0 * 2.0});
    run_frames(1);
    capture("board_actors_balls");
    EXPECT_GT(frame().count_near(eng::Rect(0, 0, 720, 1280), eng::Color::from_html("#f2f2e6")), 1500)
        << "the balls' light faces drawn large";
}

bool turned(const game::Sprite3DBallVisual& sphere) {
    return std::abs(sphere.current_rotation().w) < 0.9999;
}

// Look at rolling_balls.png (1.2 times): the ten shipped balls whose pictures are spheres, a
// moment after their drop, each rolled a little by its own motion and ringed by its border and
// shade, and the shipped egg beside them, flat as its picture is.
TEST_F(BoardActorsShot, ShippedSphereBallsRollAsTheyFallAndTheEggStaysFlat) {
    game::ItemsDatabase::reset_process_caches();
    const auto shipped = [](const std::string& name) {
        const game::ItemRef definition =
            game::ItemsDatabase::load_definition("items/ball/" + name + "/" + name + ".json");
        return definition ? std::dynamic_pointer_cast<game::BallItem>(definition->clone_item()) : nullptr;
    };
    const std::vector<std::string> names = {"standard", "pebble", "marble",   "copper", "iron",
                                            "silver",   "golden", "snowball", "bomb",   "demolition"};
    std::vector<game::Ball*> spheres;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::shared_ptr<game::BallItem> item = shipped(names[i]);
        ASSERT_NE(item, nullptr) << names[i];
        EXPECT_TRUE(item->is_3d) << names[i] << " ships as a rolling sphere";
        const double x = 130.0 + 115.0 * static_cast<double>(i % 5);
        const double y = 250.0 + 110.0 * static_cast<double>(i / 5);
        spheres.push_back(drop(item, {x, y}, {i % 2 == 0 ? 140.0 : -140.0, 80.0}));
    }
    const std::shared_ptr<game::BallItem> egg = shipped("egg");
    ASSERT_NE(egg, nullptr);
    EXPECT_FALSE(egg->is_3d);
    game::Ball* flat = drop(egg, {360.0, 470.0}, {0.0, 0.0});
    run_frames(10);

    for (size_t i = 0; i < spheres.size(); ++i) {
        EXPECT_TRUE(spheres[i]->sprite_3d()->is_visible()) << names[i];
        EXPECT_FALSE(spheres[i]->sprite_2d()->is_visible()) << names[i];
        EXPECT_TRUE(turned(*spheres[i]->sprite_3d())) << names[i] << " rolls with its motion";
    }
    EXPECT_FALSE(flat->sprite_3d()->is_visible());
    EXPECT_TRUE(flat->sprite_2d()->is_visible());

    board->set_scale({1.2, 1.2});
    board->set_position({-60.0 * 1.2, -160.0 * 1.2});
    run_frames(1);
    capture("rolling_balls");
    // The sphere shader drew the standard ball's warm face where it is, not the blue board.
    const eng::Vector2 first = spheres[0]->get_global_position();
    const uint32_t centre = pixel(static_cast<int>(first.x), static_cast<int>(first.y));
    EXPECT_GT(static_cast<int>(centre >> 24), static_cast<int>((centre >> 8) & 0xff) + 20);
    game::ItemsDatabase::reset_process_caches();
}

}  // namespace
