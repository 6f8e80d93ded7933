#pragma once

#include <string_view>

namespace game {

/// How long a destroy lasts: for the shot, for the round, or for the run.
enum class DestroyKind {
    TEMP = 0,
    ROUND = 1,
    PERM = 2,
};

/// "temp", "round" or "perm": how action payloads, descriptions and the test log name a kind.
constexpr std::string_view destroy_kind_text(DestroyKind kind) {
    switch (kind) {
        case DestroyKind::ROUND:
            return "round";
        case DestroyKind::PERM:
            return "perm";
        case DestroyKind::TEMP:
            break;
    }
    return "temp";
}

}  // namespace game
