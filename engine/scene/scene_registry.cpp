/*
 * Keeps scene builders by path and runs one on request, so each instantiate() makes a new tree,
 * while the optional preload step is only handed out for the caller to run.
 */
#include "engine/scene/scene_registry.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace eng {

bool SceneRegistry::register_scene(std::string path, Builder builder, Preloader preloader) {
    if (path.empty() || !builder) {
        Log::warning("SceneRegistry", "register_scene: empty path or builder");
        return false;
    }
    // The first registration wins: a second one for the same path changes nothing, and the test
    // comes before the moves below.
    if (_entries.contains(path)) {
        Log::warning("SceneRegistry", "scene already registered at " + path);
        return false;
    }
    _entries.emplace(std::move(path), Entry{std::move(builder), std::move(preloader)});
    return true;
}

bool SceneRegistry::has_scene(std::string_view path) const {
    return _entries.find(path) != _entries.end();
}

std::unique_ptr<Node> SceneRegistry::instantiate(std::string_view path) const {
    auto it = _entries.find(path);
    if (it == _entries.end()) {
        Log::warning("SceneRegistry", "no scene registered at " + std::string(path));
        return nullptr;
    }
    std::unique_ptr<Node> scene = it->second.builder();
    if (!scene) {
        Log::warning("SceneRegistry", "builder returned nothing for " + std::string(path));
    }
    return scene;
}

// Returned by copy, so the caller can run it without touching the map again.
SceneRegistry::Preloader SceneRegistry::preloader(std::string_view path) const {
    auto it = _entries.find(path);
    return it != _entries.end() ? it->second.preloader : Preloader();
}

std::vector<std::string> SceneRegistry::paths() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    // The map is ordered, so the paths come out sorted.
    for (const auto& [path, entry] : _entries) {
        out.push_back(path);
    }
    return out;
}

}  // namespace eng
