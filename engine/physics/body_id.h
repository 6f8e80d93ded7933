#pragma once

#include <cstdint>
#include <functional>

namespace eng {

/// A generation-checked handle to a body owned by a PhysicsWorld. Actors keep one instead of a
/// pointer: once the body is destroyed the handle simply stops resolving, so a handle that
/// outlives its body is harmless. The default value never names a body.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool is_null() const { return generation == 0; }
    constexpr bool operator==(const BodyId& other) const = default;
    constexpr bool operator<(const BodyId& other) const {
        return index != other.index ? index < other.index : generation < other.generation;
    }
};

}  // namespace eng

template <>
struct std::hash<eng::BodyId> {
    size_t operator()(const eng::BodyId& id) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(id.generation) << 32) | id.index);
    }
};
