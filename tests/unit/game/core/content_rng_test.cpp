#include "game/core/content_rng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using game::ContentRng;

// Check values worked out from the seed arithmetic by an independent script, not by this code.
TEST(ContentRng, StableHashMatchesFixedCheckValues) {
    EXPECT_EQ(ContentRng::stable_hash("abc"), 193485963);
    EXPECT_EQ(ContentRng::stable_hash("start_balls"), 1226286974);
    EXPECT_EQ(ContentRng::stable_hash("starting_pegs"), 1359111416);
    EXPECT_EQ(ContentRng::stable_hash(""), 5381);
    // Code points, not UTF-8 bytes.
    EXPECT_EQ(ContentRng::stable_hash("caf\xC3\xA9"), 2090140602);
    EXPECT_EQ(ContentRng::stable_hash("\xE5\xAE\x9D\xE7\x9F\xB3"), 6664565);
    // A stray byte counts as itself, so a broken key still hashes the same on every run.
    EXPECT_EQ(ContentRng::stable_hash("\xFF"
                                      "a"),
              5868421);
}

TEST(ContentRng, DeriveSeedMatchesFixedCheckValues) {
    EXPECT_EQ(ContentRng::derive_seed(12345, "start_balls", 0), 230361003);
    EXPECT_EQ(ContentRng::derive_seed(12345, "start_balls", 1), 230361004);
    EXPECT_EQ(ContentRng::derive_seed(-12345, "start_balls", 0), 230361003);
    EXPECT_EQ(ContentRng::derive_seed(2147483646, "x", 0), 2072035074);
    EXPECT_EQ(ContentRng::derive_seed(0, "abc", 5), 764218745);
}

TEST(ContentRng, DeriveSeedNeverGivesZeroNorOverflows) {
    // This counter makes the last mix land exactly on 0.
    EXPECT_EQ(ContentRng::derive_seed(12345, "x", 1766795361), 1);
    // Counters and seeds from a damaged save stay well defined and in range.
    EXPECT_EQ(ContentRng::derive_seed(12345, "x", std::numeric_limits<int64_t>::max()), 380688287);
    EXPECT_EQ(ContentRng::derive_seed(std::numeric_limits<int64_t>::min(), "abc", 0), 1986754569);
    const int64_t mixed = ContentRng::mix_seed(-5, -7);
    EXPECT_GE(mixed, 0);
    EXPECT_LT(mixed, ContentRng::SEED_MOD);
}

TEST(ContentRng, KeysOfLevelRoundAndRefresh) {
    EXPECT_EQ(ContentRng::level_round_key("reward", 1, 2), "reward:L1:R2");
    EXPECT_EQ(ContentRng::level_round_key("bucket_reward", 12, 5), "bucket_reward:L12:R5");
    EXPECT_EQ(ContentRng::refresh_key("shop", 3, 5, 0), "shop:L3:R5:refresh0");
    EXPECT_EQ(ContentRng::refresh_key("shop_free", 1, 1, 2), "shop_free:L1:R1:refresh2");
}

}  // namespace
