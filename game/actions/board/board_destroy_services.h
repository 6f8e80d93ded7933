#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "game/items/destroy_event.h"
#include "game/items/item.h"
#include "game/items/peg_destroy_event.h"

namespace game {

class BallActor;
class BallItem;
class PegActor;

/// The board's destroy controller as the command handlers see it. Each removal is first decided
/// by the destroy-request rules (a decision action); the texts shown are the controller's.
class BoardDestroyServices {
public:
    virtual ~BoardDestroyServices() = default;

    virtual bool destroy_ball_temp(BallActor* ball, const std::string& feedback_text,
                                   DestroyEvent::Source source_kind, const ItemRef& source_item,
                                   BallActor* source_ball, PegActor* source_peg) = 0;
    virtual bool destroy_ball_perm(BallActor* ball, DestroyEvent::Source source_kind,
                                   const ItemRef& source_item, BallActor* source_ball,
                                   PegActor* source_peg) = 0;
    virtual void destroy_peg_temp_node(PegActor* peg, PegDestroyEvent::Source source_kind,
                                       const ItemRef& source_item, BallActor* source_ball,
                                       PegActor* source_peg, bool show_feedback) = 0;
    virtual bool destroy_peg_for_round_node(PegActor* peg, PegDestroyEvent::Source source_kind,
                                            const ItemRef& source_item, BallActor* source_ball,
                                            PegActor* source_peg, bool show_feedback) = 0;
    virtual void destroy_peg_perm_node(PegActor* peg, PegDestroyEvent::Source source_kind,
                                       const ItemRef& source_item, BallActor* source_ball,
                                       PegActor* source_peg) = 0;
    /// A clone joins the run; "+<name>" is shown at the position when it is set.
    virtual void add_perm_ball_to_deck(std::shared_ptr<BallItem> ball_item,
                                       eng::Vector2 feedback_position) = 0;
};

}  // namespace game
