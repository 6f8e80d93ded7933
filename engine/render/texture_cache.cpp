/*
 * Turns image files into textures and keeps them by path, so that repeated loads share one
 * texture. A load looks in the map first, then decodes the file through SDL_image, and stores what
 * came back, even null. Textures registered by name live in the same map as loaded files.
 */
#include "engine/render/texture_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/log.h"

namespace eng {

TextureRef TextureCache::load_file(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    // Four bytes per pixel in R, G, B, A memory order on any endianness, which is the layout
    // `blit` takes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // SDL may pad its rows, so the surface's own pitch is passed rather than width * 4.
    texture->blit(0, 0, rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

TextureRef TextureCache::load(const std::string& path) {
    auto found = _textures.find(path);
    if (found != _textures.end()) {
        return found->second;
    }
    std::string error;
    TextureRef texture = load_file(path, &error);
    if (texture == nullptr) {
        std::string line = "cannot load ";
        line += path;
        line += ": ";
        line += error;
        Log::warning("TextureCache", line);
    }
    // A null is stored too: the next call finds it and returns without touching the disk or
    // logging.
    _textures.emplace(path, texture);
    return texture;
}

void TextureCache::insert(const std::string& name, TextureRef texture) {
    // Assignment replaces an entry already there, including a null left by a failed load; holders
    // of the old texture keep theirs.
    _textures[name] = std::move(texture);
}

bool TextureCache::has(const std::string& path) const {
    auto found = _textures.find(path);
    return found != _textures.end() && found->second != nullptr;
}

void TextureCache::clear() {
    _textures.clear();
}

}  // namespace eng
