#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace eng {

/// Loaded things by path (item definitions, textures, parsed tables), shared and kept until
/// erased. Type-erased: `get<T>` answers nullptr when the path holds another type. Owned by
/// the Stage; main thread only.
class ResourceCache {
public:
    /// The cached value at `path` as a `T`, or nullptr when absent or of another type.
    template <class T>
    std::shared_ptr<T> get(std::string_view path) const {
        auto it = _entries.find(path);
        if (it == _entries.end() || it->second.type != std::type_index(typeid(T))) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(it->second.value);
    }
    /// Stores (or replaces) the value at `path`; a null value erases it.
    template <class T>
    void put(std::string path, std::shared_ptr<T> value) {
        if (!value) {
            erase(path);
            return;
        }
        _entries.insert_or_assign(std::move(path), Entry{std::move(value), std::type_index(typeid(T))});
    }
    /// The cached value, or the loader's result stored under `path`. A null result is not
    /// cached, so a later call tries again.
    template <class T>
    std::shared_ptr<T> get_or_load(std::string_view path, const std::function<std::shared_ptr<T>()>& loader) {
        if (std::shared_ptr<T> cached = get<T>(path)) {
            return cached;
        }
        std::shared_ptr<T> loaded = loader ? loader() : nullptr;
        if (loaded) {
            put<T>(std::string(path), loaded);
        }
        return loaded;
    }

    bool has(std::string_view path) const { return _entries.find(path) != _entries.end(); }
    bool erase(std::string_view path);
    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        std::shared_ptr<void> value;
        std::type_index type;
    };
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace eng
