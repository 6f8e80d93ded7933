#include "engine/core/rng.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pcg_random.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// pcg32 keeps its state protected; this is the one place that reads and restores it. Built on
// the stack from the two words for each call and written back after it, which the optimiser
// reduces to the bare arithmetic.
class Engine : public pcg32 {
public:
    explicit Engine(uint64_t seed) : pcg32(seed) {}
    explicit Engine(const Rng::State& state) {
        set_stream(state.increment >> 1);
        state_ = state.state;
    }
    Rng::State raw() const { return Rng::State{state_, increment()}; }
};

uint64_t bounded_draw(Engine& engine, uint64_t span) {
    if (span != 0 && span <= (uint64_t{1} << 32)) {
        // Lemire: the high word of x * span is uniform once the few low words that would
        // over-represent some results are rejected.
        uint64_t product = uint64_t{engine()} * span;
        uint32_t low = static_cast<uint32_t>(product);
        if (low < span) {
            const uint32_t threshold = static_cast<uint32_t>((uint64_t{1} << 32) % span);
            while (low < threshold) {
                product = uint64_t{engine()} * span;
                low = static_cast<uint32_t>(product);
            }
        }
        return product >> 32;
    }
    const uint64_t limit = span - 1;  // span 0 wraps to the full range
    uint64_t mask = limit;
    mask |= mask >> 1;
    mask |= mask >> 2;
    mask |= mask >> 4;
    mask |= mask >> 8;
    mask |= mask >> 16;
    mask |= mask >> 32;
    for (;;) {
        const uint64_t high = engine();
        const uint64_t value = ((high << 32) | engine()) & mask;
        if (value <= limit) {
            return value;
        }
    }
}

}  // namespace

Rng::Rng(uint64_t seed) : _state(Engine(seed).raw()) {}

void Rng::seed(uint64_t seed) {
    _state = Engine(seed).raw();
}

uint32_t Rng::next_u32() {
    Engine engine(_state);
    const uint32_t value = engine();
    _state = engine.raw();
    return value;
}

uint64_t Rng::bounded(uint64_t span) {
    Engine engine(_state);
    const uint64_t value = bounded_draw(engine, span);
    _state = engine.raw();
    return value;
}

int64_t Rng::randi_range(int64_t lo, int64_t hi) {
    if (lo > hi) {
        std::swap(lo, hi);
    }
    // Unsigned arithmetic: the span of the full int64 range wraps to 0, which bounded() reads as 2^64.
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + bounded(span));
}

double Rng::randf() {
    return static_cast<double>(next_u32()) * (1.0 / 4294967296.0);
}

double Rng::randf_range(double a, double b) {
    return a + (b - a) * randf();
}

Rng::State Rng::state() const {
    return _state;
}

void Rng::set_state(const State& state) {
    // Through the engine, so a state is kept as pcg32 would hold it (its increment is always odd).
    _state = Engine(state).raw();
}

std::optional<uint64_t> Rng::test_seed_from_environment() {
    const char* text = std::getenv("BRIMWOLD_TEST_SEED");
    if (text == nullptr || text[0] == '\0') {
        return std::nullopt;
    }
    const char* end = text + std::strlen(text);
    uint64_t unsigned_seed = 0;
    if (const auto [ptr, ec] = std::from_chars(text, end, unsigned_seed); ec == std::errc() && ptr == end) {
        return unsigned_seed;
    }
    int64_t signed_seed = 0;
    if (const auto [ptr, ec] = std::from_chars(text, end, signed_seed); ec == std::errc() && ptr == end) {
        return static_cast<uint64_t>(signed_seed);
    }
    Log::warning("Rng", std::string("BRIMWOLD_TEST_SEED is not a decimal integer: ") + text);
    return std::nullopt;
}

Rng& Rng::global() {
    static Rng generator = [] {
        if (const std::optional<uint64_t> seed = test_seed_from_environment()) {
            return Rng(*seed);
        }
        // The wall clock and the steady clock's raw count together differ between two processes
        // started in the same millisecond.
        const uint64_t now = static_cast<uint64_t>(Clock::unix_time_msec());
        const uint64_t tick =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return Rng(now * 1000003u ^ tick);
    }();
    return generator;
}

}  // namespace eng
