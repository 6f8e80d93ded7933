#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace game {

/// Equality of two texts, length first: most keys of another length are told apart without a
/// call, where the general comparison orders the texts and calls out for every pair.
inline bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace game
