#pragma once

#include <vector>

#include "game/actions/gameplay_action.h"
#include "game/items/rules/action_target.h"

namespace game {

class ActionRuntime;

/// Collects the participants of an action raised without them: every item whose rules may react,
/// each in a role, in a fixed order that orders the rules' reactions. One per ActionResolver,
/// set up with its runtime (not owned).
class ParticipantCollector {
public:
    void setup(ActionRuntime* runtime) { _runtime = runtime; }
    ActionRuntime* runtime() const { return _runtime; }

    /// The participants for the action's type and payload; absent payload keys add nobody.
    std::vector<ActionTargetRef> collect(const GameplayAction& action) const;

private:
    void _append_board_pegs(std::vector<ActionTargetRef>& out, const PegActor* excluded_peg,
                            const std::string& excluded_item_id) const;
    void _append_field_buckets(std::vector<ActionTargetRef>& out, const BucketActor* excluded_bucket) const;
    void _append_equipped_relics(std::vector<ActionTargetRef>& out) const;
    void _append_equipped_balls(std::vector<ActionTargetRef>& out) const;

    ActionRuntime* _runtime = nullptr;
};

}  // namespace game
