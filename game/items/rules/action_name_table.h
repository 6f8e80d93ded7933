#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "game/core/same_text.h"

namespace game {

/// The texts of one action vocabulary (ActionType, ActionPhase, ActionRole) by position; position
/// 0 is the vocabulary's empty value, named "". Read-only, built at compile time.
template <size_t N>
struct ActionNameTable {
    std::array<std::string_view, N> names;

    constexpr std::string_view operator[](size_t index) const { return names[index]; }
    /// The position of `name`; -1 for a text that names nothing.
    /// Lengths are compared first: most names of the table are told apart without reading a byte.
    constexpr int index_of(std::string_view name) const {
        for (size_t i = 0; i < N; ++i) {
            // At run time the texts are compared inline: a frame reads its action's type by name
            // for every action it takes up.
            if (names[i].size() == name.size() &&
                (std::is_constant_evaluated() ? names[i] == name : same_text(names[i], name))) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

}  // namespace game
