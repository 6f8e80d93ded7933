/*
 * Drives the effects hub through the event bus, as the game does, and checks what comes out:
 * haptic pulses, score expressions, floating texts, coin flips, egg shells and screen shake.
 * Events go in through emit, the hub hands them to its child layers or pools, and later frames
 * finish them. The hub shares the fixture's haptics recorder, run state and bus, so the tests read
 * results there or from the hub's counters. Several tests also check that everything borrowed from
 * a pool returns to it.
 */
#include "game/fx/screen/fx_layer.h"

#include <gtest/gtest.h>

#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/score_expression_float.h"
#include "game/fx/screen/screen_shake.h"
#include "game/itemtext/item_text.h"
#include "game/run/game_state.h"
#include "tests/support/feedback_fixture.h"
#include "tests/support/feedback_recording_shake_target.h"

namespace {

using game::FxLayer;

class FxLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        hub = fixture.stage.get_root()->make_child<FxLayer>(&fixture.mixer);
        hub->set_haptics(&fixture.haptics);
        hub->bind(fixture.context);
        // A high target puts the mega threshold at 100000, so the small amounts in these tests
        // become plain records that can be read back.
        fixture.context->state->target_score = 1000000.0;
    }
    // Builds the smallest useful request: one ×2 term whose start amount is half the final one, so
    // the sum works out. The style of that term decides whether the score counts as a crit.
    static eng::Dictionary expression(double final_amount, const char* style = "normal") {
        eng::Dictionary term;
        term.set("kind", "multiplier");
        term.set("value", 2.0);
        term.set("style", style);
        term.set("source_position", eng::Vector2::unset());
        term.set("target_amount", final_amount);
        eng::Dictionary payload;
        payload.set("anchor_position", eng::Vector2(300, 900));
        payload.set("start_amount", final_amount / 2);
        payload.set("final_amount", final_amount);
        payload.set("target_score", 1000000.0);
        payload.set("terms", eng::Variant(eng::Array{eng::Variant(term)}));
        return payload;
    }

    test::FeedbackFixture fixture;
    FxLayer* hub = nullptr;
};

TEST(FxLayerHaptics, PulseLengthFollowsTheSquareRootOfTheScore) {
    struct Case {
        double score;
        int ms;
    };
    // The rows fit 6 + 2 × √score, cut to whole milliseconds: 16 gives 14, and 32 gives 17.3 and
    // so 17. 5000 would give 147 but stops at 28, and a score near zero still gets the 6 ms floor.
    for (const Case& c : {Case{16, 14}, Case{32, 17}, Case{128, 28}, Case{5000, 28}, Case{0.0001, 6}}) {
        EXPECT_EQ(FxLayer::haptic_duration_ms(c.score), c.ms) << c.score;
    }
}

TEST_F(FxLayerTest, HapticRequestsInOneWindowBecomeOnePulse) {
    // The scores in a window are added before the length is worked out: 8 + 8 = 16 gives 14 ms,
    // where a single 8 would give 11.
    fixture.bus().haptic_feedback_requested.emit(8.0);
    fixture.bus().haptic_feedback_requested.emit(8.0);
    // Two steps of 0.02 s straddle the 0.035 s window: still open after the first, closed at 0.04
    // s after the second.
    fixture.frames(1, 0.02);
    EXPECT_TRUE(fixture.haptics.pulses.empty()) << "the window is 0.035 s";
    fixture.frames(1, 0.02);
    ASSERT_EQ(fixture.haptics.pulses.size(), 1u);
    EXPECT_EQ(fixture.haptics.pulses[0].duration_ms, 14);
    fixture.frames(10);
    EXPECT_EQ(fixture.haptics.pulses.size(), 1u);
    EXPECT_FALSE(hub->is_update_enabled()) << "idle until the next request";

    // A second window starts from zero: 17 ms belongs to 32 alone, while 48 with the earlier 16
    // still included would give 19.
    fixture.bus().haptic_feedback_requested.emit(32.0);
    fixture.frames(3);
    ASSERT_EQ(fixture.haptics.pulses.size(), 2u);
    EXPECT_EQ(fixture.haptics.pulses[1].duration_ms, 17);
    fixture.bus().haptic_feedback_requested.emit(1e9);
    fixture.frames(3);
    EXPECT_EQ(fixture.haptics.pulses.back().duration_ms, 28);
}

TEST_F(FxLayerTest, TheFortyFirstExpressionFallsBackToAPlainText) {
    ASSERT_EQ(hub->score_expression_capacity(), 40);
    ASSERT_EQ(hub->pooled_score_expression_count(), 40);
    // Takes all 40 displays out of the pool within one frame, so none can finish and return before
    // the next request.
    for (int i = 0; i < 40; ++i) {
        fixture.bus().score_expression_requested.emit(expression(100.0 + i));
    }
    EXPECT_EQ(hub->active_score_expression_count(), 40);
    EXPECT_TRUE(hub->floating_text_layer()->records().empty());
    // With no display free, the final amount is shown through the floating text layer instead, so
    // the player still sees the score. 50 is far below the mega threshold and therefore leaves a
    // record.
    fixture.bus().score_expression_requested.emit(expression(50.0, "crit"));
    ASSERT_EQ(hub->floating_text_layer()->records().size(), 1u);
    EXPECT_EQ(hub->floating_text_layer()->records()[0]->text, "+50!") << "crit when any term is crit";

    fixture.run_for(3.0);
    EXPECT_EQ(hub->active_score_expression_count(), 0);
    EXPECT_EQ(hub->pooled_score_expression_count(), 40) << "every display went back to the pool";
}

TEST_F(FxLayerTest, PositionsAreTurnedIntoTheLayersSpace) {
    // Events carry canvas positions, so a moved hub must subtract its own: (400, 600) becomes
    // (300, 550), and the text then starts 6 px lower at 556.
    hub->set_position({100, 50});
    fixture.bus().money_text_requested.emit(5.0, eng::Vector2(400, 600));
    ASSERT_EQ(hub->floating_text_layer()->records().size(), 1u);
    const auto& record = hub->floating_text_layer()->records()[0];
    EXPECT_EQ(record->text, "+$5");
    EXPECT_NEAR(record->position.x, 300.0, 1e-9);
    EXPECT_NEAR(record->position.y, 556.0, 1e-9) << "local y plus the spawn offset";

    fixture.bus().score_expression_requested.emit(expression(100.0));
    ASSERT_EQ(hub->active_score_expression_count(), 1);
    bool found = false;
    // The idle displays of the pool are children of the same layer, so is_playing picks out the
    // one that was started. Its anchor (300, 900) becomes (200, 850).
    for (const auto& child : hub->floating_text_layer()->get_children()) {
        if (auto* d = dynamic_cast<game::ScoreExpressionFloat*>(child.get());
            d != nullptr && d->is_playing()) {
            EXPECT_EQ(d->get_position(), eng::Vector2(200, 850));
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(FxLayerTest, CoinFlipPlaysTheFlipSoundShowsTheResultAndCompletes) {
    int flips = 0;
    fixture.bus().card_flip_audio_requested.connect([&] { ++flips; });
    eng::Dictionary params;
    params.set("multiplier", 1.5);
    game::VfxHandleRef handle = fixture.bus().emit_vfx("coin.flip", eng::Vector2(300, 400), params, true);
    // The sound is asked for during the emit call itself, before any frame has run.
    EXPECT_EQ(flips, 1);
    EXPECT_FALSE(handle->completed);
    // Steps of 0.01 s take the flip just past its 1.04 s. The handle then carries the multiplier
    // and the spot 44 px above the coin, 400 - 44 = 356.
    fixture.run_for(1.05, 0.01);
    ASSERT_TRUE(handle->completed);
    EXPECT_DOUBLE_EQ(handle->result.get("multiplier").as_float(), 1.5);
    EXPECT_EQ(handle->result.get("canvas_position").as_vector2(), eng::Vector2(300, 356));
    ASSERT_EQ(hub->floating_text_layer()->records().size(), 1u);
    EXPECT_EQ(hub->floating_text_layer()->records()[0]->text, game::ItemText::feedback_multiplier_text(1.5));
}

TEST_F(FxLayerTest, RoutesEggShellsWorldIdsAndUnknownIds) {
    game::VfxHandleRef egg = fixture.bus().emit_vfx("egg.shell.break", eng::Vector2(100, 100), {}, true);
    EXPECT_FALSE(egg->completed);
    fixture.run_for(0.75);
    EXPECT_TRUE(egg->completed);
    // The hub knows this id but must leave its handle open; completing it here would tell a
    // waiting caller that the effect is over before it has run.
    EXPECT_FALSE(fixture.bus().emit_vfx("teleport_rift", {}, {}, true)->completed)
        << "the world layer's to complete";
    game::VfxHandleRef unknown = fixture.bus().emit_vfx("no.such.effect", {}, {}, true);
    // An unknown id completes at once with an empty result, so a caller that waits on the handle
    // does not hang.
    EXPECT_TRUE(unknown->completed);
    EXPECT_TRUE(unknown->result.empty());
}

TEST_F(FxLayerTest, ShakeFollowsThePlayersSwitch) {
    fixture.bus().screen_shake_requested.emit(6.0, 0.3);
    EXPECT_DOUBLE_EQ(hub->screen_shake()->active_amplitude(), 6.0);
    fixture.bus().screen_shake_enabled_changed.emit(false);
    EXPECT_DOUBLE_EQ(hub->screen_shake()->remaining(), 0.0) << "switching off stops a running shake";
    // A request made while the switch is off is dropped, not kept for later: after switching on,
    // the new shake runs with its own amplitude of 4.
    fixture.bus().screen_shake_requested.emit(6.0, 0.3);
    EXPECT_DOUBLE_EQ(hub->screen_shake()->remaining(), 0.0);
    fixture.bus().screen_shake_enabled_changed.emit(true);
    fixture.bus().screen_shake_requested.emit(4.0, 0.2);
    EXPECT_DOUBLE_EQ(hub->screen_shake()->active_amplitude(), 4.0);
}

TEST_F(FxLayerTest, ParkingRecyclesEveryActiveExpressionAndPendingPulse) {
    test::FeedbackRecordingShakeTarget target;
    fixture.bus().score_expression_requested.emit(expression(100.0));
    fixture.bus().haptic_feedback_requested.emit(50.0);
    fixture.bus().screen_shake_requested.emit(6.0, 0.3);
    // One frame starts the effects but leaves the haptic window open, so parking meets a live
    // expression, a waiting pulse and a running shake at once.
    fixture.frames(1);
    hub->prepare_for_scene_cache();
    EXPECT_DOUBLE_EQ(hub->screen_shake()->remaining(), 0.0) << "no shake survives parking";
    EXPECT_EQ(target.post, nullptr) << "the picture is handed back unshifted";
    // Offsets may or may not have been written, depending on whether the shake ran through the
    // post material; if they were, the last one must be zero.
    if (!target.offsets.empty()) {
        EXPECT_EQ(target.offsets.back(), eng::Vector2());
    }
    EXPECT_EQ(hub->active_score_expression_count(), 0);
    EXPECT_EQ(hub->pooled_score_expression_count(), 40);
    EXPECT_DOUBLE_EQ(hub->pending_haptic_score(), 0.0);
    EXPECT_FALSE(hub->is_visible());
    hub->prepare_for_scene_use();
    // Long enough for a leftover haptic window to close: a pulse here would mean the score from
    // before parking had survived.
    fixture.frames(5);
    EXPECT_TRUE(fixture.haptics.pulses.empty());
    EXPECT_TRUE(hub->is_visible());
}

TEST_F(FxLayerTest, WarmUpReportsProgressThreeTimesPlusEachExpression) {
    // Set before the second layer is made, because the capacity is read while it is built. The hub
    // from SetUp keeps its 40.
    eng::ProjectSettings::set_override(FxLayer::CAPACITY_SETTING, int64_t{3});
    auto* small = fixture.stage.get_root()->make_child<FxLayer>(&fixture.mixer);
    ASSERT_EQ(small->score_expression_capacity(), 3);
    int progress = 0;
    auto count = [&progress] { ++progress; };
    // The warm-up is a task that goes on over many frames, so its progress is counted after the
    // run and not after this call.
    small->start_task(small->prewarm_effects_now(count, 4.0));
    fixture.run_for(6.0);
    EXPECT_EQ(progress, 3 + 3);
    EXPECT_EQ(small->pooled_score_expression_count(), 3);
    EXPECT_TRUE(small->floating_text_layer()->records().empty());
}

}  // namespace
