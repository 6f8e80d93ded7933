/*
 * Looks sounds up by path and calls Sound::load_wav only for a path that has no entry yet.
 */
#include "engine/audio/sound_cache.h"

namespace eng {

std::shared_ptr<const Sound> SoundCache::load(const std::string& path) {
    auto found = _sounds.find(path);
    if (found != _sounds.end()) {
        return found->second;
    }
    std::shared_ptr<const Sound> sound = Sound::load_wav(path);
    _sounds.emplace(path, sound);
    return sound;
}

void SoundCache::insert(const std::string& path, std::shared_ptr<const Sound> sound) {
    _sounds[path] = std::move(sound);
}

bool SoundCache::contains(const std::string& path) const {
    auto found = _sounds.find(path);
    // A failed load keeps its entry with a null sound, so size() counts it but this does not.
    return found != _sounds.end() && found->second != nullptr;
}

}  // namespace eng
