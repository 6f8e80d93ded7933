/*
 * Builds pending actions and turns them into dictionaries for reading, with the source described
 * in turn and object payload entries left out.
 */
#include "game/actions/gameplay_action.h"

#include <utility>

namespace game {

std::shared_ptr<GameplayAction> GameplayAction::make(std::string action_type, ActionPayload payload,
                                                     ActionSourceRef source) {
    // Ids, depth and status keep their member defaults, so describing a new action gives action_id
    // "0".
    auto action = std::make_shared<GameplayAction>();
    action->action_type = std::move(action_type);
    action->payload = std::move(payload);
    action->source = std::move(source);
    return action;
}

eng::Dictionary GameplayAction::describe() const {
    eng::Dictionary description{
        {"action_id", std::to_string(action_id)},
        {"action_type", action_type},
        {"status", status},
        {"parent_action_id", parent_action_id},
        {"root_action_id", root_action_id},
        {"chain_depth", chain_depth},
    };
    if (source) {
        description.set("source", source->describe());
    }
    // Tested before objects are filtered out: a payload of objects alone still gets this key.
    if (!payload.empty()) {
        description.set("payload", payload.plain_values());
    }
    return description;
}

}  // namespace game
