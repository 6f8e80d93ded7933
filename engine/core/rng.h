#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

/// A seedable deterministic generator: pcg32 with our own mappings to ranges, so the same seed
/// gives the same numbers on every platform and standard library (run replays and scenario scores
/// depend on it; never change a mapping without a save migration in mind).
///
/// Mappings, all from successive 32-bit outputs of pcg32:
/// - randi_range: one draw per try for spans up to 2^32, mapped by Lemire's multiply-and-reject
///   (no modulo bias); wider spans take two draws per try (high word first) under a bit mask,
///   rejecting values past the span.
/// - randf: one draw, x / 2^32, so the result is in [0, 1) at 32-bit resolution.
/// - shuffle: Fisher-Yates from the last element down, swapping element i with randi_range(0, i).
/// Owned by value wherever a stream of numbers is needed; `global()` is the one shared stream.
class Rng {
public:
    /// The engine's whole state: enough to resume a generator exactly where it was.
    struct State {
        uint64_t state = 0;
        uint64_t increment = 0;
        bool operator==(const State&) const = default;
    };

    explicit Rng(uint64_t seed);

    void seed(uint64_t seed);
    uint32_t next_u32();
    /// Inclusive on both ends. When lo > hi the bounds are swapped, so the result is always
    /// within the two numbers; the full int64 range is allowed.
    int64_t randi_range(int64_t lo, int64_t hi);
    /// Uniform in [0, 1).
    double randf();
    /// a + (b - a) * randf(): in [a, b) when a < b, a when they are equal, (b, a] when a > b.
    double randf_range(double a, double b);

    template <class T>
    void shuffle(std::vector<T>& values) {
        for (size_t i = values.size(); i > 1; --i) {
            const size_t j = static_cast<size_t>(bounded(static_cast<uint64_t>(i)));
            using std::swap;
            swap(values[i - 1], values[j]);
        }
    }

    State state() const;
    void set_state(const State& state);

    /// The process-wide generator for things no replay depends on. Seeded once from the time, or
    /// from $BRIMWOLD_TEST_SEED (a decimal integer) when set, so scenario scores are reproducible.
    static Rng& global();
    /// The seed $BRIMWOLD_TEST_SEED asks for: a decimal integer, signed or unsigned 64-bit
    /// (negative values wrap). nullopt when unset or empty; nullopt and a warning when malformed.
    static std::optional<uint64_t> test_seed_from_environment();

private:
    /// Uniform in [0, span); span 0 stands for 2^64.
    uint64_t bounded(uint64_t span);

    // pcg32's whole state as plain numbers: a copy is two words, and the generator's library
    // stays in rng.cpp, which runs pcg32 over them.
    State _state;
};

}  // namespace eng
