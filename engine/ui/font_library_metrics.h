#pragma once

#include "engine/ui/text_metrics.h"

namespace eng {

class FontLibrary;

/// TextMetrics over the game's FontLibrary. Not owning; the library must outlive it. When the
/// library has no font (no font files found) it measures with a rough fallback so layout still
/// produces sensible sizes headless.
class FontLibraryMetrics : public TextMetrics {
public:
    explicit FontLibraryMetrics(FontLibrary& library) : _library(&library) {}

    Font* font(int size, bool bold) override;
    float advance(int size, bool bold, char32_t codepoint) override;
    float ascent(int size, bool bold) override;
    float line_height(int size, bool bold) override;

private:
    FontLibrary* _library;
};

}  // namespace eng
