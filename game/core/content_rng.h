#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// The seed arithmetic behind the run's content random streams.
///
/// Every roll of run content (start balls, starting pegs, rewards, shop offers, deck draws, a few
/// rules) draws from a generator seeded from the run seed, the roll's text key and how many
/// streams that key has made before. The arithmetic is fixed: saves keep only the run seed and
/// the counters, so changing any constant here changes the content of every continued run.
/// Stateless; `RunState::make_content_rng` is the one caller that matters.
class ContentRng {
public:
    /// 2^31 - 1: every seed and intermediate lies below it, so no product overflows 64 bits.
    static constexpr int64_t SEED_MOD = 2147483647;

    ContentRng() = delete;

    /// djb2 over the key's Unicode code points (UTF-8 decoded; a byte that does not start a valid
    /// sequence counts as its own value), reduced mod SEED_MOD at every step.
    static int64_t stable_hash(std::string_view text);
    /// (s * 1103515245 + v + 12345) mod SEED_MOD, always in [0, SEED_MOD).
    static int64_t mix_seed(int64_t s, int64_t v);
    /// The seed of stream number `use_index` (0 for the first) of `key` under run seed `base`;
    /// never 0.
    static int64_t derive_seed(int64_t base, std::string_view key, int64_t use_index);

    /// "reward:L1:R2": the key of a roll that belongs to one level and round.
    static std::string level_round_key(std::string_view prefix, int64_t level, int64_t round);
    /// "shop:L3:R5:refresh0": a level-and-round key plus the shop's refresh count.
    static std::string refresh_key(std::string_view prefix, int64_t level, int64_t round, int64_t refresh);
};

}  // namespace game
