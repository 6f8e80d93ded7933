// Offscreen frames of the score feedback, checked by eye: PNGs in <temp>/brimwold_render_tests/.
#include <gtest/gtest.h>

#include "engine/core/project_settings.h"
#include "engine/ui/label.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/fx_layer.h"
#include "game/fx/screen/mega_score_text.h"
#include "game/fx/screen/score_expression_float.h"
#include "game/fx/screen/screen_shake.h"
#include "game/fx/world/effects/items/slime_impact_batch.h"
#include "game/fx/world/effects/items/slime_impact_shader.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "tests/support/feedback_backend_shake_target.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"
#include "tests/support/log_capture.h"

namespace {

class FeedbackScreensRenderTest : public test::FrontDoorScreenShotTest {
protected:
    // Overrides are shared by the whole process. Without this, the shader backend chosen in one
    // test would carry over into the next, which may expect the default. It runs even when an
    // assertion has ended the test early.
    void TearDown() override {
        eng::ProjectSettings::clear_overrides();
        test::FrontDoorScreenShotTest::TearDown();
    }

    // The target amounts are running totals: 420, then 420 x 5 = 2100, then 2100 x 2.2 = 4620,
    // which must equal final_amount. Against the target score of 20000 that is 0.231, just over
    // the fifth that the gold check relies on. Change one number and the others have to follow.
    static eng::Dictionary expression_payload() {
        auto term = [](const char* kind, double value, const char* label, eng::Vector2 source,
                       const char* style, double target) {
            eng::Dictionary t;
            t.set("kind", kind);
            t.set("value", value);
            t.set("label", label);
            t.set("source_position", source);
            t.set("style", style);
            t.set("target_amount", target);
            return eng::Variant(t);
        };
        eng::Dictionary payload;
        payload.set("anchor_position", eng::Vector2(360, 900));
        payload.set("start_amount", 0.0);
        payload.set("final_amount", 4620.0);
        payload.set("target_score", 20000.0);
        payload.set("terms", eng::Variant(eng::Array{
                                 term("base_score", 420.0, "+420", eng::Vector2(200, 560), "base", 420.0),
                                 term("multiplier", 5.0, "x5", eng::Vector2(520, 480), "normal", 2100.0),
                                 term("multiplier", 2.2, "x2.2", eng::Vector2(360, 380), "crit", 4620.0)}));
        return payload;
    }
};

TEST_F(FeedbackScreensRenderTest, ScoreExpressionMidFlightWithShaderBursts) {
    // Set before the layer is created, so that nothing in it can start out with another backend.
    eng::ProjectSettings::set_override("brimwold/performance/vfx_backend", "shader");
    // Capturing has to begin before the first frame is drawn, or a shader message logged while a
    // program is built would be missed.
    test::ScopedLogCapture log;
    auto* hub = stage().get_root()->make_child<game::FxLayer>();
    auto context = std::make_shared<game::GameContext>(nullptr, std::make_shared<game::GameEventBus>());
    // The request travels over the context's bus, so the layer must be bound before the signal is
    // emitted.
    hub->bind(context);
    run_frames(1);
    context->bus->score_expression_requested.emit(expression_payload());
    run_frames(70);  // the first arrival has splashed, the others are in the air
    capture("feedback_score_expression");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the burst program builds";
    bool lit = false;
    // Scans every second pixel in a box centred on the anchor (360, 900) and stops at the first
    // lit one. The shift by 8 drops alpha, so opaque black counts as unlit.
    for (int y = 820; y < 980 && !lit; y += 2) {
        for (int x = 200; x < 520 && !lit; x += 2) {
            lit = (pixel(x, y) >> 8) != 0;
        }
    }
    EXPECT_TRUE(lit) << "the number is drawn at its bucket";
    // The last arrival reaches a fifth of the target: the number burns gold.
    run_frames(30);
    capture("feedback_score_expression_gold");
    EXPECT_GT(frame().count_near(eng::Rect(0, 0, 720, 1280), eng::Color::from_html("#691f00")), 3000)
        << "the burning number's glow";
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the burn program builds";
}

TEST_F(FeedbackScreensRenderTest, MegaScoreText) {
    auto* layer = stage().get_root()->make_child<game::FloatingTextLayer>();
    run_frames(1);
    // The first score is 1.25 times the 20000 target, the second only 0.06 of it, so one picture
    // shows both ends of the range.
    layer->show_score(25000.0, eng::Vector2(360, 640), 20000.0, true);
    layer->show_score(1200.0, eng::Vector2(360, 900), 20000.0);
    run_frames(20);
    capture("feedback_mega_text");
    EXPECT_NE(pixel(360, 630) >> 8, 0u) << "the mega text covers its anchor";
}

TEST_F(FeedbackScreensRenderTest, ScoreExpressionLegacyGlowSparks) {
    test::ScopedLogCapture log;
    // The switches and the warm-up are static state. Without this reset, an earlier test that had
    // already made an FxLayer could have used up the warm-up this one wants to photograph. The
    // reset at the end does the same for later tests.
    game::ScoreExpressionFloat::reset_switches_for_tests();
    auto* hub = stage().get_root()->make_child<game::FxLayer>();
    auto context = std::make_shared<game::GameContext>(nullptr, std::make_shared<game::GameEventBus>());
    hub->bind(context);
    run_frames(4);  // the once-per-process warm-up draws its tiny sparks and burning label
    capture("feedback_score_expression_warmup");
    // Emitted only after the warm-up frames, so the two pictures show separate things.
    context->bus->score_expression_requested.emit(expression_payload());
    run_frames(66);  // the first arrival's sparks are flying
    capture("feedback_score_expression_legacy");
    EXPECT_GT(frame().count_near(eng::Rect(0, 0, 720, 1280), eng::Color(1, 1, 1)), 2000)
        << "the white terms and their sparks";
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the particle glow and burn programs build";
    EXPECT_TRUE(game::ScoreExpressionFloat::runtime_resources_warmed());
    game::ScoreExpressionFloat::reset_switches_for_tests();
}

TEST_F(FeedbackScreensRenderTest, MegaTextFireFaceOverItsGlow) {
    test::ScopedLogCapture log;
    auto* normal = stage().get_root()->make_child<game::MegaScoreText>();
    normal->set_position(eng::Vector2(360, 420));
    auto* crit = stage().get_root()->make_child<game::MegaScoreText>();
    crit->set_position(eng::Vector2(360, 820));
    run_frames(1);
    normal->play("+48000", 1.6, false);
    crit->play("+96000", 2.0, true);
    // The same red is counted twice: at 8 frames, about 0.13 s, while the burst is wide, and at 40
    // frames, about 0.67 s, when less glow is left. Hence the limits of 8000 and then 1500.
    run_frames(8);  // the sparks have just burst out of the slam
    capture("feedback_mega_text_sparks");
    const eng::Rect whole(0, 0, 720, 1280);
    EXPECT_GT(frame().count_near(whole, eng::Color::from_html("#730c00")), 8000)
        << "the red glow of the slam";
    run_frames(32);
    capture("feedback_mega_text_fire");
    EXPECT_GT(frame().count_near(whole, eng::Color::from_html("#730c00")), 1500) << "the fire face's glow";
    EXPECT_GT(frame().count_unlike(eng::Rect(160, 780, 400, 80), eng::Color(0, 0, 0)), 3000)
        << "the crit text at its anchor";
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the fire and particle glow programs build";
    EXPECT_NE(normal->fire_material(), nullptr);
    // Fatal, because the material asked for next belongs to this burst.
    ASSERT_TRUE(crit->has_cpu_burst());
    EXPECT_NE(crit->cpu_burst_material(), nullptr) << "legacy mega sparks draw as glow sparks";
}

TEST_F(FeedbackScreensRenderTest, SlimeImpactBothBackends) {
    test::ScopedLogCapture log;
    auto* legacy = stage().get_root()->make_child<game::SlimeImpactBatch>();
    auto* shader = stage().get_root()->make_child<game::SlimeImpactShader>();
    run_frames(1);
    for (int i = 0; i < 4; ++i) {
        // Both versions get the same four x positions, 160 to 340, exactly 300 px apart in height.
        // The scan below relies on that offset to read both with one loop, so the two rows must
        // move together.
        legacy->emit_impact(eng::Vector2(160.0 + 60.0 * i, 500.0));
        shader->emit_impact(eng::Vector2(160.0 + 60.0 * i, 800.0));
    }
    run_frames(8);
    capture("feedback_slime_impact");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the slime program builds";
    bool legacy_lit = false;
    bool shader_lit = false;
    for (int y = 440; y < 560; y += 2) {
        for (int x = 120; x < 400; x += 2) {
            // Bits 16 to 23 are green, and a value above 40 is needed, so faint traces do not
            // count as droplets.
            legacy_lit = legacy_lit || ((pixel(x, y) >> 16) & 0xff) > 40;
            shader_lit = shader_lit || ((pixel(x, y + 300) >> 16) & 0xff) > 40;
        }
    }
    EXPECT_TRUE(legacy_lit) << "green droplets around the legacy impacts";
    EXPECT_TRUE(shader_lit) << "green droplets around the shader impacts";
}

TEST_F(FeedbackScreensRenderTest, ScreenShakeMovesThePictureThroughItsPostShader) {
    test::ScopedLogCapture log;
    // Built on the test's backend before the shake node exists, and alive until the test ends.
    test::FeedbackBackendShakeTarget target(_backend);
    auto* label = stage().get_root()->make_child<eng::Label>("Still");
    label->set_rect(eng::Rect(160, 600, 400, 80));
    label->set_font_size(64);
    label->set_text("+12345");
    auto* shake = stage().get_root()->make_child<game::ScreenShake>();
    run_frames(2);
    capture("feedback_shake_rest");
    // A copy is needed because _pixels holds the later picture by the time the two are compared.
    const std::vector<uint8_t> rest = _pixels;
    // The shake lasts 0.5 s, about 30 frames, so two frames in it is still running when the
    // picture is taken.
    shake->shake(16.0, 0.5);
    run_frames(2);
    capture("feedback_shake_moved");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the shake program builds";
    EXPECT_NE(rest, _pixels) << "the finished picture moved";
    // Stopping and drawing one more frame happen while the shake target still exists; it is
    // destroyed when the test returns.
    shake->stop();
    run_frames(1);
}

}  // namespace
