/*
 * Drops one cached entry by path and tells whether there was one.
 */
#include "engine/scene/resource_cache.h"

namespace eng {

bool ResourceCache::erase(std::string_view path) {
    auto it = _entries.find(path);
    if (it == _entries.end()) {
        return false;
    }
    _entries.erase(it);
    return true;
}

}  // namespace eng
