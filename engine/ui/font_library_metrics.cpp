/*
 * Answers text measurements from the library's font, or from fixed fractions of the font size when
 * it returns null.
 */
#include "engine/ui/font_library_metrics.h"

#include "engine/render/font.h"
#include "engine/render/font_library.h"

namespace eng {

Font* FontLibraryMetrics::font(int size, bool bold) {
    return _library->get(size, bold);
}

float FontLibraryMetrics::advance(int size, bool bold, char32_t codepoint) {
    if (Font* f = font(size, bold)) {
        return f->advance(codepoint);
    }
    if (codepoint < 0x20) {
        return 0.0f;
    }
    // At size 20 a Latin letter counts as 11 wide and a codepoint from 0x2E80 up as 20; control
    // codes take no width.
    return codepoint >= 0x2E80 ? static_cast<float>(size) : size * 0.55f;
}

float FontLibraryMetrics::ascent(int size, bool bold) {
    if (Font* f = font(size, bold)) {
        return f->ascent();
    }
    return size * 0.88f;
}

float FontLibraryMetrics::line_height(int size, bool bold) {
    if (Font* f = font(size, bold)) {
        return f->line_height();
    }
    return size * 1.45f;
}

}  // namespace eng
