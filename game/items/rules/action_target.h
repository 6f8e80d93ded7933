#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/dictionary.h"
#include "game/items/actor_link.h"
#include "game/items/ball_actor.h"
#include "game/items/bucket_actor.h"
#include "game/items/item.h"
#include "game/items/peg_actor.h"
#include "game/items/rules/action_role.h"

namespace game {

/// One participant of an action: a role (ActionRole) and the item whose bindings run for it,
/// with the board actor it stands for when it is one. The actors are linked by id, so a
/// participant never keeps a pooled actor alive and a freed one reads as none. A participant
/// without an item takes part in nothing.
class ActionTarget {
public:
    std::string role;
    ItemRef item;
    ActorLink<PegActor> peg;
    ActorLink<BallActor> ball;
    ActorLink<BucketActor> bucket;

    /// A participant for the actor, its item taken from it (none for a missing actor).
    static std::shared_ptr<ActionTarget> from_peg(std::string role, PegActor* peg);
    static std::shared_ptr<ActionTarget> from_ball(std::string role, BallActor* ball);
    static std::shared_ptr<ActionTarget> from_bucket(std::string role, BucketActor* bucket);
    /// A participant with an item and no actor.
    static std::shared_ptr<ActionTarget> from_item(std::string role, ItemRef item);

    /// Makes this participant what the factory of the same name would make, in place (the role
    /// text keeps its storage): for a participant list that reuses records nobody holds any more.
    void reset_to_peg(std::string_view new_role, PegActor* actor);
    /// reset_to_peg with the peg's item already read from it (`actor->peg_item()`).
    void reset_to_peg(std::string_view new_role, PegActor* actor, ItemRef peg_item);
    void reset_to_ball(std::string_view new_role, BallActor* actor);
    void reset_to_bucket(std::string_view new_role, BucketActor* actor);
    void reset_to_item(std::string_view new_role, ItemRef new_item);

    /// `role` as a typed value; none for a text no ActionRole names. The answer is kept and, since
    /// `role` is a plain field, checked against the text on every read: a kept participant is
    /// read for every phase of every action it takes part in.
    std::optional<ActionRole> typed_role() const {
        if (_typed_role && _typed_role->name() == std::string_view(role)) {
            return _typed_role;
        }
        _typed_role = ActionRole::from_name(role);
        return _typed_role;
    }

    /// The item's catalogue id, or "".
    std::string catalog_id() const;
    /// {"role", "catalog_id"}, plus "peg", "ball" and "bucket" set to true for each actor present.
    eng::Dictionary describe() const;

private:
    mutable std::optional<ActionRole> _typed_role;
};

using ActionTargetRef = std::shared_ptr<ActionTarget>;

}  // namespace game
