#include "engine/render/screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/render/render_backend.h"

namespace eng {

bool Screenshot::save_png(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::warning("Screenshot", "cannot write " + path + ": no pixels");
        return false;
    }
    // Only a plain file in a folder that is there: the picture never makes folders, and never
    // takes the place of a device, a FIFO or a link someone put at its path.
    if (std::optional<std::string> refusal = Files::output_refusal(path)) {
        Log::warning("Screenshot", "cannot write " + path + ": " + *refusal);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::warning("Screenshot", "cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    // Through the player's one writer: private, atomic, never over a link, FIFO or device that
    // turned up since the look above, and never past the cap.
    const bool ok = PlainFile::write_with(
        path,
        [surface](int fd) {
            const int copy = ::dup(fd);
            std::FILE* file = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
            if (file == nullptr) {
                if (copy >= 0) {
                    ::close(copy);
                }
                return false;
            }
            SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
            if (stream == nullptr) {
                std::fclose(file);
                return false;
            }
            // Frees the stream, which closes the copy and flushes what it buffered.
            return IMG_SavePNG_RW(surface, stream, 1) == 0;
        },
        MAX_PNG_BYTES);
    if (!ok) {
        Log::warning("Screenshot", "cannot write " + path + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

bool Screenshot::capture(RenderBackend& backend, const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!backend.read_pixels(rgba, width, height)) {
        Log::warning("Screenshot", "cannot write " + path + ": the renderer has no pixels to read");
        return false;
    }
    return save_png(path, rgba, width, height);
}

}  // namespace eng
