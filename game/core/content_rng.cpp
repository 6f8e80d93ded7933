#include "game/core/content_rng.h"

namespace game {

namespace {

constexpr int64_t MIX_MULTIPLIER = 1103515245;
constexpr int64_t MIX_INCREMENT = 12345;
constexpr int64_t HASH_START = 5381;
constexpr int64_t HASH_MULTIPLIER = 33;

int64_t non_negative_mod(int64_t value) {
    const int64_t r = value % ContentRng::SEED_MOD;
    return r < 0 ? r + ContentRng::SEED_MOD : r;
}

// Decodes one UTF-8 code point at `i` and advances past it. Keys are ASCII in practice; a broken
// sequence still has to hash the same way on every run, so each stray byte stands for itself.
uint32_t next_code_point(std::string_view text, size_t& i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t point = 0;
    if (lead < 0x80) {
        i += 1;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
    } else {
        i += 1;
        return lead;
    }
    if (i + length > text.size()) {
        i += 1;
        return lead;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            i += 1;
            return lead;
        }
        point = (point << 6) | (next & 0x3F);
    }
    i += length;
    return point;
}

}  // namespace

int64_t ContentRng::stable_hash(std::string_view text) {
    int64_t h = HASH_START;
    size_t i = 0;
    while (i < text.size()) {
        const uint32_t point = next_code_point(text, i);
        h = (h * HASH_MULTIPLIER + static_cast<int64_t>(point)) % SEED_MOD;
    }
    return h;
}

int64_t ContentRng::mix_seed(int64_t s, int64_t v) {
    // Both terms are reduced first; the sum then stays far from overflow even for a counter read
    // from a damaged save, and the result is the same as the unreduced formula for sane inputs.
    return non_negative_mod(non_negative_mod(s) * MIX_MULTIPLIER + non_negative_mod(v) + MIX_INCREMENT);
}

int64_t ContentRng::derive_seed(int64_t base, std::string_view key, int64_t use_index) {
    int64_t s = base % SEED_MOD;  // |base| mod M, without negating INT64_MIN
    if (s < 0) {
        s = -s;
    }
    s = mix_seed(s, stable_hash(key));
    s = mix_seed(s, non_negative_mod(use_index) + 1);  // reduced first so a huge counter cannot overflow
    return s == 0 ? 1 : s;
}

std::string ContentRng::level_round_key(std::string_view prefix, int64_t level, int64_t round) {
    std::string key(prefix);
    key += ":L";
    key += std::to_string(level);
    key += ":R";
    key += std::to_string(round);
    return key;
}

std::string ContentRng::refresh_key(std::string_view prefix, int64_t level, int64_t round, int64_t refresh) {
    std::string key = level_round_key(prefix, level, round);
    key += ":refresh";
    key += std::to_string(refresh);
    return key;
}

}  // namespace game
