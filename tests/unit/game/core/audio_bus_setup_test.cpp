/*
 * Checks that asking for the SFX bus is repeatable: the first call appends it, later calls return
 * the same index, on a passed or a shared mixer.
 */
#include "game/core/audio_bus_setup.h"

#include <gtest/gtest.h>

#include "engine/audio/mixer.h"

namespace {

TEST(AudioBusSetupTest, AddsTheSfxBusOnceAtTheEndAndReturnsItsIndex) {
    eng::Mixer mixer;
    mixer.add_bus();
    const int first = game::AudioBusSetup::ensure_sfx_bus(mixer);
    // A new mixer already holds one bus, so add_bus takes index 1 and SFX index 2.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(mixer.bus_name(first), "SFX");
    EXPECT_EQ(mixer.bus_volume_db(first), 0.0);
    EXPECT_FALSE(mixer.is_bus_mute(first));
    EXPECT_EQ(game::AudioBusSetup::ensure_sfx_bus(mixer), first);
    EXPECT_EQ(mixer.bus_count(), 3);
}

TEST(AudioBusSetupTest, UsesTheSharedMixer) {
    eng::Mixer mixer;
    eng::Mixer::set_shared(&mixer);
    EXPECT_EQ(game::AudioBusSetup::ensure_sfx_bus(), 1);
    EXPECT_EQ(game::AudioBusSetup::ensure_sfx_bus(), 1);
    eng::Mixer::set_shared(nullptr);
}

}  // namespace
