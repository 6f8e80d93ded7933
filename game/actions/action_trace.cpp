/*
 * Appends entries while tracing is on and hands out copies that later changes to `entries` do not
 * reach.
 */
#include "game/actions/action_trace.h"

namespace game {

void ActionTrace::record(std::string_view phase, const eng::Dictionary& data) {
    if (!enabled) {
        return;
    }
    eng::Dictionary entry;
    // One slot more than `data` holds, for the phase: three keys reserve four.
    entry.reserve(data.size() + 1);
    entry.set("phase", phase);
    for (const auto& item : data) {
        entry.set(item.key(), item.value());
    }
    entries.push_back(std::move(entry));
}

std::vector<eng::Dictionary> ActionTrace::snapshot() const {
    std::vector<eng::Dictionary> copy;
    copy.reserve(entries.size());
    for (const eng::Dictionary& entry : entries) {
        copy.push_back(entry.deep_copy());
    }
    return copy;
}

}  // namespace game
