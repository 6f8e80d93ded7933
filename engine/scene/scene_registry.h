#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Node;

/// The game's scenes by path ("scenes/game/board/board_scene"): each is a C++ builder that
/// makes a fresh node tree, with an optional preload step that may run on the background
/// loader's thread. Owned by the Stage; filled once at start-up by explicit `register_*()`
/// functions. Main thread only, except that a preload step runs on the loader thread.
class SceneRegistry {
public:
    using Builder = std::function<std::unique_ptr<Node>()>;
    /// Work that can happen off the main thread ahead of `instantiate` (decoding, parsing into
    /// caches of its own). It must not create or touch nodes or any other `Object`. Returns
    /// false when the scene cannot be loaded.
    using Preloader = std::function<bool()>;

    /// False (with a warning) for an empty path or builder, or a path already registered.
    bool register_scene(std::string path, Builder builder, Preloader preloader = {});
    bool has_scene(std::string_view path) const;
    /// A new instance of the scene; nullptr and "SceneRegistry: no scene registered at <path>"
    /// when there is none, or "SceneRegistry: builder returned nothing for <path>".
    std::unique_ptr<Node> instantiate(std::string_view path) const;
    /// The preload step of the scene (an empty function when it has none or is unknown).
    Preloader preloader(std::string_view path) const;
    std::vector<std::string> paths() const;

private:
    struct Entry {
        Builder builder;
        Preloader preloader;
    };
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace eng
