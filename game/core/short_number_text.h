#pragma once

#include <string>

namespace game {

/// The short text of multipliers and lane values ("2", "1.5", "0.33") shared by the score lanes,
/// the settlement's animation labels and the bucket rules. Stateless.
class ShortNumberText {
public:
    ShortNumberText() = delete;

    /// A value within 0.00001 (relative, at least absolute) of a whole number is written as that
    /// whole number; anything else with at most two decimals, trailing zeros removed.
    static std::string format_number(double value);
};

}  // namespace game
