/*
 * Hands out unique connection ids from 1, leaving 0 for none.
 */
#include "engine/core/signal.h"

#include <atomic>

namespace eng::detail {

uint64_t next_connection_id() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace eng::detail
