#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/texture.h"

namespace eng {

/// PNG textures by path, loaded once and shared. Owned by whoever builds the root services; the
/// cache keeps every loaded texture alive until `clear()` or its own destruction.
class TextureCache {
public:
    /// Returns the texture at `path` (a file path), loading it on first use; null when the file
    /// is missing or not an image ("TextureCache: cannot load <path>: <reason>"). A failed path
    /// is not retried until `clear()`, so a missing file logs once.
    TextureRef load(const std::string& path);
    /// Registers a texture made in code under a name, so that later `load(name)` calls find it.
    void insert(const std::string& name, TextureRef texture);
    bool has(const std::string& path) const;
    void clear();
    size_t size() const { return _textures.size(); }

    /// Loads a PNG (or any SDL_image format) into a new texture without caching; null on failure.
    static TextureRef load_file(const std::string& path, std::string* error);

private:
    std::unordered_map<std::string, TextureRef> _textures;
};

}  // namespace eng
