/*
 * Converts between UTF-8 bytes and code points. `next` is the one decoder: `decode` and `offsets`
 * both step through the text with it, so their entries line up index by index. `append` is its
 * counterpart for writing, and `encode` calls it per code point. Invalid input becomes U+FFFD in
 * both directions.
 */
#include "engine/render/utf8.h"

namespace eng {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;
}

char32_t Utf8::next(std::string_view text, size_t& offset) {
    // A NUL byte in the text also decodes to 0, so the loops below test the offset, not the
    // returned value.
    if (offset >= text.size()) {
        return 0;
    }
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++offset;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++offset;
        return REPLACEMENT;
    }
    // The last continuation byte sits at offset + extra and must exist. A sequence cut off by the
    // end of the text advances by one byte, and its remaining bytes are then decoded on their own.
    if (offset + static_cast<size_t>(extra) >= text.size()) {
        ++offset;
        return REPLACEMENT;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char c = byte(offset + i);
        if ((c & 0xC0) != 0x80) {
            // Skipping just the lead keeps the byte that broke the sequence: E2 41 gives U+FFFD
            // and then 'A'.
            ++offset;
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms and surrogates are not text.
    static constexpr char32_t MIN_FOR_LENGTH[4] = {0, 0x80, 0x800, 0x10000};
    // C0 80 would give 0, below the two-byte minimum of 0x80, and so is refused.
    if (cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++offset;
        return REPLACEMENT;
    }
    offset += extra + 1;
    return cp;
}

std::u32string Utf8::decode(std::string_view text) {
    std::u32string out;
    // Every code point consumes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    size_t offset = 0;
    while (offset < text.size()) {
        out.push_back(next(text, offset));
    }
    return out;
}

std::vector<size_t> Utf8::offsets(std::string_view text) {
    std::vector<size_t> out;
    size_t offset = 0;
    while (offset < text.size()) {
        out.push_back(offset);
        next(text, offset);
    }
    // With the end entry, code point i spans the bytes from out[i] up to out[i + 1]; empty text
    // gives the single entry 0.
    out.push_back(text.size());
    return out;
}

void Utf8::append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = REPLACEMENT;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // The lead byte carries the length mark and the top bits: U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        append(out, cp);
    }
    return out;
}

}  // namespace eng
