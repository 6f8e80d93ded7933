/*
 * Tests the short effects drawn over the screen: the coin flip, egg shards, screen shake and
 * confetti. Each is made as a child of the fixture's stage, started by its play or shake call and
 * carried on by frames, and the tests check its timing, its end state and what it leaves behind.
 * The shake tests also use a recording target that notes the post material and the offsets it is
 * given, which shows by which route the picture is moved.
 */
#include <gtest/gtest.h>

#include "engine/render/program_warmup.h"
#include "engine/render/shader.h"
#include "game/fx/screen/coin_flip_effect.h"
#include "game/fx/screen/confetti_burst.h"
#include "game/fx/screen/egg_shell_break_vfx.h"
#include "game/fx/screen/screen_shake.h"
#include "tests/support/feedback_fixture.h"
#include "tests/support/feedback_recording_shake_target.h"

namespace {

using game::CoinFlipEffect;

TEST(CoinFlipEffectTest, LandsOnTheFaceOfItsMultiplier) {
    // The second argument is the time into a spin of 0.76 s. At its end a multiplier of 1.0 shows
    // the back and 1.5 the front, whereas at time 0 even 1.0 still shows the front.
    EXPECT_FALSE(CoinFlipEffect::shows_front(1.0, 0.76));
    EXPECT_TRUE(CoinFlipEffect::shows_front(1.5, 0.76));
    EXPECT_TRUE(CoinFlipEffect::shows_front(1.0, 0.0)) << "the spin starts on the front";
    EXPECT_TRUE(CoinFlipEffect::shows_front(1.5, 0.6 * 0.76)) << "from 78 % on it shows the result";
    EXPECT_FALSE(CoinFlipEffect::shows_front(1.0, 0.8 * 0.76));
}

TEST(CoinFlipEffectTest, FinishesAfterOnePointZeroFourSecondsAboveTheCoin) {
    test::FeedbackFixture fixture;
    auto* coin = fixture.stage.get_root()->make_child<CoinFlipEffect>();
    coin->set_position({200, 300});
    int calls = 0;
    eng::Vector2 where;
    coin->finished.connect([&](double multiplier, eng::Vector2 at) {
        ++calls;
        where = at;
        EXPECT_DOUBLE_EQ(multiplier, 1.5);
    });
    // The id is taken before play because the coin frees itself at the end. After that the pointer
    // must not be used, and only the id can still be asked whether the object lives.
    const eng::ObjectId id = coin->id();
    coin->play(1.5);
    // 1.03 s is one step short of the end, and the next 0.01 s completes it. The small fixed step
    // keeps the two checks on either side of 1.04 s.
    fixture.run_for(1.03, 0.01);
    EXPECT_EQ(calls, 0);
    fixture.run_for(0.01, 0.01);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(where, eng::Vector2(200, 256));
    EXPECT_FALSE(eng::is_alive(id)) << "the coin frees itself";
}

TEST(EggShellBreakTest, BurstsAlongItsDirection) {
    test::FeedbackFixture fixture;
    auto* shell = fixture.stage.get_root()->make_child<game::EggShellBreakVfx>();
    eng::Dictionary params;
    // A zero vector has no direction to normalise, so it falls back to up, which is negative y on
    // screen. With a spread of 0 no shard may stray sideways, so x stays at zero.
    params.set("direction", eng::Vector2(0, 0));
    params.set("spread", 0.0);
    params.set("piece_count", int64_t{99});
    shell->play(params);
    ASSERT_EQ(shell->pieces().size(), 24u) << "cut to the number of shard images";
    for (const auto& piece : shell->pieces()) {
        EXPECT_NEAR(piece.velocity.x, 0.0, 1e-9);
        EXPECT_LT(piece.velocity.y, 0.0) << "a zero direction means up";
    }
    bool done = false;
    shell->finished.connect([&] { done = true; });
    fixture.run_for(0.73);
    EXPECT_TRUE(done);
}

// The shake's program is asked for as the shake joins the screen, so the first shake of a round
// compiles nothing in the middle of play.
TEST(ScreenShakeTest, AsksForItsPostProgramAsItJoinsTheScreen) {
    test::FeedbackFixture fixture;
    // Throws away requests that are already queued, so the single one counted below comes from the
    // shake alone.
    eng::ProgramWarmup::take_requests();
    auto* shake = fixture.stage.get_root()->make_child<game::ScreenShake>();
    ASSERT_NE(shake->material(), nullptr);
    const std::vector<eng::ProgramWarmup::Request> requests = eng::ProgramWarmup::take_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].shader, shake->material()->shader());
    EXPECT_EQ(requests[0].kind, eng::ProgramWarmup::Kind::POST);
}

TEST(ScreenShakeTest, ASecondShakeReplacesTheFirstAndStopLeavesNoOffset) {
    test::FeedbackFixture fixture;
    auto* shake = fixture.stage.get_root()->make_child<game::ScreenShake>();
    // A material without a shader is enough here: the shake still writes its offset into the
    // uniform, where it can be read back.
    shake->set_material(std::make_shared<eng::Material>(nullptr));
    shake->shake(12.0, 0.5);
    fixture.frames(3);
    // The newer shake wins even though it is weaker and shorter: it neither adds to the 12 px nor
    // waits for the first one to run out.
    shake->shake(2.0, 0.2);
    EXPECT_DOUBLE_EQ(shake->active_amplitude(), 2.0);
    EXPECT_DOUBLE_EQ(shake->remaining(), 0.2);
    fixture.frames(2);
    EXPECT_LE(std::abs(shake->offset().x), 2.0);
    shake->stop();
    EXPECT_EQ(shake->offset(), eng::Vector2());
    // Stop has to write the zero into the material as well. Resetting just the offset field would
    // leave the last shift in the uniform.
    const auto* written = shake->material()->get_uniform("shake_offset_px");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(std::get<eng::Vector2>(*written), eng::Vector2());
    EXPECT_FALSE(shake->is_visible());

    shake->shake();
    EXPECT_DOUBLE_EQ(shake->active_amplitude(), 3.0) << "negative arguments take the settings";
    EXPECT_DOUBLE_EQ(shake->active_duration(), 0.1);
    // An explicit 0 is not negative, so it is kept and not replaced by the 3.0 from the settings.
    shake->shake(0.0, 0.3);
    fixture.frames(3);
    EXPECT_EQ(shake->offset(), eng::Vector2()) << "amplitude 0 moves nothing";
}

TEST(ScreenShakeTest, DrivesThePublishedTargetThroughItsPostMaterialOnlyWhileShaking) {
    test::FeedbackFixture fixture;
    // The recorder is not handed to the shake; it just has to exist, and the shake finds it as the
    // current target.
    test::FeedbackRecordingShakeTarget target;
    auto* shake = fixture.stage.get_root()->make_child<game::ScreenShake>();
    auto material =
        std::make_shared<eng::Material>(std::make_shared<eng::Shader>("shake", "", "void main() {}"));
    shake->set_material(material);
    shake->shake(6.0, 0.2);
    fixture.frames(2);
    EXPECT_EQ(target.post, material) << "the picture goes through the shake shader while it runs";
    EXPECT_EQ(target.post_changes.size(), 1u) << "handed over once, not every frame";
    for (eng::Vector2 offset : target.offsets) {
        EXPECT_EQ(offset, eng::Vector2())
            << "the shader moves the picture; the composite offset stays at rest";
    }
    fixture.run_for(0.3);
    EXPECT_FALSE(shake->is_visible());
    EXPECT_EQ(target.post, nullptr) << "the post effect is off when the shake ends";

    // Without a shader program the plain composite offset carries the shake and ends at rest.
    shake->set_material(nullptr);
    // Drops the entries of the first half, so everything checked below was written by the
    // fallback.
    target.offsets.clear();
    shake->shake(6.0, 0.2);
    fixture.frames(3);
    bool moved = false;
    for (eng::Vector2 offset : target.offsets) {
        moved = moved || offset != eng::Vector2();
        EXPECT_LE(std::abs(offset.x), 6.0);
        EXPECT_LE(std::abs(offset.y), 6.0);
    }
    EXPECT_TRUE(moved);
    // Removed while it may still be shaking. The returned owner keeps the node alive to the end of
    // the test, so the last offset comes from leaving the tree and not from its destruction.
    std::unique_ptr<eng::Node> removed = shake->get_parent()->remove_child(shake);
    ASSERT_FALSE(target.offsets.empty());
    EXPECT_EQ(target.offsets.back(), eng::Vector2()) << "leaving the tree puts the picture back";
}

}  // namespace

namespace {

TEST(ConfettiBurstTest, PlayingTwiceKeepsOnlyTheSecondBurstAndPiecesDie) {
    test::FeedbackFixture fixture;
    auto* confetti = fixture.stage.get_root()->make_child<game::ConfettiBurst>();
    confetti->pieces_per_side = 10;
    confetti->play();
    // Lets the first burst age, so its pieces could be told apart from new ones: after the second
    // play all 20, ten a side, must be at age 0.
    fixture.frames(5);
    confetti->play();
    ASSERT_EQ(confetti->pieces().size(), 20u);
    for (const auto& piece : confetti->pieces()) {
        EXPECT_DOUBLE_EQ(piece.age, 0.0) << "no piece of the first burst is left";
    }
    // 2.05 × 1.18 is about 2.42 s, so 2.6 s outlasts the longest life, and the empty burst then
    // stops asking for updates.
    fixture.run_for(2.6);
    EXPECT_TRUE(confetti->pieces().empty()) << "every life is below 2.05 × 1.18 s";
    EXPECT_FALSE(confetti->is_update_enabled());
}

}  // namespace
