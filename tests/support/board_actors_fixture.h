#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/stage.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/board_actor_context.h"
#include "game/board/actors/bucket_landing_runtime.h"
#include "game/board/actors/physics_host.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/board_actions.h"
#include "game/items/bucket_actor.h"
#include "game/items/gameplay_board.h"
#include "game/items/hit_event.h"

namespace test {

/// A board link that records what the actors hand the action runtime (peg hits and landings)
/// and offers the containers a directed flight scans.
class BoardActorsRecordingBoard : public game::GameplayBoard, public game::BoardActorContext {
public:
    struct Runtime : game::BoardActions, game::BucketLandingRuntime {
        std::vector<std::shared_ptr<game::HitEvent>> hits;
        std::vector<std::pair<game::BallActor*, game::BucketActor*>> landings;
        void resolve_peg_hit_score(game::PegActor*, game::BallActor*,
                                   std::shared_ptr<game::HitEvent> hit) override {
            hits.push_back(std::move(hit));
        }
        void trigger_bucket_land_rule(game::BallActor* ball, game::BucketActor* bucket) override {
            landings.emplace_back(ball, bucket);
        }
    };
    Runtime runtime;
    game::StatModifierRegistry* get_stat_modifier_registry() override { return nullptr; }
    game::BoardActions* actions() override { return &runtime; }

    eng::Node* pegs = nullptr;
    eng::Node* balls = nullptr;
    eng::Node* pegs_container() override { return pegs; }
    eng::Node* balls_container() override { return balls; }
    game::TestLogger* test_logger() override { return nullptr; }
};

/// A stage with a physics host under its root, stepped by hand or through the stage.
struct BoardActorsStage {
    eng::Stage stage;
    game::PhysicsHost* host = nullptr;

    explicit BoardActorsStage(bool gravity = true) {
        host = stage.get_root()->make_child<game::PhysicsHost>("Board");
        if (!gravity)
            host->world().set_gravity({0.0, 0.0});
    }

    /// Makes a `T` placed at `at` under the host; static bodies are placed as they enter the tree.
    template <class T, class... Args>
    T* add_at(eng::Vector2 at, Args&&... args) {
        auto node = std::make_unique<T>(std::forward<Args>(args)...);
        node->set_position(at);
        return host->add(std::move(node));
    }

    void physics_frames(int count) {
        for (int i = 0; i < count; ++i)
            stage.process_physics(eng::Stage::PHYSICS_STEP);
    }

    /// The drop order of the ball controller, at `at` with no launch velocity.
    static void drop(game::Ball& ball, eng::Vector2 at, std::shared_ptr<game::BallItem> item,
                     game::GameplayBoard* board = nullptr) {
        ball.set_board(board);
        ball.on_ball_dropped();
        ball.set_item(std::move(item));
        ball.set_global_pos(at);
        ball.setup();
        ball.activate_from_pool();
        ball.apply_configured_drop_velocity();
    }

    static std::shared_ptr<game::BallItem> ball_item(const std::string& catalog_id = "ball.standard") {
        auto item = std::make_shared<game::BallItem>();
        item->catalog_id = catalog_id;
        item->display_name = "Standard Ball";
        return item;
    }

    /// A ball whose definition gives it a trail.
    static std::shared_ptr<game::BallItem> trailed_ball_item(
        game::BallItem::TrailPreset preset = game::BallItem::TrailPreset::COMET) {
        auto item = ball_item("ball.comet");
        item->trail_preset = preset;
        return item;
    }

    /// A diagonal velocity of the given speed, so neither component is zero (no nudge).
    static eng::Vector2 diagonal(double speed) { return eng::Vector2(1.0, 1.0) * (speed / std::sqrt(2.0)); }
};

}  // namespace test
