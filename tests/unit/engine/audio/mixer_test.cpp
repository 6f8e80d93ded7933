/*
 * Checks the mixer's arithmetic and its playback life cycle without a sound card. Tests pull
 * frames by hand and compare single samples with values worked out on paper, mostly from constant
 * signals, where any change in level must come from gain, mixing or the limiter. Voices move on
 * either by mixing or, with no device, by the time passed to update(), which is also where
 * `finished` is emitted. Each test makes its own mixer, so buses and limiter state do not carry
 * over. The last tests write small WAV files and load them through the sound cache.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_player_node.h"
#include "engine/scene/stage.h"
#include "tests/support/log_capture.h"

namespace {

constexpr int RATE = 48000;

// A level signal reads the same at any position, so resampling cannot change its value, only how
// long it lasts: 1,000 frames at 24,000 Hz fill 2,000 output frames at 48,000 Hz.
std::shared_ptr<const eng::Sound> constant_sound(float value, int frames, int rate = RATE) {
    return eng::Sound::from_mono(std::vector<float>(frames, value), rate);
}

// Mixes `frames` stereo frames and returns them interleaved: frame n has its left sample at 2n and
// its right at 2n + 1. The buffer starts at -99, far outside any real level, so a sample that
// mix() leaves unwritten shows up in the checks.
std::vector<float> pull(eng::Mixer& mixer, int frames) {
    std::vector<float> out(frames * 2, -99.0f);
    mixer.mix(out.data(), frames);
    return out;
}

// Gains multiply along the path from player to bus to master. -6.0206 dB is a factor of 0.5 and
// -20 dB a factor of 0.1, so the third case gives 0.5 x 0.5 x 0.5 = 0.125 and the last 0.5 x 0.1 =
// 0.05.
TEST(MixerTest, VolumeInDecibelsScalesByPlayerBusAndMaster) {
    struct Case {
        double player_db;
        double bus_db;
        double master_db;
        float expected;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, 0.5f},
        {-6.0206, 0.0, 0.0, 0.25f},
        {-6.0206, -6.0206, 0.0, 0.125f},
        {0.0, 0.0, -20.0, 0.05f},
    };
    for (const Case& c : cases) {
        eng::Mixer mixer(RATE);
        const int sfx = mixer.ensure_bus("SFX");
        mixer.set_bus_volume_db(sfx, c.bus_db);
        // Bus 0 is the master.
        mixer.set_bus_volume_db(0, c.master_db);
        eng::AudioPlayer player(mixer);
        player.set_sound(constant_sound(0.5f, 1000));
        player.set_bus("SFX");
        player.set_volume_db(c.player_db);
        player.play();
        const std::vector<float> out = pull(mixer, 64);
        EXPECT_NEAR(out[0], c.expected, 1e-4) << c.player_db << " " << c.bus_db << " " << c.master_db;
        // Sample 127 is the right side of frame 63, the last one pulled: together with the first
        // sample it shows that both sides get the gain and that it holds from the first frame on.
        EXPECT_NEAR(out[127], c.expected, 1e-4);
    }
}

TEST(MixerTest, MutedBusOrMasterSilencesOnlyWhatItCarries) {
    eng::Mixer mixer(RATE);
    const int sfx = mixer.ensure_bus("SFX");
    eng::AudioPlayer on_sfx(mixer);
    on_sfx.set_sound(constant_sound(0.25f, 1000));
    on_sfx.set_bus("SFX");
    // No bus is set on this player, so it plays straight on the master and must stay audible while
    // SFX is muted.
    eng::AudioPlayer on_master(mixer);
    on_master.set_sound(constant_sound(0.125f, 1000));
    on_sfx.play();
    on_master.play();

    mixer.set_bus_mute(sfx, true);
    EXPECT_NEAR(pull(mixer, 8)[0], 0.125f, 1e-5);
    mixer.set_bus_mute(sfx, false);
    // Both are heard again: 0.25 + 0.125 = 0.375.
    EXPECT_NEAR(pull(mixer, 8)[0], 0.375f, 1e-5);
    mixer.set_bus_mute(0, true);
    EXPECT_EQ(pull(mixer, 8)[0], 0.0f);
    // Muted voices still advance: they are playing, just not heard.
    EXPECT_TRUE(on_sfx.is_playing());
}

TEST(MixerTest, PitchResamplesSoDoublePitchEndsInHalfTheFrames) {
    struct Case {
        double pitch;
        int sound_rate;
        int frames_to_end;
    };
    // 1,000 source frames: pitch and the sound's own rate both change the playback speed.
    const Case cases[] = {{2.0, RATE, 500},      {1.0, RATE, 1000}, {0.5, RATE, 2000},
                          {1.0, RATE / 2, 2000}, {10.0, RATE, 500}, {0.01, RATE, 4000}};
    // The length is 1000 / pitch x (48,000 / sound rate). The last two cases show that pitch is
    // held to a range: 10.0 ends after 500 frames, as 2.0 does, and 0.01 after 4,000, which is a
    // pitch of 0.25.
    for (const Case& c : cases) {
        eng::Mixer mixer(RATE);
        eng::AudioPlayer player(mixer);
        player.set_sound(constant_sound(0.5f, 1000, c.sound_rate));
        player.set_pitch(c.pitch);
        player.play();
        // Stops one frame short of the end, so the voice must still be playing. The next pull
        // takes the final frame and one more, whose left sample, out[2], must be silent.
        std::vector<float> out = pull(mixer, c.frames_to_end - 1);
        EXPECT_TRUE(player.is_playing()) << c.pitch;
        out = pull(mixer, 2);
        EXPECT_FALSE(player.is_playing()) << c.pitch;
        EXPECT_EQ(out[2], 0.0f) << "nothing after the end";
    }
}

TEST(MixerTest, PitchInterpolatesBetweenSourceFrames) {
    eng::Mixer mixer(RATE);
    eng::AudioPlayer player(mixer);
    player.set_sound(eng::Sound::from_mono({0.0f, 0.2f, 0.4f, 0.6f}, RATE));
    player.set_pitch(0.5);
    player.play();
    // At half pitch output frame n reads source position n / 2. Frame 1 falls midway between 0.0
    // and 0.2 and gives 0.1, frame 2 hits 0.2 exactly, and frame 3 gives 0.3. The even indices
    // checked are the left side.
    const std::vector<float> out = pull(mixer, 4);
    EXPECT_NEAR(out[2], 0.1f, 1e-6);
    EXPECT_NEAR(out[4], 0.2f, 1e-6);
    EXPECT_NEAR(out[6], 0.3f, 1e-6);
}

TEST(MixerTest, StereoSidesStayApartAndMonoFillsBoth) {
    eng::Mixer mixer(RATE);
    eng::AudioPlayer stereo(mixer);
    eng::AudioPlayer mono(mixer);
    // Left 0.1 then 0.3, right 0.2 then 0.4, at half pitch so frames are interpolated per side.
    stereo.set_sound(std::make_shared<eng::Sound>(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}, RATE, 2));
    stereo.set_pitch(0.5);
    mono.set_sound(eng::Sound::from_mono({0.05f, 0.05f, 0.05f}, RATE));
    stereo.play();
    mono.play();
    const std::vector<float> out = pull(mixer, 2);
    // Frame 0 is the first stereo frame plus the mono 0.05: 0.15 and 0.25. Frame 1 reads the
    // stereo sound at position 0.5, so left is (0.1 + 0.3) / 2 + 0.05 = 0.25 and right (0.2 + 0.4)
    // / 2 + 0.05 = 0.35. Interpolating between neighbouring samples instead of frames would blend
    // the sides.
    EXPECT_NEAR(out[0], 0.15f, 1e-6);
    EXPECT_NEAR(out[1], 0.25f, 1e-6);
    EXPECT_NEAR(out[2], 0.25f, 1e-6);
    EXPECT_NEAR(out[3], 0.35f, 1e-6);
}

TEST(MixerTest, OverlappingPlayersAddUp) {
    eng::Mixer mixer(RATE);
    eng::AudioPlayer first(mixer);
    eng::AudioPlayer second(mixer);
    first.set_sound(constant_sound(0.2f, 100));
    second.set_sound(constant_sound(0.3f, 50));
    first.play();
    second.play();
    const std::vector<float> out = pull(mixer, 100);
    EXPECT_NEAR(out[0], 0.5f, 1e-5) << "below the limiter knee sums pass unchanged";
    // Frame 49 is the last of the 50-frame sound, so the sum must hold here and drop to the longer
    // sound alone one frame later.
    EXPECT_NEAR(out[2 * 49], 0.5f, 1e-5);
    EXPECT_NEAR(out[2 * 50], 0.2f, 1e-5) << "the short one has ended";
}

TEST(MixerTest, LimiterKeepsManyFullScaleSoundsBelowClipping) {
    eng::Mixer mixer(RATE);
    std::vector<std::unique_ptr<eng::AudioPlayer>> players;
    // Ten sounds at 1.0 and ten at 0.9 add up to 19, far above the ceiling.
    for (int i = 0; i < 20; ++i) {
        players.push_back(std::make_unique<eng::AudioPlayer>(mixer));
        players.back()->set_sound(constant_sound(i % 2 == 0 ? 1.0f : 0.9f, 4000));
        players.back()->play();
    }
    const std::vector<float> out = pull(mixer, 2000);
    // Covers the first samples too, so the limiter may not let even the onset overshoot. ASSERT
    // ends the test at the first bad sample instead of reporting thousands.
    for (float sample : out) {
        ASSERT_LE(std::fabs(sample), eng::Limiter::DEFAULT_THRESHOLD + 1e-5f);
    }
    EXPECT_NEAR(std::fabs(out.back()), eng::Limiter::DEFAULT_THRESHOLD, 1e-3)
        << "loud input sits at the ceiling";
    // Once the sounds stop, the gain recovers and a quiet sound passes untouched again.
    pull(mixer, RATE);
    // Of the second just pulled, the loud sounds fill the 2,000 frames they had left; the
    // remaining 46,000 are silent and give the gain time to recover.
    eng::AudioPlayer quiet(mixer);
    quiet.set_sound(constant_sound(0.3f, 100));
    quiet.play();
    EXPECT_NEAR(pull(mixer, 4)[0], 0.3f, 1e-3);
}

TEST(LimiterTest, SoftKneeEasesInBelowTheThresholdAndIsMonotonic) {
    // Steady levels from well below the knee to far above the ceiling.
    float previous_out = 0.0f;
    for (float level : {0.2f, 0.5f, 0.6f, 0.7f, 0.8f, 0.89f, 1.0f, 2.0f, 8.0f}) {
        // A fresh limiter for each level, so gain reduction from one level cannot affect the next.
        // Only `previous_out` carries over, for the comparison between levels, which is why the
        // levels must stay in rising order.
        eng::Limiter limiter(RATE);
        std::vector<float> frames(2 * 64, level);
        limiter.process(frames.data(), 64);
        // The last sample is taken so that the gain has had 64 frames to settle.
        const float out = frames.back();
        EXPECT_LE(out, eng::Limiter::DEFAULT_THRESHOLD + 1e-6f) << level;
        EXPECT_GE(out, previous_out) << "louder in never comes out quieter: " << level;
        // The three lowest levels must pass unchanged. Levels from 0.63 up to the threshold must
        // come out lower than they went in, and those above it are bound only by the ceiling and
        // the rising order.
        if (level < 0.63f) {
            EXPECT_FLOAT_EQ(out, level) << "below the knee nothing changes";
        } else if (level < eng::Limiter::DEFAULT_THRESHOLD) {
            EXPECT_LT(out, level) << "inside the knee the gain eases in";
        }
        previous_out = out;
    }
}

TEST(MixerTest, FinishedIsEmittedFromUpdateOnlyAndNotForStoppedOrRestartedPlays) {
    eng::Mixer mixer(RATE);
    eng::AudioPlayer player(mixer);
    int finished = 0;
    player.finished.connect([&] { ++finished; });
    player.set_sound(constant_sound(0.5f, 10));

    player.play();
    pull(mixer, 20);
    EXPECT_FALSE(player.is_playing());
    EXPECT_EQ(finished, 0) << "never from the mixing thread";
    // Zero seconds deliver pending ends without moving playback: with no device, update() would
    // otherwise advance the voices by the time given, on top of the frames already pulled.
    mixer.update(0.0);
    EXPECT_EQ(finished, 1);
    // An end is delivered once; a second update must not repeat it.
    mixer.update(0.0);
    EXPECT_EQ(finished, 1);

    // Ended, then restarted before the main thread saw it: the old end is stale.
    pull(mixer, 1);
    player.play();
    pull(mixer, 5);
    player.play();
    mixer.update(0.0);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(player.is_playing());

    // A stopped play counts as abandoned, not finished, so neither the mixing nor the update after
    // it may emit.
    player.stop();
    pull(mixer, 20);
    mixer.update(0.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player.is_playing());
}

TEST(MixerTest, FinishedHandlerMayRestartOrFreePlayers) {
    eng::Mixer mixer(RATE);
    auto a = std::make_unique<eng::AudioPlayer>(mixer);
    auto b = std::make_unique<eng::AudioPlayer>(mixer);
    a->set_sound(constant_sound(0.5f, 10));
    b->set_sound(constant_sound(0.5f, 10));
    int b_finished = 0;
    // Both ends are pending when update() runs, and this handler destroys the other player and
    // restarts its own. The mixer must therefore cope with players vanishing while it is
    // delivering. The test relies on a's end coming first: if b's were delivered before it,
    // b_finished would be 1.
    a->finished.connect([&] {
        b.reset();
        a->play();
    });
    b->finished.connect([&] { ++b_finished; });
    a->play();
    b->play();
    pull(mixer, 20);
    mixer.update(0.0);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(b_finished, 0);
    EXPECT_TRUE(a->is_playing());
}

TEST(MixerTest, WithoutDeviceUpdateAdvancesPlaybackSilently) {
    eng::Mixer mixer(RATE);
    eng::AudioPlayer player(mixer);
    int finished = 0;
    player.finished.connect([&] { ++finished; });
    player.set_sound(constant_sound(0.5f, RATE / 10));  // 0.1 s
    player.play();
    // One sixtieth of a second is 800 frames at 48,000 Hz, out of the 4,800 the sound has.
    mixer.update(1.0 / 60.0);
    EXPECT_TRUE(player.is_playing());
    EXPECT_NEAR(player.playback_position(), 1.0 / 60.0, 1e-3);
    // Seven updates in all make 5,600 frames. The sound is used up around the sixth, so the
    // seventh leaves room for rounding.
    for (int i = 0; i < 6; ++i) {
        mixer.update(1.0 / 60.0);
    }
    EXPECT_FALSE(player.is_playing());
    EXPECT_EQ(finished, 1);
}

// Headless nothing is mixed; the voices must still end on the frame that mixing would end them,
// or a scenario's sound-driven events would move.
TEST(MixerTest, SilentPlaybackKeepsTheMixedPositionsAtAnyPitch) {
    for (const double pitch : {1.0, 0.73, 1.37, 2.0}) {
        eng::Mixer heard(RATE);
        eng::Mixer silent(RATE);
        eng::AudioPlayer heard_player(heard);
        eng::AudioPlayer silent_player(silent);
        for (eng::AudioPlayer* player : {&heard_player, &silent_player}) {
            // Neither the length nor the rate divides evenly into the 750-frame steps, so the
            // sound ends inside a step and a difference in rounding between the two ways of
            // advancing would show.
            player->set_sound(constant_sound(0.5f, 7919, 44100));
            player->set_pitch(pitch);
            player->play();
        }
        // The 60 steps are only a guard against a voice that never ends. The slowest pitch, 0.73,
        // needs about 11,800 output frames, or 16 steps.
        for (int step = 0; step < 60 && heard_player.is_playing(); ++step) {
            pull(heard, 750);  // what a 1/64 s frame mixes at 48 kHz, with no rounding carried over
            // The heard mixer has already moved on by pull(), so it gets zero time here, while the
            // silent one gets the whole step through update().
            heard.update(0.0);
            silent.update(1.0 / 64.0);
            EXPECT_DOUBLE_EQ(silent_player.playback_position(), heard_player.playback_position())
                << "pitch " << pitch << " step " << step;
            EXPECT_EQ(silent_player.is_playing(), heard_player.is_playing()) << "pitch " << pitch;
        }
        EXPECT_FALSE(silent_player.is_playing()) << pitch;
    }
}

TEST(MixerTest, BusesAreNamedCreatedWhenMissingAndResolvedByName) {
    eng::Mixer mixer(RATE);
    EXPECT_EQ(mixer.bus_count(), 1);
    EXPECT_EQ(mixer.bus_name(0), "Master");
    EXPECT_EQ(mixer.bus_index("SFX"), -1);

    // A player on a bus that does not exist yet plays on the master, then follows the new bus.
    eng::AudioPlayer player(mixer);
    player.set_sound(constant_sound(0.5f, 1000));
    player.set_bus("Music");
    player.play();
    EXPECT_NEAR(pull(mixer, 2)[0], 0.5f, 1e-5);
    mixer.add_bus();
    EXPECT_EQ(mixer.bus_count(), 2);
    mixer.set_bus_name(1, "Music");
    // Muting the new bus proves that the player, which was already playing, now goes through it:
    // on the master it would still be heard.
    mixer.set_bus_mute(1, true);
    EXPECT_EQ(pull(mixer, 2)[0], 0.0f);
    EXPECT_EQ(mixer.bus_index("Music"), 1);
    EXPECT_EQ(mixer.ensure_bus("Music"), 1);
    EXPECT_EQ(mixer.ensure_bus("Voice"), 2);

    mixer.remove_bus(1);
    // Indices are not stable: removing bus 1 moves Voice from 2 down to 1, so an index kept across
    // a removal may point at another bus.
    EXPECT_EQ(mixer.bus_index("Voice"), 1);
    EXPECT_NEAR(pull(mixer, 2)[0], 0.5f, 1e-5) << "back on the master";
    mixer.remove_bus(0);
    EXPECT_EQ(mixer.bus_name(0), "Master") << "the master stays";

    test::ScopedLogCapture log;
    mixer.set_bus_name(7, "Nowhere");
    EXPECT_TRUE(log.contains("Mixer: no bus at index 7"));
}

TEST(MixerTest, PlayersOutlivingTheMixerBecomeInert) {
    auto mixer = std::make_unique<eng::Mixer>(RATE);
    eng::AudioPlayer player(*mixer);
    player.set_sound(constant_sound(0.5f, 100));
    player.play();
    mixer.reset();
    EXPECT_FALSE(player.is_playing());
    // These calls have nothing to check: they only have to return without reaching for the
    // destroyed mixer.
    player.play();
    player.set_volume_db(-3.0);
}

TEST(MixerTest, PlayerNodesUseTheSharedMixerAndStopWhenLeavingTheTree) {
    eng::Mixer mixer(RATE);
    // Set before the node is made, since the node is given no mixer of its own.
    eng::Mixer::set_shared(&mixer);
    eng::Stage stage;
    auto* node = stage.get_root()->make_child<eng::AudioPlayerNode>("SfxPlayer0");
    node->player().set_sound(constant_sound(0.5f, 1000));
    node->player().play();
    EXPECT_NEAR(pull(mixer, 2)[0], 0.5f, 1e-5);
    // remove_child() hands over ownership, and `detached` keeps the node alive so that `node` can
    // still be asked below.
    std::unique_ptr<eng::Node> detached = stage.get_root()->remove_child(node);
    EXPECT_FALSE(node->player().is_playing());
    // The shared pointer must be cleared before the local mixer is destroyed at the end of the
    // test. Clearing it here also sets up the case without a mixer.
    eng::Mixer::set_shared(nullptr);

    eng::AudioPlayerNode silent("Silent");
    silent.player().set_sound(constant_sound(0.5f, 10));
    silent.player().play();
    EXPECT_FALSE(silent.player().is_playing()) << "no mixer: an inert player";
}

TEST(MixerTest, DummyDriverOpensOrFailsQuietly) {
    // The test binary runs with SDL_AUDIODRIVER=dummy: either outcome must leave a working mixer.
    eng::Mixer mixer;
    test::ScopedLogCapture log;
    const bool opened = mixer.open_device();
    EXPECT_EQ(opened, mixer.has_device());
    // A failed open must log exactly one line and a successful one none.
    EXPECT_EQ(log.lines.size(), opened ? 0u : 1u);
    EXPECT_GT(mixer.sample_rate(), 0);
    // Reached in both outcomes, so closing must also work when no device was opened.
    mixer.close_device();
    EXPECT_FALSE(mixer.has_device());
}

// Writes the bytes in the machine's own order, which matches the little-endian WAV format only on
// a little-endian machine.
void write_u16(std::ofstream& out, uint16_t v) {
    out.write(reinterpret_cast<const char*>(&v), 2);
}
void write_u32(std::ofstream& out, uint32_t v) {
    out.write(reinterpret_cast<const char*>(&v), 4);
}

TEST(SoundTest, LoadsPcmWavAsFloatAtItsOwnRateMonoStayingMono) {
    const std::string path = testing::TempDir() + "mixer_test_mono16.wav";
    {
        // The block around the stream closes it, so the file is complete on disk before the cache
        // reads it.
        std::ofstream out(path, std::ios::binary);
        const int16_t samples[] = {0, 16384, -16384, 32767};
        out.write("RIFF", 4);
        // The RIFF size leaves out its own 8-byte chunk header: 36 bytes of remaining headers plus
        // 8 bytes of samples make 44.
        write_u32(out, 36 + sizeof(samples));
        out.write("WAVEfmt ", 8);
        write_u32(out, 16);
        write_u16(out, 1);      // PCM
        write_u16(out, 1);      // mono
        write_u32(out, 22050);  // rate
        // Bytes per second, then bytes per frame, then bits per sample: one 16-bit channel takes 2
        // bytes a frame.
        write_u32(out, 22050 * 2);
        write_u16(out, 2);
        write_u16(out, 16);
        out.write("data", 4);
        write_u32(out, sizeof(samples));
        out.write(reinterpret_cast<const char*>(samples), sizeof(samples));
    }
    eng::SoundCache cache;
    std::shared_ptr<const eng::Sound> sound = cache.load(path);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->sample_rate(), 22050);
    ASSERT_EQ(sound->frame_count(), 4);
    EXPECT_EQ(sound->channels(), 1) << "a mono file is kept once, not copied to both sides";
    // 16384 / 32768 = 0.5. The arguments are frame and side, and a mono sound answers for side 1
    // with its only channel.
    EXPECT_NEAR(sound->sample(1, 0), 0.5f, 1e-3);
    EXPECT_NEAR(sound->sample(1, 1), 0.5f, 1e-3);
    EXPECT_NEAR(sound->sample(2, 0), -0.5f, 1e-3);
    EXPECT_EQ(cache.load(path), sound) << "cached";
    std::remove(path.c_str());
}

TEST(SoundTest, MissingOrBrokenFileGivesNullWithOneLogLineEvenWhenAskedTwice) {
    const std::string broken = testing::TempDir() + "mixer_test_broken.wav";
    {
        std::ofstream out(broken, std::ios::binary);
        out << "RIFF not really";
    }
    for (const std::string& path : {std::string("/nonexistent/boom.wav"), broken}) {
        eng::SoundCache cache;
        test::ScopedLogCapture log;
        EXPECT_EQ(cache.load(path), nullptr);
        EXPECT_EQ(cache.load(path), nullptr);
        // Two loads but one line: the cache must remember the failure to stay quiet the second
        // time, yet contains() must not report the path as loaded.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains("Sound: failed to load WAV " + path));
        EXPECT_FALSE(cache.contains(path));
    }
    std::remove(broken.c_str());
}

}  // namespace
