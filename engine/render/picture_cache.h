#pragma once

#include <functional>
#include <string>

#include "engine/render/texture.h"

namespace eng {

/// Pictures painted in code, kept between starts in the user folder ("cache/pictures/") so that
/// a later start reads them instead of painting them again: the home screen's first frame would
/// otherwise wait for tens of milliseconds of painting. A cached picture belongs to the executable
/// that painted it (its size and time), so a new build paints anew. Like `Texture::painted`,
/// nothing is painted before the picture is first drawn or read, and once a GPU holds it the CPU
/// copy goes. While a GPU backend runs, the file is read on a thread of its own from the moment the
/// picture is made; otherwise it is read when the picture is first drawn or read. The file is
/// written by the background writer, never on the main thread.
class PictureCache {
public:
    PictureCache() = delete;

    /// A `width` x `height` texture whose pixels come from the cached file `name` (letters,
    /// digits, '_', '-' and '.') when it holds this executable's picture of that size, and from
    /// `paint` otherwise, which then stores them for the next start.
    static TextureRef painted(const std::string& name, int width, int height,
                              std::function<void(Texture&)> paint);

    /// Off: every picture is painted and nothing is stored (tests that count paints).
    static void set_enabled(bool enabled);
    /// The pictures read from the cache since the process started.
    static int read_count();
};

}  // namespace eng
