#include "engine/render/screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/render/render_backend.h"

namespace eng {

bool Screenshot::save_png(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::warning("Screenshot", "cannot write " + path + ": no pixels");
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::warning("Screenshot", "cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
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
