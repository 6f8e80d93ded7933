#pragma once

#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"

namespace game {

/// A diagnostic record of what a resolver did, event by event: the start of each action, each
/// phase it dispatched (participants and the contributions that phase made), its result, its
/// commits, effects, facts and fact reactions, and its follow-ups. Each ActionResolver holds one
/// (`trace`), switched off; nothing in the game switches it on. A developer or a test turns it
/// on to see why an action came out as it did.
///
/// Off, it costs the resolver one flag test per event and builds nothing. On, every entry is a
/// dictionary with "phase" first ("begin", a phase name, "result", "commit", "effects", "facts",
/// "fact_reactions", "after"), and the resolver's settlements also build their breakdown. Entries
/// pile up until `clear`: keep it on only for the actions under study. Main thread only.
class ActionTrace {
public:
    /// Off by default.
    bool enabled = false;
    /// In the order the events happened.
    std::vector<eng::Dictionary> entries;

    bool is_enabled() const { return enabled; }
    /// Appends {"phase": phase} followed by the keys of `data`; nothing while off. Callers test
    /// `is_enabled` first so that an off trace does not even build the data.
    void record(std::string_view phase, const eng::Dictionary& data = {});
    /// A deep copy of the entries, safe to keep while recording goes on.
    std::vector<eng::Dictionary> snapshot() const;
    void clear() { entries.clear(); }
};

}  // namespace game
