#pragma once

#include <string_view>

namespace test {

/// Whether a text holds a Chinese character: every CJK character is a three-byte UTF-8 sequence
/// with a lead byte from 0xE3 to 0xE9.
inline bool has_chinese(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0xE3 && c <= 0xE9) {
            return true;
        }
    }
    return false;
}

/// Two Latin letters in a row: an English word, not the lone "x" of a multiplier.
inline bool has_latin_word(std::string_view text) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (letter(text[i]) && letter(text[i + 1])) {
            return true;
        }
    }
    return false;
}

}  // namespace test
