#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace game {

/// Equality of two texts, length first: most keys of another length are told apart without a
/// call, where the general comparison orders the texts and calls out for every pair.
/// Ids and lane names are mostly short: up to thirty-two bytes they are compared as words that
/// may overlap, inline, without a call.
[[gnu::always_inline]] inline bool same_text(std::string_view a, std::string_view b) {
    const size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    const auto words_equal = [&](auto word, size_t at) {
        decltype(word) left;
        decltype(word) right;
        std::memcpy(&left, x + at, sizeof left);
        std::memcpy(&right, y + at, sizeof right);
        return left == right;
    };
    if (size >= 8) {
        if (size > 32) {
            return std::memcmp(x, y, size) == 0;
        }
        if (size > 16) {
            return words_equal(uint64_t{}, 0) && words_equal(uint64_t{}, 8) &&
                   words_equal(uint64_t{}, size - 16) && words_equal(uint64_t{}, size - 8);
        }
        return words_equal(uint64_t{}, 0) && words_equal(uint64_t{}, size - 8);
    }
    if (size >= 4) {
        return words_equal(uint32_t{}, 0) && words_equal(uint32_t{}, size - 4);
    }
    for (size_t i = 0; i < size; ++i) {
        if (x[i] != y[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace game
