#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/stage.h"
#include "engine/ui/widget.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/physics_host.h"
#include "game/board/gameplay_controller.h"
#include "game/core/vfx_request.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/run/game_event_bus.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"
#include "tests/support/scoped_virtual_clock.h"

namespace test {

/// A headless play board: a stage with the board node (a physics host), its peg, ball and bucket
/// containers, a drop area, a ball pool and a run, wired to a real GameplayController. No play
/// screen: tests drive the physics step and the rendered frames themselves. On the virtual clock,
/// as headless play is, so the action pump's time budget never depends on the machine's load.
struct BoardRuntimeFixture {
    ScopedVirtualClock clock;
    eng::Stage stage;
    game::PhysicsHost* board = nullptr;
    eng::Node* pegs = nullptr;
    eng::Node* balls = nullptr;
    eng::Node* buckets = nullptr;
    eng::Widget* drop_area = nullptr;
    game::BallPool* pool = nullptr;
    game::RunState run;
    game::ItemsDatabase database{&run};
    game::RunLoadoutService loadout{&run, &database};
    game::GameEventBus bus;
    game::GameplayController controller;
    /// Effect requests that arrived on the bus; their handles stay open until a test completes them.
    std::vector<game::VfxRequestRef> vfx;
    bool hold_vfx = false;

    /// Without a database the board has no resolver: destroys and decisions take their fallbacks.
    explicit BoardRuntimeFixture(int peg_count = 4, int bucket_count = 3, bool with_buckets = true,
                                 bool with_database = true) {
        board = stage.get_root()->make_child<game::PhysicsHost>("Board");
        pegs = board->make_child<eng::Node>("Pegs");
        balls = board->make_child<eng::Node>("Balls");
        if (with_buckets) {
            buckets = board->make_child<eng::Node>("Buckets");
        }
        drop_area = stage.get_root()->make_child<eng::Widget>("DropArea");
        drop_area->set_position({100.0f, 40.0f});
        drop_area->set_size({520.0f, 120.0f});
        for (int index = 0; index < peg_count; ++index) {
            auto* peg = pegs->make_child<game::Peg>("Peg" + std::to_string(index));
            peg->set_slot_index(index);
            peg->set_position({120.0f + 80.0f * static_cast<float>(index), 500.0f});
            auto item = std::make_shared<game::PegItem>();
            item->catalog_id = "peg.empty";
            item->display_name = "Peg";
            peg->put_peg_item(item);
        }
        for (int index = 0; with_buckets && index < bucket_count; ++index) {
            auto* bucket = buckets->make_child<game::Bucket>("Bucket" + std::to_string(index));
            bucket->set_position({150.0f + 150.0f * static_cast<float>(index), 1150.0f});
        }
        auto owned_pool = std::make_unique<game::BallPool>("BallPool");
        owned_pool->prewarm_count = 4;
        owned_pool->max_total_count = 40;
        pool = static_cast<game::BallPool*>(board->add_child(std::move(owned_pool)));
        bus.vfx_requested.connect([this](const game::VfxRequestRef& request) {
            vfx.push_back(request);
            if (!hold_vfx && request && request->handle) {
                request->handle->complete();
            }
        });
        controller.setup(&run, with_database ? &database : nullptr, &loadout, nullptr, board, pegs, balls,
                         buckets, drop_area, pool, nullptr, &bus);
    }

    /// One physics frame of the stage followed by the board's runtime step, as the play screen does.
    bool physics_frame() {
        stage.process_physics(eng::Stage::PHYSICS_STEP);
        return controller.physics_step().run_physics_frame();
    }

    void frames(int count, double delta = 1.0 / 60.0) {
        for (int index = 0; index < count; ++index) {
            stage.process_frame(delta);
        }
    }

    static std::shared_ptr<game::BallItem> ball_item(const std::string& id = "", bool temp = true) {
        auto item = std::make_shared<game::BallItem>();
        item->catalog_id = "ball.standard";
        item->display_name = "Standard Ball";
        item->temp = temp;
        if (!id.empty()) {
            item->item_instance_id = id;
        }
        return item;
    }

    int count_vfx(const std::string& id) const {
        int count = 0;
        for (const auto& request : vfx) {
            count += request && request->vfx_id == id ? 1 : 0;
        }
        return count;
    }
};

}  // namespace test
