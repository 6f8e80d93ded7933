/*
 * Keeps a small set of balls falling in a loop, driven by the physics step. Each step drops dead
 * ids, spawns at most one ball when the timer and the cap allow, then sends balls that fell too
 * far back to the top. Balls are remembered by object id and looked up again at each use, so one
 * freed elsewhere drops out instead of dangling.
 */
#include "game/screens/home_ball_demo.h"

#include "engine/scene/stage.h"
#include "game/board/actors/ball.h"
#include "game/board/layout/board_scene_builder.h"
#include "game/items/ball_item.h"
#include "game/run/items_database.h"

namespace game {

HomeBallDemo::HomeBallDemo() : eng::Node("BallDemo"), _rng(eng::Rng::global().next_u32()) {}

std::vector<Ball*> HomeBallDemo::get_balls() const {
    std::vector<Ball*> balls;
    for (eng::ObjectId id : _balls) {
        if (auto* ball = eng::object_cast<Ball>(id)) {
            balls.push_back(ball);
        }
    }
    return balls;
}

eng::Vector2 HomeBallDemo::ball_position(const Ball& ball) const {
    return get_global_transform().affine_inverse().xform(ball.get_global_position());
}

// Null when the entry is missing, does not load, or its clone is not a BallItem; _spawn then
// leaves the ball without a set item.
std::shared_ptr<BallItem> HomeBallDemo::standard_ball_copy() {
    const ItemManifestEntry* entry = ItemsDatabase::get_entry_by_catalog_id(STANDARD_BALL_CATALOG_ID);
    if (entry == nullptr) {
        return nullptr;
    }
    ItemRef definition = ItemsDatabase::load_entry(*entry);
    if (definition == nullptr) {
        return nullptr;
    }
    // A copy of its own: a demo ball never touches the shared definition.
    return std::dynamic_pointer_cast<BallItem>(definition->clone_item());
}

void HomeBallDemo::_spawn() {
    std::unique_ptr<eng::Node> made;
    if (eng::Stage* stage = get_stage();
        stage != nullptr && stage->scenes().has_scene(BoardSceneBuilder::BALL_SCENE_PATH)) {
        made = stage->scenes().instantiate(BoardSceneBuilder::BALL_SCENE_PATH);
    }
    std::unique_ptr<Ball> ball(dynamic_cast<Ball*>(made.get()));
    // Both pointers hold the same object here, so `made` must let go or it would be deleted twice.
    // A scene root that is not a Ball stays with `made`, which frees it on return.
    if (ball != nullptr) {
        (void)made.release();
    } else {
        ball = std::make_unique<Ball>();
    }
    ball->set_trail_enabled(false);
    if (std::shared_ptr<BallItem> item = standard_ball_copy()) {
        ball->set_item(std::move(item));
    }
    Ball* added = add(std::move(ball));
    added->setup();
    added->activate_from_pool();
    _balls.push_back(added->id());
    _drop_from_top(*added);
}

void HomeBallDemo::_drop_from_top(Ball& ball) {
    const eng::Vector2 point(_rng.randf_range(spawn_min_x, spawn_max_x), spawn_y);
    ball.set_global_pos(get_global_transform().xform(point));
    // Overwriting both velocities keeps a recycled ball from carrying its falling speed back to
    // the top.
    ball.set_linear_velocity(eng::Vector2(_rng.randf_range(-40.0, 40.0), _rng.randf_range(0.0, 80.0)));
    ball.set_angular_velocity(0.0);
}

void HomeBallDemo::physics_update(double delta) {
    if (_stopped) {
        return;
    }
    // Must precede the cap check, which counts ids.
    std::erase_if(_balls, [](eng::ObjectId id) { return !eng::is_alive(id); });
    _spawn_timer -= delta;
    // At the cap the timer keeps running below zero, so a freed place is refilled on the next
    // step.
    if (_spawn_timer <= 0.0 && static_cast<int>(_balls.size()) < max_balls) {
        _spawn();
        _spawn_timer = spawn_interval;
    }
    for (Ball* ball : get_balls()) {
        if (ball_position(*ball).y > recycle_y) {
            _drop_from_top(*ball);
        }
    }
}

void HomeBallDemo::stop() {
    _stopped = true;
    set_physics_update_enabled(false);
    for (Ball* ball : get_balls()) {
        ball->suspend_collisions();
    }
}

}  // namespace game
