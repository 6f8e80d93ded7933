#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

/// The parts one after another, in one string sized once. Labels are put together this way
/// rather than with `"x" + text`: prepending to a temporary string moves its characters, and
/// GCC 12 at -O3 reads that move as an overlapping copy and warns about code that is sound.
inline std::string joined_text(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (const std::string_view part : parts) {
        size += part.size();
    }
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

}  // namespace eng
