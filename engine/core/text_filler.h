#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace eng {

/// Puts values into a translated or content text without ever treating that text as a real
/// printf format, so a translator's typo can at worst show a placeholder, never crash the game.
///
/// Placeholders, each taking the next value:
/// - "%s": the value's text (Variant::as_string);
/// - "%d": the value as an integer (reals truncate toward zero);
/// - "%f" and "%.Nf": the value as a real with N digits after the point (6 for "%f", N at most 20).
/// An optional flag ("0" pads with zeros, "-" aligns left) and a width (at most 64) may stand
/// between "%" and the letter: "stage_%02d", "%6.2f". "%%" is "%".
/// Anything else after "%" ("%x", "%" at the end) stays as written and takes no value. When the
/// values run out, the remaining placeholders stay as written; values left over are ignored.
/// Neither case logs: this runs in per-frame text updates.
std::string fill_text(std::string_view pattern, std::span<const Variant> values);
std::string fill_text(std::string_view pattern, std::initializer_list<Variant> values);
std::string fill_text(std::string_view pattern, const std::vector<Variant>& values);
std::string fill_text(std::string_view pattern, const Array& values);

}  // namespace eng
