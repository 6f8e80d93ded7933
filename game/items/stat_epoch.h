#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "game/items/stat_id.h"

namespace game {

/// Counts the writes a stat's value depends on, for readers that keep a value they resolved: while
/// both counts they read are unchanged, so is every input of that stat. A write to one stat's
/// modifier or field moves that stat's count only; a write that may touch any stat (a store gained
/// or lost a modifier, a block's base value was set outright, a block or registry was made or
/// dropped) moves the shared count. One count for the process: blocks and registries do not know
/// which items read them.
class StatEpoch {
public:
    StatEpoch() = delete;

    static uint64_t shared() { return _shared.load(std::memory_order_relaxed); }
    static uint64_t of(StatKey key) {
        return _of_key[static_cast<size_t>(key)].load(std::memory_order_relaxed);
    }

    static void touch_all() { _shared.fetch_add(1, std::memory_order_relaxed); }
    static void touch(StatKey key) {
        _of_key[static_cast<size_t>(key)].fetch_add(1, std::memory_order_relaxed);
    }

private:
    // Items live on the main thread, but definitions may be built on another.
    static inline std::atomic<uint64_t> _shared{1};
    static inline std::array<std::atomic<uint64_t>, STAT_KEY_COUNT> _of_key{};
};

}  // namespace game
