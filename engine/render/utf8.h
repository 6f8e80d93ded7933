#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// UTF-8 helpers for text measuring and drawing. Malformed bytes decode as U+FFFD one byte at a
/// time, so broken content shows a replacement glyph instead of stopping the text.
class Utf8 {
public:
    /// Decodes the code point at `offset` and moves `offset` past it; 0 at the end.
    static char32_t next(std::string_view text, size_t& offset);
    static std::u32string decode(std::string_view text);
    /// Byte offset of each decoded code point, plus a final entry equal to text.size().
    static std::vector<size_t> offsets(std::string_view text);
    static void append(std::string& out, char32_t codepoint);
    static std::string encode(std::u32string_view text);
};

}  // namespace eng
