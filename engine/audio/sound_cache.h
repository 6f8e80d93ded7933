#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/sound.h"

namespace eng {

/// Loads WAV sounds by path once and hands out the shared decoded data. Owned by the Mixer;
/// main thread only. A path that failed to load is remembered as failed, so a missing file is
/// reported once rather than on every play.
class SoundCache {
public:
    /// The sound at `path`, loading it on first use; null when it cannot be loaded.
    std::shared_ptr<const Sound> load(const std::string& path);
    /// Registers a sound made in code under a path-like name, replacing any earlier one.
    void insert(const std::string& path, std::shared_ptr<const Sound> sound);
    bool contains(const std::string& path) const;
    void clear() { _sounds.clear(); }
    int size() const { return static_cast<int>(_sounds.size()); }

private:
    std::unordered_map<std::string, std::shared_ptr<const Sound>> _sounds;
};

}  // namespace eng
