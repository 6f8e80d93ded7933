#pragma once

#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "game/items/item.h"

namespace game {

/// Finds an owned item by instance id (the runtime's item catalogue); may give null. Holds a
/// small callable by value, a lambda capturing a few pointers: the resolver makes one for every
/// queued action, and a std::function would cost a type-erased manager each time.
class ItemLookup {
public:
    ItemLookup() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ItemLookup> &&
             std::is_invocable_r_v<ItemRef, const std::decay_t<F>&, std::string_view>)
        ItemLookup(F&& lookup)  // NOLINT(google-explicit-constructor): a lambda reads as one
    {
        using Callable = std::decay_t<F>;
        static_assert(sizeof(Callable) <= sizeof(_storage) && alignof(Callable) <= alignof(void*) &&
                          std::is_trivially_copyable_v<Callable> &&
                          std::is_trivially_destructible_v<Callable>,
                      "an item lookup holds a few captured pointers at most");
        ::new (static_cast<void*>(_storage)) Callable(std::forward<F>(lookup));
        _call = [](const void* stored, std::string_view item_id) -> ItemRef {
            return (*static_cast<const Callable*>(stored))(item_id);
        };
    }

    explicit operator bool() const { return _call != nullptr; }
    ItemRef operator()(std::string_view item_id) const { return _call(_storage, item_id); }

private:
    alignas(void*) unsigned char _storage[4 * sizeof(void*)] = {};
    ItemRef (*_call)(const void*, std::string_view) = nullptr;
};

}  // namespace game
