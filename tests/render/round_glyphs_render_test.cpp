// Whole scripted rounds drawn frame by frame, as a window draws them: once the first ball drops,
// no text of the round (scores, mega scores, status words) may make a glyph image of its own and
// no picture (balls' faces, the breakdown's icons) a texture, each one being rasterised or
// painted and uploaded in the middle of play. Look at round_glyphs_<name>.png
// for the round's first mega scores a third of a second into their slam.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/deferred_calls.h"
#include "engine/core/json.h"
#include "engine/core/rng.h"
#include "engine/core/translation.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "game/board/board_scene.h"
#include "game/board/hud/round_warmup.h"
#include "game/board/register_board_scenes.h"
#include "game/core/test_logger.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/register_flow_scenes.h"
#include "game/flow/register_shop_scenes.h"
#include "game/flow/scene_controller.h"
#include "game/flow/test_scenario.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/mega_score_text.h"
#include "game/items/ball_item.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/screens/shop/edit_scene.h"
#include "tests/support/board_screen_shot.h"

namespace {

struct RoundFigures {
    bool dropped = false;
    bool finished = false;
    size_t glyphs_at_drop = 0;
    size_t glyphs_at_end = 0;
    uint64_t textures_at_drop = 0;
    uint64_t textures_at_end = 0;
    uint64_t textures_of_capture = 0;
    // What the warm-up made ahead once the first ball dropped, as the round's scores grew: made
    // a text a frame before any score reaches it, not by a text drawn in play.
    size_t glyphs_made_ahead = 0;
    uint64_t textures_made_ahead = 0;
    int mega_frames = 0;
    // The mega texts seen in play, each once.
    std::vector<std::string> mega_texts;
};

// A scripted round whose balls score `factor` times what they would: the round's own rules and
// items, scores far beyond its target.
class BoostedScenario : public game::TestScenario {
public:
    BoostedScenario(std::vector<std::string> arguments, double factor)
        : game::TestScenario(std::move(arguments)), _factor(factor) {}

    void populate_test_state(game::GameState& game_state) override {
        game::TestScenario::populate_test_state(game_state);
        for (const auto& ball : game_state.database->get_equipped_balls()) {
            ball->score_value *= _factor;
        }
    }

private:
    double _factor;
};

class RoundGlyphs : public test::ShippedScreenShotTest {
protected:
    void TearDown() override {
        _stage.reset();
        for (const char* path : {game::MainSceneRouter::BOARD_SCENE_PATH, game::EditScene::SCENE_PATH,
                                 "scenes/game/shop/shop_scene", "scenes/game/bag/bag_scene",
                                 "scenes/game/shop/shop_main_scene"}) {
            game::MainSceneRouter::unregister_scene_ops(path);
        }
        game::TestLogger::instance().set_enabled(false);
        ShippedScreenShotTest::TearDown();
    }

    // Boots `scenario_name` as start-up does (its scenes, the scene controller, the scenario
    // service starting the game) and plays its round with the game's own auto-fire, recording
    // every frame for drawing; counts the glyph images and textures made after the first drop.
    RoundFigures play(const std::string& scenario_name, double score_factor = 1.0) {
        return play_scenario(scenario_name, score_factor, nullptr);
    }

    // As `play`, for a round written here from shipped items: `script` reads as a scenario
    // file does.
    RoundFigures play_script(const std::string& name, const std::string& script, double score_factor = 1.0) {
        std::optional<eng::Variant> parsed = eng::Json::parse(script);
        EXPECT_TRUE(parsed.has_value() && parsed->is_dictionary()) << "the script is a JSON object";
        const eng::Dictionary data =
            parsed && parsed->is_dictionary() ? parsed->as_dictionary() : eng::Dictionary();
        return play_scenario(name, score_factor, &data);
    }

    RoundFigures play_scenario(const std::string& scenario_name, double score_factor,
                               const eng::Dictionary* script) {
        RoundFigures figures;
        eng::Rng::global().seed(7);
        game::register_board_scenes(stage().scenes());
        game::register_flow_scenes(stage().scenes());
        game::register_shop_scenes(stage().scenes());
        auto* controller = stage().get_root()->make_child<game::SceneController>();
        if (script == nullptr) {
            auto scenario = std::make_unique<BoostedScenario>(
                std::vector<std::string>{"--scenario=" + scenario_name}, score_factor);
            scenario->set_boot_handler([controller] { controller->load_game(); });
            stage().get_root()->add_child(std::move(scenario));
        } else {
            auto scenario = std::make_unique<BoostedScenario>(std::vector<std::string>{}, score_factor);
            scenario->set_script(scenario_name, *script);
            game::TestLogger::instance().set_enabled(true);
            stage().get_root()->add_child(std::move(scenario));
            eng::DeferredCalls::push([controller] { controller->load_game(); });
        }
        int finishing_frames = 0;
        size_t warmup_glyphs_at_drop = 0;
        uint64_t warmup_textures_at_drop = 0;
        for (int frame = 0; frame < 60 * 120 && finishing_frames < 180; ++frame) {
            frames(1);
            record_frame();
            auto* board = stage().get_root()->get_node_as<game::BoardScene>("Game/ScenesLayer/BoardScene");
            if (board == nullptr) {
                continue;
            }
            const game::BoardTurnPhase phase = board->turn_phase();
            const auto* warmup =
                dynamic_cast<const game::RoundWarmup*>(board->find_child(game::RoundWarmup::NODE_NAME));

            if (!figures.dropped && (phase == game::BoardTurnPhase::SHOT_PRESENTING ||
                                     phase == game::BoardTurnPhase::SHOT_RESOLVING)) {
                figures.dropped = true;
                figures.glyphs_at_drop = _fonts.atlas().glyph_count();
                figures.textures_at_drop = eng::Texture::created_count();
                if (warmup != nullptr) {
                    warmup_glyphs_at_drop = warmup->glyphs_made();
                    warmup_textures_at_drop = warmup->textures_made();
                }
            }
            if (figures.dropped && warmup != nullptr) {
                figures.glyphs_made_ahead = warmup->glyphs_made() - warmup_glyphs_at_drop;
                figures.textures_made_ahead = warmup->textures_made() - warmup_textures_at_drop;
            }
            auto* floating = dynamic_cast<game::FloatingTextLayer*>(
                stage().get_root()->find_descendant("FloatingTextLayer"));
            if (floating != nullptr && figures.dropped && floating->active_mega_count() > 0) {
                ++figures.mega_frames;
                for (const eng::ObjectId id : floating->active_mega()) {
                    auto* mega = eng::object_cast<game::MegaScoreText>(id);
                    if (mega != nullptr && std::find(figures.mega_texts.begin(), figures.mega_texts.end(),
                                                     mega->text()) == figures.mega_texts.end()) {
                        figures.mega_texts.push_back(mega->text());
                    }
                }
                if (figures.mega_frames == 20) {
                    // The shot's own backend uploads afresh, remaking pictures a window keeps.
                    const uint64_t before = eng::Texture::created_count();
                    capture("round_glyphs_" + scenario_name);
                    figures.textures_of_capture += eng::Texture::created_count() - before;
                }
            }
            if (phase == game::BoardTurnPhase::ROUND_FINISHING) {
                figures.finished = true;
                ++finishing_frames;
            }
        }
        figures.glyphs_at_end = _fonts.atlas().glyph_count();
        figures.textures_at_end = eng::Texture::created_count();
        return figures;
    }

    void record_frame() {
        eng::CanvasRenderer renderer;
        renderer.set_clip_query(&eng::Widget::query_clip);
        eng::DrawList list;
        renderer.record(*stage().get_root(), list);
    }
};

// The round was played to its end, and made no glyph image and no texture (an item's picture, a
// glyph page) once its first ball dropped.
void expect_nothing_made_after_the_drop(const RoundFigures& figures) {
    ASSERT_TRUE(figures.dropped) << "the first ball never dropped";
    EXPECT_TRUE(figures.finished) << "the round never ended";
    EXPECT_EQ(figures.glyphs_at_end - figures.glyphs_made_ahead, figures.glyphs_at_drop)
        << "glyph images made mid-round";
    EXPECT_EQ(figures.textures_at_end - figures.textures_of_capture - figures.textures_made_ahead,
              figures.textures_at_drop)
        << "textures made mid-round";
}

TEST_F(RoundGlyphs, APlainRoundMakesNothingAfterTheFirstDrop) {
    const RoundFigures figures = play("four_ball_round");
    EXPECT_GT(figures.glyphs_at_drop, 0u) << "the round's texts were drawn";
    expect_nothing_made_after_the_drop(figures);
}

// The relic multiplies scores into mega texts of many sizes.
TEST_F(RoundGlyphs, MegaScoresOfEverySizeMakeNothingAfterTheFirstDrop) {
    const RoundFigures figures = play("relic_run_rules");
    EXPECT_GT(figures.mega_frames, 0) << "the round shows mega scores";
    expect_nothing_made_after_the_drop(figures);
}

// Pegs that split and go float their status words up, beside mega scores.
TEST_F(RoundGlyphs, StatusWordsMakeNothingAfterTheFirstDrop) {
    const RoundFigures figures = play("space_pegs");
    EXPECT_GT(figures.mega_frames, 0) << "the round shows mega scores";
    expect_nothing_made_after_the_drop(figures);
}

// In Chinese the split's fragments float up "+" and their Chinese name: those glyphs are made
// at the round's load, not when the first fragment joins.
TEST_F(RoundGlyphs, ChineseItemNamesMakeNothingAfterTheFirstDrop) {
    eng::Translation::instance().set_locale("zh");
    const RoundFigures figures = play("space_pegs");
    eng::Translation::instance().set_locale("en");
    expect_nothing_made_after_the_drop(figures);
}

// Mines turn into gems their rule picks from its list as the round plays: the gems' pictures
// are painted at the round's load.
TEST_F(RoundGlyphs, PegsTransformedMidRoundMakeNothingAfterTheFirstDrop) {
    const RoundFigures figures = play("mine_transform");
    expect_nothing_made_after_the_drop(figures);
}

// The last ball of a round with the lucky coin plays on empty buckets and one jackpot, and lands
// in it: the jackpot's "x100", shrunk to fit its card, is made at the round's load.
TEST_F(RoundGlyphs, BucketsARuleDealsMidRoundMakeNothingAfterTheFirstDrop) {
    const RoundFigures figures = play_script("lucky_coin_round", R"({
        "run_state": {"seed": 2, "level": 1, "round": 1, "wallet_cash": 0,
                      "balls_per_run": 3, "luck": 0, "skip_default_pegs": true},
        "populate": {"balls": ["ball.standard", "ball.copper", "ball.iron"],
                     "relics": ["relic.lucky_coin"],
                     "pegs": [{"catalog_id": "peg.wood", "position": 4},
                              {"catalog_id": "peg.stone", "position": 13}]},
        "auto_fire": true, "quit_after_round": true})");
    expect_nothing_made_after_the_drop(figures);
}

// Balls that score below nothing roll a signed "-" number at every landing.
TEST_F(RoundGlyphs, NegativeScoresMakeNothingAfterTheFirstDrop) {
    const RoundFigures figures = play("four_ball_round", -1e3);
    expect_nothing_made_after_the_drop(figures);
}

}  // namespace
