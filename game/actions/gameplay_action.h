#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/action_payload.h"
#include "game/actions/action_source.h"
#include "game/actions/action_status.h"
#include "game/actions/action_system_label.h"
#include "game/items/rules/action_phase.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/action_type.h"
#include "game/items/rules/action_value.h"

namespace game {

/// One event that item rules may react to: a peg hit, a landing, a ball put into play, a destroy,
/// a round start ... (ActionType names them all). Made by whoever raises the event, held by the
/// resolver's queue until it resolves and then by its frame; rules may keep one they made. The
/// resolver alone assigns ids, parents, roots, depths and the final status. An action is resolved
/// once; a replacement or follow-up is always a new action.
class GameplayAction {
    /// Where the payload's first entries are stored: made and freed with the action. Declared
    /// before the payload, which is gone before its room is.
    ActionPayload::Room _payload_room;

public:
    /// 0 until the resolver first queues or resolves it; then unique within that resolver.
    int64_t action_id = 0;
    std::string action_type;
    ActionSourceRef source;
    /// Raised empty, the participants are collected by type when it resolves; raised with
    /// participants, it keeps them.
    std::vector<ActionTargetRef> targets;
    ActionPayload payload{_payload_room};
    /// 0 for a root and for an action resolved at once.
    int64_t parent_action_id = 0;
    /// The first action of the chain; a root holds its own id.
    int64_t root_action_id = 0;
    int64_t chain_depth = 0;
    /// One of the ActionStatus texts, never another: the resolver moves it on twice for every
    /// action, which costs no copy of a text.
    std::string_view status = ActionStatus::PENDING;

    /// A new pending action with its own copy of `payload` (values that are objects are shared).
    static std::shared_ptr<GameplayAction> make(std::string action_type, ActionPayload payload = {},
                                                ActionSourceRef source = nullptr);

    /// The payload value, or `fallback` when the key is absent; a key present with none gives none.
    ActionValue get_payload(PayloadKey key, const ActionValue& fallback = {}) const {
        return payload.get(key, fallback);
    }

    /// {"action_id", "action_type", "status"} as text, "parent_action_id", "root_action_id",
    /// "chain_depth"; "source" when there is one; "payload" with the entries that reference no
    /// object, when the payload is not empty.
    eng::Dictionary describe() const;
};

using GameplayActionRef = std::shared_ptr<GameplayAction>;

}  // namespace game
