#pragma once

#include <cstdint>

namespace game {

/// How a stat modifier changes a value (the formula is in StatResolver). Stored as text.
class StatOperation {
public:
    StatOperation() = delete;

    static constexpr const char* FLAT_ADD = "flat_add";
    /// A fraction of the base: 0.5 adds half the base.
    static constexpr const char* BASE_PERCENT_ADD = "base_percent_add";
    static constexpr const char* MULTIPLY = "multiply";
    static constexpr const char* OVERRIDE = "override";
    static constexpr const char* CAP_MIN = "cap_min";
    static constexpr const char* CAP_MAX = "cap_max";
};

/// The operation a StatOperation text names; NONE for a text that names none.
enum class StatOperationCode : uint8_t {
    FLAT_ADD,
    BASE_PERCENT_ADD,
    MULTIPLY,
    OVERRIDE,
    CAP_MIN,
    CAP_MAX,
    NONE
};

}  // namespace game
