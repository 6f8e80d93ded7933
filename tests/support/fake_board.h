#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/board_actions.h"
#include "game/items/gameplay_board.h"
#include "game/items/hit_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/stat_modifier_registry.h"

namespace test {

/// A stand-in for the pooled ball actor: an eng::Object so links to it can be checked, with
/// plain fields the test sets.
class FakeBall : public eng::Object, public game::BallActor {
public:
    std::shared_ptr<game::BallItem> carried_item;
    game::GameplayBoard* on_board = nullptr;
    int64_t bumps = 0;
    eng::Vector2 position;

    std::shared_ptr<game::BallItem> item() const override { return carried_item; }
    game::GameplayBoard* board() const override { return on_board; }
    int64_t bumps_this_fire() const override { return bumps; }
    eng::Vector2 get_global_position() const override { return position; }
};

/// A stand-in for one peg slot.
class FakePeg : public eng::Object, public game::PegActor {
public:
    std::shared_ptr<game::PegItem> item;
    int64_t slot = 0;
    eng::Vector2 position;

    std::shared_ptr<game::PegItem> peg_item() const override { return item; }
    int64_t slot_index() const override { return slot; }
    eng::Vector2 get_global_position() const override { return position; }
    bool is_board_empty_slot() const override { return !item || item->board_slot_empty; }
};

/// Records every peg hit handed to the board's action runtime.
class RecordingActionRuntime : public game::BoardActions {
public:
    struct Call {
        game::PegActor* peg;
        game::BallActor* ball;
        std::shared_ptr<game::HitEvent> hit;
    };
    std::vector<Call> calls;

    void resolve_peg_hit_score(game::PegActor* peg, game::BallActor* ball,
                               std::shared_ptr<game::HitEvent> hit) override {
        calls.push_back({peg, ball, std::move(hit)});
    }
};

/// A board with an optional registry and an optional action runtime.
class FakeBoard : public game::GameplayBoard {
public:
    std::shared_ptr<game::StatModifierRegistry> registry;
    RecordingActionRuntime runtime;
    bool has_runtime = true;

    game::StatModifierRegistry* get_stat_modifier_registry() override { return registry.get(); }
    game::BoardActions* actions() override { return has_runtime ? &runtime : nullptr; }
};

}  // namespace test
