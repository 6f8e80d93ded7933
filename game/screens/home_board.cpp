#include "game/screens/home_board.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/static_body_def.h"
#include "engine/render/draw_list.h"
#include "game/board/actors/physics_host.h"

namespace game {

HomeBoard::HomeBoard() : eng::Node("HomeBoard"), _pegs(default_pegs()) {}

HomeBoard::~HomeBoard() {
    _free_bodies();
}

std::vector<eng::Vector2> HomeBoard::default_pegs() {
    std::vector<eng::Vector2> pegs;
    for (int row = 0; row < 11; ++row) {
        const double y = 180.0 + row * 96.0;
        const bool shifted = row % 2 == 1;
        const int count = shifted ? 6 : 7;
        for (int column = 0; column < count; ++column) {
            const double x = (shifted ? 136.0 : 88.0) + column * 96.0;
            pegs.emplace_back(x, y);
        }
    }
    return pegs;
}

void HomeBoard::set_pegs(std::vector<eng::Vector2> pegs) {
    _pegs = std::move(pegs);
    if (is_in_stage()) {
        _free_bodies();
        _make_bodies();
    }
    request_redraw();
}

void HomeBoard::on_enter_tree() {
    _make_bodies();
}

void HomeBoard::on_exit_tree() {
    _free_bodies();
}

void HomeBoard::_make_bodies() {
    PhysicsHost* host = PhysicsHost::find_for(this);
    if (host == nullptr) {
        return;
    }
    _world = host->world_handle();
    const eng::Vector2 origin = host->to_world(get_global_position());
    for (const eng::Vector2& peg : _pegs) {
        eng::StaticBodyDef def;
        def.position = origin + peg;
        def.shapes.push_back(eng::PhysicsShape::circle(PEG_RADIUS));
        def.bounce = PEG_BOUNCE;
        def.friction = 0.2;
        _bodies.push_back(host->world().create_static_body(def));
    }
    // Rails with real thickness on the outside, so no ball leaves the board sideways.
    for (double x : {RAIL_X - 30.0, BOARD_WIDTH - RAIL_X + 30.0}) {
        eng::StaticBodyDef def;
        def.position = origin + eng::Vector2(x, BOARD_HEIGHT * 0.5);
        def.shapes.push_back(eng::PhysicsShape::box(eng::Vector2(60.0, BOARD_HEIGHT * 3.0)));
        def.bounce = PEG_BOUNCE;
        def.friction = 0.1;
        _bodies.push_back(host->world().create_static_body(def));
    }
}

void HomeBoard::_free_bodies() {
    if (std::shared_ptr<eng::PhysicsWorld> world = _world.lock()) {
        for (eng::BodyId body : _bodies) {
            world->destroy_body(body);
        }
    }
    _bodies.clear();
    _world.reset();
}

void HomeBoard::draw(eng::DrawList& list) {
    const eng::Color rail(0.30f, 0.52f, 0.38f, 0.55f);
    list.draw_rect(eng::Rect(RAIL_X - RAIL_WIDTH, 0.0, RAIL_WIDTH, BOARD_HEIGHT), rail);
    list.draw_rect(eng::Rect(BOARD_WIDTH - RAIL_X, 0.0, RAIL_WIDTH, BOARD_HEIGHT), rail);
    const eng::Color peg_glow(0.55f, 0.85f, 0.62f, 0.16f);
    const eng::Color peg_body(0.80f, 0.93f, 0.80f, 1.0f);
    const eng::Color peg_shade(0.30f, 0.52f, 0.38f, 1.0f);
    for (const eng::Vector2& peg : _pegs) {
        list.draw_circle(peg, PEG_RADIUS + 7.0, peg_glow);
        list.draw_circle(peg + eng::Vector2(0.0, 2.0), PEG_RADIUS, peg_shade);
        list.draw_circle(peg, PEG_RADIUS - 1.5, peg_body);
    }
}

}  // namespace game
